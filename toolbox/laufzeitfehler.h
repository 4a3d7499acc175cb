// The run-time error report: a box in the middle of the screen with the
// class of the error, its address, number and a German text, shown before
// the program ends with the number as its exit code (dos::Laufzeitfehler).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolbox {

// The title by the class of the number.
std::string_view FehlerTitel(int nummer);
// The German text for a number (the art given by the caller for numbers
// the table does not know).
std::string FehlerArt(int nummer, std::string_view art = {});

// Draws the report box and waits for Enter or Esc (or a click on its
// button). Does not end the program.
void ZeigeLaufzeitfehler(int nummer, std::string_view art, uintptr_t adresse);

// Installs the report as dos::Laufzeitfehler's handler (done by the
// toolbox's start-up).
void LaufzeitberichtEinrichten();

}  // namespace toolbox

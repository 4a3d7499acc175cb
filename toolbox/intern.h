// Helpers shared by the toolbox's own files; not for callers.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolbox/ereignis.h"

namespace toolbox::intern {

// The mouse pointer is drawn into the screen; drawing code that saves or
// restores cells takes it away first and puts it back after.
void ZeigerVerbergen();
void ZeigerZeigen();
// Moves the pointer to where the mouse is now.
void ZeigerNachfuehren();

// Waits for the next event. A run without a front end whose queues are
// empty gets Esc, as a key read does, so no dialog waits for ever.
void WarteEreignis(Ereignis& e);

// The letter after "#" (0 when there is none) and the text without "#".
uint8_t HotLetter(std::string_view titel);
std::string OhneMarke(std::string_view titel);

}  // namespace toolbox::intern

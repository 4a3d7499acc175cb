// The help window, the search notice and the help index window, and the
// pieces of the module they share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/datenbank.h"

namespace hilfe {

// Attributes of the help windows.
constexpr uint8_t kFensterFarbe = 0x70;
constexpr uint8_t kBalkenFarbe = 0x1F;

// Shows a decoded topic page by page until the user closes the window.
void Hilfefenster(const HlpText& text);
// The notice shown while a topic is decoded (the caller restores the screen).
void Suchfenster();

// Locates both help files once after HlpDateiname.
void HlpOrten();
void MeldeLesefehler(const std::string& pfad);
void MeldeKeinSpeicher();

// One entry of the help index: the topic name and the text shown.
struct HlpIndexEintrag {
  std::string thema;
  std::string text;
};
enum class IdxStatus { Ok, Lesefehler, OhneCr, Rest };
// Splits an .IDX file: a 16-bit count M, then 2 * M lines ended by CR LF,
// and nothing after the last one.
IdxStatus HlpIndexZerlegen(std::string_view daten, std::vector<HlpIndexEintrag>* eintraege);

}  // namespace hilfe

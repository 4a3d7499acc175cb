// What the help window and the help index need beyond the drawing base
// (platform/screen/zeichnen.h): saving and restoring what lies beneath with
// the mouse pointer kept out, reading the next key or mouse event, the
// warning tone and the message box. The toolkit may route the last two
// through its own services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keyboard/tastatur.h"
#include "platform/screen/bildschirm.h"
#include "platform/screen/zeichnen.h"

namespace hilfe {

// The screen's cells, cursor position and shape at construction; put back
// when it goes out of scope. The mouse pointer is kept out of both: it is
// hidden before the save and before the restore, and drawn again after the
// restore when it was drawn before the save.
class Bildsicherung {
 public:
  Bildsicherung();
  ~Bildsicherung();
  Bildsicherung(const Bildsicherung&) = delete;
  Bildsicherung& operator=(const Bildsicherung&) = delete;

 private:
  bool zeiger_;
  bild::Bildstand alt_;
};

// The toolkit's mouse pointer (nothing when it set none): hide it (true
// when it was drawn), or draw it where the mouse is now. Drawing code that
// may write over the pointer's cell hides it first; the next wait for input
// draws it again.
bool ZeigerVerbergen();
void ZeigerNachfuehren();

// One input event: a key (character code, or 256 + scan code) or a mouse event.
struct Ereignis {
  bool ist_maus = false;
  int taste = 0;
  tasten::MausEreignis maus;
};
constexpr int kTasteEsc = 27;
constexpr int kTasteEingabe = 13;
constexpr int Erweitert(uint8_t scan) { return 256 + scan; }

// The next event; waits for one. When no input will ever come again (a
// headless run whose script ran out) it gives Esc.
Ereignis NaechstesEreignis();
// Waits until the left mouse button is released (or no input will come).
void WarteAufLoslassen();

// The warning tone (the toolkit's, when it set one; else 1000 Hz, 200 ms).
void Warnton();
// A message box with CR line breaks (kind 0 notice, 1 error, 2 failure); it
// waits for Enter.
void Meldung(std::string_view text, int art);
// The message box drawn by the help module itself.
void EigeneMeldung(std::string_view text, int art);

// A code page 437 text from UTF-8 source text.
std::string Cp(std::string_view utf8);

}  // namespace hilfe

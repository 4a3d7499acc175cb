// Number expansion on any token: the result is a program string (at most
// 255 bytes); a number too long warns with the tone and gives nothing.
#include "speech/zahlen.h"

#include <string>

#include "fuzz/gemeinsam.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The warning tone of a number too long comes from the virtual speaker.
  fuzz::SpracheStarten();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string_view zahl(reinterpret_cast<const char*>(daten), groesse);
  const std::string phoneme = speech::ZahlZuPhonemen(zahl);
  fuzz::Pruefe(phoneme.size() <= 255, "number words longer than a string");
  sound::BaueBereichsliste(phoneme);
  return 0;
}

// espeak-ng's phonemes alone, for the comparison with `talvorex --phonemes`:
// the words of a file (one a line), each given to espeak_TextToPhonemes on its
// own, the library's call that translates text without synthesising it; one
// line of phonemes per word on standard output.
//
//   espeak_phoneme WOERTER.txt
#include <cstdio>
#include <fstream>
#include <string>

#include <espeak-ng/speak_lib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: espeak_phoneme WOERTER.txt\n", stderr);
    return 2;
  }
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0 ||
      espeak_SetVoiceByName("de") != EE_OK) {
    std::fputs("espeak_phoneme: espeak-ng's German voice cannot be loaded\n", stderr);
    return 1;
  }
  std::ifstream datei(argv[1]);
  if (!datei) {
    std::fprintf(stderr, "espeak_phoneme: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string wort;
  while (std::getline(datei, wort)) {
    if (!wort.empty() && wort.back() == '\r') wort.pop_back();
    const void* text = wort.c_str();
    while (text) {
      if (const char* phoneme = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, 0)) {
        std::fputs(phoneme, stdout);
      }
    }
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

#include <cstdio>
#include <cstdlib>

#include "app/befehlszeile.h"
#include "app/programm.h"

#if defined(__SANITIZE_ADDRESS__)
#define TALVOREX_LECKPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVOREX_LECKPRUEFUNG 1
#endif
#endif

int main(int argc, char** argv) {
  const int code = app::Befehlszeile(argc, argv, app::Vollbild);
#ifndef TALVOREX_LECKPRUEFUNG
  // A one-word call spends a few per cent of its time in the exit handlers
  // alone. (Under the sanitizers the ordinary exit stays: it checks for
  // leaks.)
  if (app::NurNochBeenden() && std::fflush(nullptr) == 0) std::_Exit(code);
#endif
  return code;
}

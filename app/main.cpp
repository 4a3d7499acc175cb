#include <cstdio>
#include <cstdlib>

#include "app/befehlszeile.h"
#include "app/programm.h"
#include "platform/dos/adresspruefung.h"

int main(int argc, char** argv) {
  const int code = app::Befehlszeile(argc, argv, app::Vollbild);
#ifndef TALVOREX_ADRESSPRUEFUNG
  // A one-word call spends a few per cent of its time in the exit handlers
  // alone. (Under the sanitizers the ordinary exit stays: it checks for
  // leaks.)
  if (app::NurNochBeenden() && std::fflush(nullptr) == 0) std::_Exit(code);
#endif
  return code;
}

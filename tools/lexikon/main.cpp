// talvorex-lexikon: the lexicon's companion program for users who keep
// large lexicons.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tools/lexikon/werkzeug.h"

int main(int argc, char** argv) {
  dos::SetzeProgrammPfad(argc > 0 ? argv[0] : "talvorex-lexikon");
  // Drops the program name; with argc 0 the range is empty instead of starting past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string aus, fehler;
  const int code = lexwerkzeug::Ausfuehren(args, &aus, &fehler);
  std::fwrite(aus.data(), 1, aus.size(), stdout);
  // Flushed first so that results come before messages when both streams go to the same place.
  std::fflush(stdout);
  std::fwrite(fehler.data(), 1, fehler.size(), stderr);
  return code;
}

// Starts a program with the words of a file as its last arguments, in place
// of this process (exec, no child), so that a timer that starts this measures
// the program with its arguments, which no shell command line could hold
// (one argument of a command line is at most 128 KiB).
//
//   woerterstart WOERTER.txt PROGRAMM [ARG...]
//
// WOERTER.txt: one word a line (CR LF or LF); /dev/null for none.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: woerterstart WOERTER.txt PROGRAMM [ARG...]\n", stderr);
    return 2;
  }
  std::FILE* datei = std::fopen(argv[1], "rb");
  if (!datei) {
    std::perror(argv[1]);
    return 2;
  }
  std::string inhalt;
  char puffer[65536];
  size_t n;
  while ((n = std::fread(puffer, 1, sizeof puffer, datei)) > 0) inhalt.append(puffer, n);
  std::fclose(datei);

  // Every line end becomes the end of a word.
  inhalt.push_back('\n');
  std::vector<char*> args(argv + 2, argv + argc);
  size_t anfang = 0;
  for (size_t i = 0; i < inhalt.size(); ++i) {
    if (inhalt[i] != '\n' && inhalt[i] != '\r') continue;
    inhalt[i] = '\0';
    if (i > anfang) args.push_back(&inhalt[anfang]);
    anfang = i + 1;
  }
  args.push_back(nullptr);
  execvp(args[0], args.data());
  std::perror(args[0]);
  return 127;
}

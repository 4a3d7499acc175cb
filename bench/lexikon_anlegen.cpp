// Writes the full lexicon of the benchmarks (32767 records, bench/grosses_lexikon.h)
// into the current directory, for bench/compare.
#include <cstdio>

#include "bench/grosses_lexikon.h"

int main() {
  if (bench::GrossesLexikonSchreiben()) return 0;
  std::fputs("lexikon_anlegen: LX.IDX and LX.PDF cannot be written here\n", stderr);
  return 1;
}

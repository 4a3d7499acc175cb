// talvorex-lexikon: lists, looks up, adds, imports and checks the entries of
// the pronunciation lexicon (LX.PDF and LX.IDX in the program's working
// folder, the one the program itself uses).
// Words and phoneme strings are UTF-8 on the command line, in import files
// and in the output; the lexicon holds them in code page 437.
#pragma once

#include <string>
#include <vector>

namespace lexwerkzeug {

// Runs one command (args without the program name). Normal output goes to
// *aus, messages to *fehler. Exit code: 0 done, 1 a fault was found or a
// request refused, 2 a usage error.
int Ausfuehren(const std::vector<std::string>& args, std::string* aus, std::string* fehler);

}  // namespace lexwerkzeug

// Part of every unit test (and of the fuzz targets and benchmarks that work
// in a scratch folder): the program's own files (SETUP.DAT, LSTPEGEL.DAT,
// the lexicon) are those of the current directory, which each test makes its
// own, unless the test run names another working folder.
#include <stdlib.h>

namespace {

const bool kGesetzt = [] { return ::setenv("TALVOREX_ORDNER", ".", 0) == 0; }();

}  // namespace

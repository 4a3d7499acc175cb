// For tests of the starter lexicon: the test runs keep it off
// (TALVOREX_GRUNDLEXIKON=aus); a test that needs it writes its own files
// into its directory and turns it on for as long as the object lives.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/grundlexikon.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace lexikon::pruefung {

class GrundLexAnschalten {
 public:
  // Writes GRUNDLEX.IDX and GRUNDLEX.PDF with the entries into the current
  // directory, which the data search looks at first.
  explicit GrundLexAnschalten(std::initializer_list<LexEintrag> eintraege) {
    const GrundLexDateien d = GrundLexBauen(std::vector<LexEintrag>(eintraege));
    dos::SchreibeDateiAtomar(kGrundIndex, d.index);
    dos::SchreibeDateiAtomar(kGrundDaten, d.daten);
    if (const char* alt = std::getenv(kGrundSchalter)) alt_ = alt;
    ::unsetenv(kGrundSchalter);
    GrundLexEinrichten();
  }
  ~GrundLexAnschalten() {
    if (alt_) ::setenv(kGrundSchalter, alt_->c_str(), 1);
    GrundLexEinrichten();
  }
  GrundLexAnschalten(const GrundLexAnschalten&) = delete;
  GrundLexAnschalten& operator=(const GrundLexAnschalten&) = delete;

 private:
  std::optional<std::string> alt_;
};

}  // namespace lexikon::pruefung

// grundlexbau: builds the starter lexicon (GRUNDLEX.IDX, GRUNDLEX.PDF) from
// the word forms of a German text corpus and espeak-ng's German voice.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <espeak-ng/speak_lib.h>

#include "lexicon/grundlexikon.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"
#include "tools/grundlexikon/grundlexbau.h"

namespace grundlexbau {
namespace {

namespace fs = std::filesystem;

// The label of a decision, as the last column of the TSV list and the closing table print it. A
// value without a case falls out of the switch and becomes "?".
const char* Name(Ausgang a) {
  switch (a) {
    case Ausgang::Eintrag:
      return "eintrag";
    case Ausgang::WieRegeln:
      return "wie-regeln";
    case Ausgang::OhneBuchstabe:
      return "ohne-buchstabe";
    case Ausgang::Fremd:
      return "fremd";
    case Ausgang::NichtAbbildbar:
      return "nicht-abbildbar";
    case Ausgang::ZuLang:
      return "zu-lang";
    case Ausgang::Gestrichen:
      return "gestrichen";
  }
  return "?";
}

// espeak-ng's phonemes of one word, each mnemonic followed by a blank.
std::string Phoneme(const std::string& utf8) {
  // espeak_TextToPhonemes translates one clause per call, moves this pointer past it and sets it
  // to null once the whole text is done. That null is what ends the loop.
  const void* text = utf8.c_str();
  std::string alle;
  while (text != nullptr) {
    // The separator character sits from bit 8 of the mode upwards. The low bits stay zero, which
    // selects espeak-ng's ASCII mnemonics instead of IPA.
    const char* teil = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, ' ' << 8);
    // A clause without sounds adds nothing. The call has already moved the pointer, so continuing
    // cannot loop on the same clause.
    if (teil == nullptr || *teil == '\0') continue;
    if (!alle.empty()) alle += ' ';
    alle += teil;
  }
  return alle;
}

// The corpus files in name order: regular files only (fortune's .dat index
// files and the .u8 links are passed over), less the ones named.
std::vector<fs::path> KorpusDateien(const fs::path& ordner, const std::vector<std::string>& ohne) {
  std::vector<fs::path> dateien;
  std::error_code fehler;
  // With the error code, a folder that cannot be opened gives an end iterator instead of an
  // exception. The list then stays empty, and Hauptprogramm reports that as a missing corpus.
  for (const fs::directory_entry& e : fs::directory_iterator(ordner, fehler)) {
    // is_regular_file follows links, so a link to a text file passes that test. Without the second
    // test its target's words could be counted twice.
    if (!e.is_regular_file() || e.is_symlink()) continue;
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".dat") continue;
    if (std::find(ohne.begin(), ohne.end(), name) != ohne.end()) continue;
    dateien.push_back(e.path());
  }
  // A directory is listed in no defined order; sorting makes every run read the files in the same
  // one.
  std::sort(dateien.begin(), dateien.end());
  return dateien;
}

// Runs the whole build: count the corpus, read the corrections, let Bauen decide on each chosen
// form, write what was asked for, print the totals. A failure prints its reason and returns 1.
// Without -o and --liste nothing is written and only the statistics appear.
int Hauptprogramm(int argc, char** argv) {
  CLI::App app{
      "Builds the starter lexicon GRUNDLEX.IDX/GRUNDLEX.PDF from a German text corpus and "
      "espeak-ng's German voice."};
  std::string korpus = "/usr/share/games/fortunes/de";
  // Giving --ohne replaces this list and does not add to it, so asciiart has to be named again to
  // stay left out.
  std::vector<std::string> ohne = {"asciiart"};
  int64_t mindestens = 4;
  size_t hoechstens = 10000;
  std::string korrekturen_datei = GRUNDLEX_KORREKTUREN;
  std::string ausgabe, liste;
  app.add_option("--korpus", korpus, "folder of UTF-8 text files (Debian: fortunes-de)")
      ->capture_default_str();
  app.add_option("--ohne", ohne, "corpus files left out (not text)")->capture_default_str();
  app.add_option("--mindestens", mindestens, "a form counts when seen this often")
      ->capture_default_str();
  app.add_option("--hoechstens", hoechstens, "at most this many forms")->capture_default_str();
  app.add_option("--korrekturen", korrekturen_datei, "hand corrections (WORT<TAB>PHONEME)")
      ->capture_default_str();
  app.add_option("-o,--ausgabe", ausgabe, "folder to write GRUNDLEX.IDX and GRUNDLEX.PDF into");
  app.add_option("--liste", liste, "write every chosen form with its decision (TSV, UTF-8)");
  // The macro returns from this function on a bad option and also after --help, with the exit code
  // CLI11 chooses.
  CLI11_PARSE(app, argc, argv);

  const std::vector<fs::path> dateien = KorpusDateien(korpus, ohne);
  if (dateien.empty()) {
    std::fprintf(stderr, "grundlexbau: no corpus in %s (Debian: apt-get install fortunes-de)\n",
                 korpus.c_str());
    return 1;
  }
  // One counter takes in all files, so the --mindestens threshold applies to a form's count over
  // the whole corpus. An unreadable file ends the run rather than quietly shifting those counts.
  Zaehler zaehler;
  for (const fs::path& d : dateien) {
    std::string roh, grund;
    if (!dos::LiesDatei(d.string(), &roh, &grund)) {
      std::fprintf(stderr, "grundlexbau: cannot read %s: %s\n", d.c_str(), grund.c_str());
      return 1;
    }
    zaehler.Datei(roh);
  }

  // The corrections are read and parsed before espeak-ng starts, so these error returns have
  // nothing to shut down.
  std::string korrekturen_text, grund;
  if (!dos::LiesDatei(korrekturen_datei, &korrekturen_text, &grund)) {
    std::fprintf(stderr, "grundlexbau: cannot read %s: %s\n", korrekturen_datei.c_str(),
                 grund.c_str());
    return 1;
  }
  const auto korrekturen = LiesKorrekturen(korrekturen_text, &grund);
  if (!korrekturen) {
    std::fprintf(stderr, "grundlexbau: %s: %s\n", korrekturen_datei.c_str(), grund.c_str());
    return 1;
  }

  // espeak_Initialize returns the sample rate, or a negative value on failure. The voice can be
  // set only after it has succeeded, which the order of the two tests ensures.
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) <= 0 ||
      espeak_SetVoiceByName("de") != EE_OK) {
    std::fprintf(stderr, "grundlexbau: espeak-ng cannot start its German voice\n");
    return 1;
  }
  // Bauen calls Phoneme back for the words it needs, so espeak-ng must stay up until it returns.
  // Phoneme hands out its own strings, and the results therefore outlast espeak_Terminate.
  const Ergebnis e = Bauen(zaehler.Haeufigste(mindestens, hoechstens), Phoneme, *korrekturen);
  espeak_Terminate();

  if (!ausgabe.empty()) {
    const lexikon::GrundLexDateien f = lexikon::GrundLexBauen(e.eintraege);
    // The pairs only point at the two byte strings, so f has to live until the loop is over.
    for (const auto& [name, inhalt] :
         {std::pair{lexikon::kGrundIndex, &f.index}, std::pair{lexikon::kGrundDaten, &f.daten}}) {
      const std::string pfad = (fs::path(ausgabe) / name).string();
      if (!dos::SchreibeDateiAtomar(pfad, *inhalt, &grund)) {
        std::fprintf(stderr, "grundlexbau: cannot write %s: %s\n", pfad.c_str(), grund.c_str());
        return 1;
      }
    }
  }
  if (!liste.empty()) {
    std::string tsv = "wort\tanzahl\tespeak\teintrag\tregeln\tausgang\n";
    for (const Wortbericht& w : e.woerter) {
      // Key, record and rule output are in code page 437 and are converted, while espeak-ng's
      // mnemonics go out as they came. The last column joins the decision, a mark for a hand
      // correction and the reason, if there is one.
      tsv += cp437::NachUtf8(w.form.schluessel) + "\t" + std::to_string(w.form.anzahl) + "\t" +
             w.espeak + "\t" + cp437::NachUtf8(w.eintrag) + "\t" + cp437::NachUtf8(w.regeln) +
             "\t" + Name(w.ausgang) + (w.korrigiert ? " (korrigiert)" : "") +
             (w.grund.empty() ? "" : ": " + w.grund) + "\n";
    }
    if (!dos::SchreibeDateiAtomar(liste, tsv, &grund)) {
      std::fprintf(stderr, "grundlexbau: cannot write %s: %s\n", liste.c_str(), grund.c_str());
      return 1;
    }
  }

  // zahl counts forms, vorkommen counts their occurrences: a form seen 9 times adds 1 to the first
  // and 9 to the second. Decisions that no form received have no key and so no line in the table.
  std::map<Ausgang, int64_t> zahl, vorkommen;
  int64_t korrigiert = 0;
  for (const Wortbericht& w : e.woerter) {
    ++zahl[w.ausgang];
    vorkommen[w.ausgang] += w.form.anzahl;
    if (w.korrigiert) ++korrigiert;
  }
  std::printf("%lld words in %zu corpus files; %zu forms seen at least %lld times\n",
              static_cast<long long>(zaehler.Woerter()), dateien.size(), e.woerter.size(),
              static_cast<long long>(mindestens));
  for (const auto& [a, n] : zahl) {
    // The share is taken of all counted words, including forms too rare to be chosen, so the
    // percentages need not add up to 100.
    std::printf("  %-16s %6lld forms, %5.2f %% of the corpus's words\n", Name(a),
                static_cast<long long>(n),
                100.0 * static_cast<double>(vorkommen[a]) / static_cast<double>(zaehler.Woerter()));
  }
  std::printf("%lld hand corrections used; %zu records (%zu bytes)\n",
              static_cast<long long>(korrigiert), e.eintraege.size(),
              e.eintraege.size() * lexikon::kLexSatz);
  // An unused correction is only a warning and leaves the exit code at 0. The word may well occur
  // in the corpus, but below --mindestens or beyond --hoechstens.
  for (const std::string& k : e.unbenutzte_korrekturen) {
    std::fprintf(stderr, "grundlexbau: correction for %s: no such form among the chosen\n",
                 cp437::NachUtf8(k).c_str());
  }
  return 0;
}

}  // namespace
}  // namespace grundlexbau

int main(int argc, char** argv) { return grundlexbau::Hauptprogramm(argc, argv); }

/*
 * Runs the subcommands of the lexicon tool: Ausfuehren parses the arguments and calls one method
 * of Werkzeug, which appends to the caller's output and error strings and returns the exit code.
 * Listing and checking work on a snapshot of both files taken by Lesen, while looking up, adding
 * and importing go through the lexicon's own functions. Text is code page 437 inside the lexicon
 * and UTF-8 outside, converted at the edges. Exit code 0 means success, 1 a failed command or a
 * finding, 2 wrong arguments.
 */
#include "tools/lexikon/werkzeug.h"

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "lexicon/lexikon.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dateien.h"
#include "platform/dos/dos.h"

namespace lexwerkzeug {

namespace {

using lexikon::kLexFeld;
using lexikon::kLexSatz;

// The two files as they stand, read without the lexicon's own repairs, so
// that list and check show what is really there.
struct Abbild {
  bool daten_da = false;
  bool index_da = false;
  std::string daten;
  std::string index_roh;
  std::string daten_grund, index_grund;  // why a file that is there cannot be read
  // Entry l is the record number just past the group of letter l, and 0 means the letter has no
  // group. A group starts where the last non-empty one before it ends. Slot 0 stays unused, so
  // letters count from 1.
  std::array<int32_t, 27> index{};

  // The division drops an incomplete record at the end: 130 bytes count as 2 records, with 6 bytes
  // over. Pruefe reports such a remainder.
  int32_t Anzahl() const { return static_cast<int32_t>(daten.size() / kLexSatz); }
  // Does no range check: r must lie between 0 and Anzahl() - 1.
  const char* Satz(int32_t r) const { return daten.data() + static_cast<size_t>(r) * kLexSatz; }
  // The raw length byte and bytes of a record's text and phoneme string.
  static int TextLaenge(const char* s) { return static_cast<unsigned char>(s[0]); }
  static int PhonemLaenge(const char* s) { return static_cast<unsigned char>(s[31]); }
  static std::string Text(const char* s) {
    // A damaged length byte can say up to 255; the cut to 30 keeps the copy inside this field and
    // out of the phoneme part.
    return std::string(s + 1, static_cast<size_t>(std::min(TextLaenge(s), kLexFeld)));
  }
  static std::string Phoneme(const char* s) {
    return std::string(s + 32, static_cast<size_t>(std::min(PhonemLaenge(s), kLexFeld)));
  }

  // Letter 1..26 of the group that record r stands in by the index, 0 for none.
  int GruppeVon(int32_t r) const {
    // With A = 3 and C = 5, record 3 is past A, so the lower bound becomes 3 and the record falls
    // to C, letter 3. The bound never goes down, so a negative or falling entry yields an empty
    // group. A record at or past the highest entry gets 0.
    int32_t unten = 0;
    for (int l = 1; l <= 26; ++l) {
      if (index[l] == 0) continue;
      if (r >= unten && r < index[l]) return l;
      unten = std::max(unten, index[l]);
    }
    return 0;
  }
};

Abbild Lesen() {
  lexikon::LexDateien d = lexikon::LexDateienLesen();
  Abbild a;
  a.daten_da = d.daten_da;
  a.index_da = d.index_da;
  a.daten = std::move(d.daten);
  a.index_roh = std::move(d.index);
  a.daten_grund = std::move(d.daten_grund);
  a.index_grund = std::move(d.index_grund);
  if (a.index_da) {
    // Takes whole 4-byte entries only: an index of 10 bytes fills A and B, and the rest stay 0.
    // The wrong size itself is left for Pruefe to report.
    for (int l = 1; l <= 26 && l * 4 <= static_cast<int>(a.index_roh.size()); ++l) {
      uint32_t v = 0;
      // Entries are stored low byte first, so the bytes are taken from the last to the first. The
      // cast to unsigned char keeps bytes above 127 from being sign-extended into the higher ones.
      for (int k = 3; k >= 0; --k) {
        v = v << 8 | static_cast<unsigned char>(a.index_roh[(l - 1) * 4 + k]);
      }
      // An entry with its top bit set turns negative here, which Pruefe reports.
      a.index[l] = static_cast<int32_t>(v);
    }
  }
  return a;
}

// A field of a list line: a tab, a line end or a backslash in it would not
// come back through import as it was, so these are written as \t, \n, \r
// and \\.
std::string Maskiert(const std::string& utf8) {
  std::string aus;
  // Going byte by byte does not split a character, since the bytes of a multi-byte UTF-8 character
  // are all above 127.
  for (const char c : utf8) {
    switch (c) {
      case '\t':
        aus += "\\t";
        break;
      case '\n':
        aus += "\\n";
        break;
      case '\r':
        aus += "\\r";
        break;
      case '\\':
        aus += "\\\\";
        break;
      default:
        aus += c;
    }
  }
  return aus;
}

// The other way; a backslash before anything else stands for itself.
std::string Unmaskiert(std::string_view feld) {
  std::string aus;
  for (size_t i = 0; i < feld.size(); ++i) {
    const char c = feld[i];
    // A backslash at the very end has no partner and is kept.
    if (c != '\\' || i + 1 == feld.size()) {
      aus += c;
      continue;
    }
    switch (feld[i + 1]) {
      case 't':
        aus += '\t';
        break;
      case 'n':
        aus += '\n';
        break;
      case 'r':
        aus += '\r';
        break;
      case '\\':
        aus += '\\';
        break;
      default:
        aus += c;
        // Continues the for loop, past the ++i below, so the character after the backslash is
        // handled in its own right. For a known pair ++i skips the second character: two
        // backslashes and a t give one backslash and a t, not a tab.
        continue;
    }
    ++i;
  }
  return aus;
}

std::string Utf8(const std::string& cp) { return cp437::NachUtf8(cp); }
std::string Zitat(const std::string& cp) { return "\"" + Utf8(cp) + "\""; }
char Buchstabe(int l) { return static_cast<char>('A' + l - 1); }

// Carries out one subcommand per method. It keeps references to the caller's two strings, so both
// must outlive the object; text is appended and what they already hold stays.
class Werkzeug {
 public:
  Werkzeug(std::string* aus, std::string* fehler) : aus_(*aus), fehler_(*fehler) {}

  int Liste() {
    const Abbild a = Lesen();
    if (!Lesbar(a)) return 1;
    // A missing lexicon is no failure for a listing: the note goes to the error text, the list
    // stays empty and the code is 0.
    if (!a.daten_da) {
      fehler_ +=
          "talvorex-lexikon: no lexicon in " + dos::Arbeitsordner() + " (LX.PDF is missing)\n";
      return 0;
    }
    std::vector<bool> gezeigt(static_cast<size_t>(a.Anzahl()), false);
    int32_t unten = 0;
    for (int l = 1; l <= 26; ++l) {
      if (a.index[l] == 0) continue;
      // The index may name more records than the file holds. With A = 2, B = 5 and 4 records, B is
      // cut to records 2 and 3.
      const int32_t oben = std::min(a.index[l], a.Anzahl());
      // The heading starts with '#', which Einlesen skips, so a listing can be imported again
      // unchanged.
      if (oben > unten) aus_ += std::string("# ") + Buchstabe(l) + "\n";
      for (int32_t r = std::max(unten, 0); r < oben; ++r) {
        Zeile(a.Satz(r));
        gezeigt[static_cast<size_t>(r)] = true;
      }
      unten = std::max(unten, a.index[l]);
    }
    // Second pass for records that no index entry covers, so that every whole record in the file
    // is listed once.
    bool kopf = false;
    for (int32_t r = 0; r < a.Anzahl(); ++r) {
      if (gezeigt[static_cast<size_t>(r)]) continue;
      if (!kopf) aus_ += "# in no letter group (the lexicon does not find these)\n";
      kopf = true;
      Zeile(a.Satz(r));
    }
    return 0;
  }

  int Suche(const std::string& wort_utf8) {
    const std::string wort = cp437::AusUtf8(wort_utf8);
    if (!Laenge("word", wort_utf8, wort)) return 1;
    // A lexicon file that is there but cannot be read is said as such, not
    // taken for a missing lexicon or a missing word.
    if (!Lesbar(Lesen())) return 1;
    // Failure comes back as one of three fixed texts in place of the phonemes, so these are sorted
    // out before anything is printed as a result.
    const std::string r = lexikon::LexSuchen(wort);
    if (r == "NOT FOUND" || r == "FILE ERROR" || r == "INDEX ERROR") {
      fehler_ += r + "\n";
      return 1;
    }
    aus_ += Utf8(r) + "\n";
    return 0;
  }

  int Dazu(const std::string& wort_utf8, const std::string& phoneme_utf8) {
    const lexikon::LexEintrag e{cp437::AusUtf8(wort_utf8), cp437::AusUtf8(phoneme_utf8)};
    if (!Laenge("word", wort_utf8, e.text) || !Laenge("phoneme string", phoneme_utf8, e.phoneme)) {
      return 1;
    }
    if (lexikon::LexBuchstabe(e.text) == 0) {
      // Refused before the lexicon is touched (the lexicon itself would
      // still create an empty data file).
      fehler_ += "talvorex-lexikon: " + Zitat(e.text) + " does not begin with a letter A to Z\n";
      return 1;
    }
    std::string grund;
    const lexikon::LexAusgang ausgang = lexikon::LexEintragenStill(e, &grund);
    const std::string meldung = Meldung(ausgang, e, grund);
    if (Gelungen(ausgang)) {
      aus_ += meldung + "\n";
      return 0;
    }
    fehler_ += "talvorex-lexikon: " + meldung + "\n";
    return 1;
  }

  int Einlesen(const std::string& pfad) {
    std::string roh, grund;
    if (!dos::LiesDatei(pfad, &roh, &grund)) {
      fehler_ += "talvorex-lexikon: cannot read " + pfad + ": " + grund + "\n";
      return 1;
    }
    // The two lists grow together: zeilen[k] is the source line of eintraege[k], needed for
    // messages once the lexicon has answered.
    std::vector<lexikon::LexEintrag> eintraege;
    std::vector<int> zeilen;
    bool schlecht = false;
    int nummer = 0;
    std::istringstream ein(roh);
    for (std::string zeile; std::getline(ein, zeile);) {
      ++nummer;
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      if (zeile.empty() || zeile[0] == '#') continue;
      const std::string ort = pfad + ":" + std::to_string(nummer) + ": ";
      const size_t tab = zeile.find('\t');
      std::string fehler;
      if (tab == std::string::npos) {
        fehler = "no tab between word and phoneme string";
      } else if (zeile.find('\t', tab + 1) != std::string::npos) {
        fehler = "more than one tab";
      }
      lexikon::LexEintrag e;
      if (fehler.empty()) {
        // Split at the real tab first, unmask after. The other way round, a masked tab inside the
        // word would be taken for the separator.
        const std::string wort = Unmaskiert(std::string_view(zeile).substr(0, tab));
        const std::string phoneme = Unmaskiert(std::string_view(zeile).substr(tab + 1));
        e = {cp437::AusUtf8(wort), cp437::AusUtf8(phoneme)};
        if (lexikon::LexBuchstabe(e.text) == 0) {
          fehler = Zitat(e.text) + " does not begin with a letter A to Z";
        } else if (e.text.size() > kLexFeld) {
          fehler = "word longer than 30 characters";
        } else if (e.phoneme.size() > kLexFeld) {
          fehler = "phoneme string longer than 30 characters";
        }
      }
      if (!fehler.empty()) {
        fehler_ += ort + fehler + " (line skipped)\n";
        schlecht = true;
        continue;
      }
      eintraege.push_back(std::move(e));
      zeilen.push_back(nummer);
    }

    std::string grund_schreiben;
    // One call for all entries, and the outcomes are read as standing in the same order as the
    // entries.
    const std::vector<lexikon::LexAusgang> ausgaenge =
        lexikon::LexEintragenAlle(eintraege, &grund_schreiben);
    std::map<lexikon::LexAusgang, int> zahl;
    for (size_t k = 0; k < ausgaenge.size(); ++k) {
      const lexikon::LexAusgang a = ausgaenge[k];
      // These three concern the lexicon as a whole and not a single line, so the first one ends
      // the import. Other failures, such as a full lexicon, cost only their own line.
      if (a == lexikon::LexAusgang::Lesefehler || a == lexikon::LexAusgang::Schreibfehler ||
          a == lexikon::LexAusgang::Belegt) {
        fehler_ += "talvorex-lexikon: " + Meldung(a, eintraege[k], grund_schreiben) +
                   "; nothing imported\n";
        return 1;
      }
      if (!Gelungen(a)) {
        fehler_ += pfad + ":" + std::to_string(zeilen[k]) + ": " + Meldung(a, eintraege[k], {}) +
                   " (line skipped)\n";
        schlecht = true;
      }
      ++zahl[a];
    }
    // An outcome that did not occur is created with 0 by the map's operator[]. An entry that
    // created the lexicon counts as added.
    aus_ += std::to_string(zahl[lexikon::LexAusgang::Eingefuegt] +
                           zahl[lexikon::LexAusgang::Angelegt]) +
            " added, " + std::to_string(zahl[lexikon::LexAusgang::Ueberschrieben]) + " replaced\n";
    // One skipped line is enough for exit code 1, even though the good lines were imported.
    return schlecht ? 1 : 0;
  }

  int Pruefe() {
    const Abbild a = Lesen();
    const int32_t anzahl = a.Anzahl();
    int fehler = 0;
    // Findings are the result of this command, so they go to the output and not the error text;
    // the count decides the exit code.
    auto melde = [&](const std::string& text) {
      aus_ += text + "\n";
      ++fehler;
    };
    if (!a.daten_grund.empty()) melde("LX.PDF cannot be read: " + a.daten_grund);
    if (!a.index_grund.empty()) melde("LX.IDX cannot be read: " + a.index_grund);
    // Both files are reported before stopping; the checks below would have nothing sound to work
    // on.
    if (fehler) return 1;
    bool index_besetzt = false;
    for (int l = 1; l <= 26; ++l) index_besetzt = index_besetzt || a.index[l] != 0;

    if (!a.daten_da) {
      if (a.index_da && index_besetzt) {
        melde("LX.IDX names records, but LX.PDF is missing");
      } else {
        aus_ += "no lexicon in " + dos::Arbeitsordner() + " (LX.PDF is missing)\n";
      }
      return fehler ? 1 : 0;
    }
    if (a.daten.size() % kLexSatz != 0) {
      melde("LX.PDF: " + std::to_string(a.daten.size()) +
            " bytes are not a whole number of 62-byte records");
    }
    if (anzahl > lexikon::kLexHoechstens) {
      melde("LX.PDF holds " + std::to_string(anzahl) + " records, more than " +
            std::to_string(lexikon::kLexHoechstens));
    }
    if (!a.index_da) {
      if (anzahl > 0) melde("LX.IDX is missing: the lexicon finds none of its records");
    } else if (a.index_roh.size() != lexikon::kLexIndexBytes) {
      melde("LX.IDX: " + std::to_string(a.index_roh.size()) + " bytes instead of 104");
    }

    // Non-zero entries must rise strictly: with A = 3, B = 3 is reported, because a letter without
    // records has 0 and does not repeat the entry before it. A rejected entry leaves hoechster as
    // it was. The first positive entry always passes, so vorher is a real letter whenever a
    // message names it.
    int32_t hoechster = 0;
    int vorher = 0;
    for (int l = 1; l <= 26; ++l) {
      const int32_t v = a.index[l];
      if (v == 0) continue;
      const std::string eintrag =
          std::string("index entry ") + Buchstabe(l) + " (" + std::to_string(v) + ")";
      if (v < 0) {
        melde(eintrag + " is negative");
      } else if (v <= hoechster) {
        melde(eintrag + " does not rise above entry " + Buchstabe(vorher) + " (" +
              std::to_string(hoechster) + ")");
      } else {
        hoechster = v;
        vorher = l;
      }
    }
    if (a.index_da && hoechster > anzahl) {
      melde("the index names " + std::to_string(hoechster) + " records, LX.PDF holds " +
            std::to_string(anzahl) + ": the files are out of step");
    } else if (a.index_da && hoechster < anzahl) {
      melde("LX.PDF holds " + std::to_string(anzahl) + " records, the index names only " +
            std::to_string(hoechster) + ": the files are out of step");
    }

    std::map<std::string, int32_t> gesehen;
    for (int32_t r = 0; r < anzahl; ++r) {
      const char* s = a.Satz(r);
      const std::string satz = "record " + std::to_string(r) + " " + Zitat(Abbild::Text(s));
      if (Abbild::TextLaenge(s) > kLexFeld) {
        melde(satz + ": text length " + std::to_string(Abbild::TextLaenge(s)) + " above 30");
      }
      if (Abbild::PhonemLaenge(s) > kLexFeld) {
        melde(satz + ": phoneme length " + std::to_string(Abbild::PhonemLaenge(s)) + " above 30");
      }
      // The group the text calls for against the group the index puts the record in. Without an
      // index only the first is checked, so the missing file is reported once and not again for
      // each record.
      const int soll = lexikon::LexBuchstabe(Abbild::Text(s));
      const int ist = a.index_da ? a.GruppeVon(r) : 0;
      if (soll == 0) {
        melde(satz + " does not begin with a letter A to Z");
      } else if (a.index_da && ist == 0) {
        melde(satz + " stands in no letter group");
      } else if (a.index_da && ist != soll) {
        melde(satz + " stands in the group of " + Buchstabe(ist) + ", not " + Buchstabe(soll));
      }
      // emplace keeps the first record with a text, so a third copy also refers back to the first.
      // The comparison is exact, including case.
      const auto [alt, neu] = gesehen.emplace(Abbild::Text(s), r);
      if (!neu) melde(satz + " repeats record " + std::to_string(alt->second));
    }
    if (fehler == 0) {
      aus_ += "LX.PDF: " + std::to_string(anzahl) + " records, " +
              (a.index_da ? "in step with LX.IDX" : "no LX.IDX") + "\n";
    }
    return fehler ? 1 : 0;
  }

 private:
  void Zeile(const char* satz) {
    aus_ +=
        Maskiert(Utf8(Abbild::Text(satz))) + "\t" + Maskiert(Utf8(Abbild::Phoneme(satz))) + "\n";
  }

  // False, with a message, when a lexicon file is there but cannot be read.
  bool Lesbar(const Abbild& a) {
    // Stops at the first unreadable file, LX.PDF before LX.IDX; Pruefe does not use this and names
    // both.
    for (const auto& [name, grund] :
         {std::pair{"LX.PDF", a.daten_grund}, std::pair{"LX.IDX", a.index_grund}}) {
      if (grund.empty()) continue;
      fehler_ += std::string("talvorex-lexikon: cannot read ") + name + ": " + grund + "\n";
      return false;
    }
    return true;
  }

  bool Laenge(const char* was, const std::string& utf8, const std::string& cp) {
    // Measured in code page 437, where a character is one byte: "ü" counts once here though it
    // takes two bytes in UTF-8. The message shows the word as it was typed.
    if (cp.size() <= static_cast<size_t>(kLexFeld)) return true;
    fehler_ += std::string("talvorex-lexikon: ") + was + " \"" + utf8 +
               "\" is longer than 30 characters\n";
    return false;
  }

  // The outcomes that leave the entry in the lexicon; anything else is reported as an error by
  // Dazu and Einlesen.
  static bool Gelungen(lexikon::LexAusgang a) {
    return a == lexikon::LexAusgang::Eingefuegt || a == lexikon::LexAusgang::Angelegt ||
           a == lexikon::LexAusgang::Ueberschrieben;
  }

  // Shared by Dazu and Einlesen. grund is used only for the read, write and busy outcomes, so
  // Einlesen passes an empty one for a single skipped line.
  static std::string Meldung(lexikon::LexAusgang a, const lexikon::LexEintrag& e,
                             const std::string& grund) {
    using lexikon::LexAusgang;
    switch (a) {
      case LexAusgang::Eingefuegt:
        return "added " + Zitat(e.text);
      case LexAusgang::Angelegt:
        return "created LX.PDF and LX.IDX with " + Zitat(e.text);
      case LexAusgang::Ueberschrieben:
        return "replaced " + Zitat(e.text);
      case LexAusgang::OhneBuchstabe:
      case LexAusgang::LeerAngelegt:
        return Zitat(e.text) + " does not begin with a letter A to Z";
      case LexAusgang::Voll:
        return "the lexicon is full (" + std::to_string(lexikon::kLexHoechstens) +
               " records): " + Zitat(e.text) + " not added";
      case LexAusgang::ZuLang:
        return Zitat(e.text) + ": longer than 30 characters";
      case LexAusgang::Lesefehler:
        return "cannot read the lexicon: " + grund;
      case LexAusgang::Schreibfehler:
        return "cannot write the lexicon (the old files are unchanged): " + grund;
      case LexAusgang::Belegt:
        return "the lexicon is busy (" + grund + "); the files are unchanged, try again later";
    }
    return {};
  }

  std::string& aus_;
  std::string& fehler_;
};

}  // namespace

int Ausfuehren(const std::vector<std::string>& args, std::string* aus, std::string* fehler) {
  CLI::App app{
      "Lists, looks up, adds, imports and checks the entries of the pronunciation "
      "lexicon (LX.PDF and LX.IDX in the program's working folder).",
      "talvorex-lexikon"};
  // The tool comes with the program and carries its release number.
  app.set_version_flag("--version", "talvorex-lexikon 4.01s");
  app.require_subcommand(1, 1);
  // CLI11 writes into these while parsing, so they must live until then. lookup and add can share
  // wort because exactly one subcommand is accepted.
  std::string wort, phoneme, datei;
  CLI::App* liste = app.add_subcommand(
      "list",
      "every entry, by letter group (word TAB phonemes; a tab, line end or backslash in them "
      "as \\t, \\n, \\r, \\\\)");
  CLI::App* suche = app.add_subcommand("lookup", "the phoneme string of WORT");
  suche->add_option("WORT", wort)->required();
  CLI::App* dazu = app.add_subcommand("add", "add WORT, or give it a new phoneme string");
  dazu->add_option("WORT", wort)->required();
  dazu->add_option("PHONEME", phoneme)->required();
  CLI::App* einlesen = app.add_subcommand(
      "import", "add every line WORD<TAB>PHONEMES of a UTF-8 file at once (as list writes them)");
  einlesen->add_option("DATEI", datei)->required();
  CLI::App* pruefe = app.add_subcommand("check", "check the index and the records");

  // CLI11 takes the first element as the program name, which args does not contain.
  std::vector<std::string> argv_text = {"talvorex-lexikon"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<const char*> argv;
  // Pointers are taken only once argv_text is complete, since a later insert could move the
  // strings. The loop variable must stay a reference: pointers into a copy would dangle.
  for (const std::string& a : argv_text) argv.push_back(a.c_str());
  std::ostringstream out, err;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive here as exceptions too, with code 0. CLI11's various error
    // codes become 2, which keeps wrong arguments apart from a command that failed with 1.
    const int code = app.exit(e, out, err);
    *aus += out.str();
    *fehler += err.str();
    return code == 0 ? 0 : 2;
  }

  Werkzeug w(aus, fehler);
  if (*liste) return w.Liste();
  if (*suche) return w.Suche(wort);
  if (*dazu) return w.Dazu(wort, phoneme);
  if (*einlesen) return w.Einlesen(datei);
  if (*pruefe) return w.Pruefe();
  return 2;
}

}  // namespace lexwerkzeug

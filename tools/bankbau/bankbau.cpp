// bankbau: makes the sample bank TALVOREX.DAT from espeak-ng's German voice.
//
// Every stretch of the symbol table gets a recording synthesised from espeak's own phoneme
// mnemonics ("[[...]]" input), always with the same voice settings: slowest rate, a flat
// pitch of about 120 Hz, no randomness. Sustained sounds are taken from the steady middle
// of the phoneme, plosives from a vowel-consonant-vowel carrier. Each recording is
// converted to the bank rate, fitted to its stretch, brought to its level, faded to the
// rest level at every stretch boundary and quantised to 0..63.
//
//   bankbau -o data/TALVOREX.DAT        synthesise and write the bank
//   bankbau --report [--bank FILE]      one line of measures per stretch
//   bankbau --bank FILE --wav-stretch NAME out.wav
//   bankbau --bank FILE --probe "ha!lo: vä:lt" out.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <espeak-ng/speak_lib.h>
#include <sndfile.h>

#include "tools/bankbau/analyse.h"
#include "tools/bankbau/aufbereitung.h"
#include "tools/bankbau/bankplan.h"

namespace bankbau {
namespace {

// --- Synthesis ---------------------------------------------------------------------------

// The pitch period every voiced recording is brought to, in bank samples: 100 samples at
// 11932 per second is a flat 119.3 Hz. Because every stretch boundary that falls inside a
// recording lies a whole number of periods from the recording's start (the table's offsets
// are multiples of 100 there), one shift puts all of them on the quiet part of a period.
constexpr double kPeriode = 100;
// espeak's pitch setting that comes closest to that period; the rest is done by the rate
// conversion (a percent or so, which moves the formants by as little).
constexpr int kEspeakTonhoehe = 76;

struct Laut {
  std::string name;  // espeak's mnemonic
  size_t anfang;     // first sample of the phoneme in the utterance
  size_t ende;       // first sample of the next phoneme (or the end of the utterance)
};

struct Aeusserung {
  std::vector<double> proben;
  double rate = 0;
  std::vector<Laut> laute;
};

struct Sammler {
  std::vector<double> proben;
  std::vector<std::pair<int, std::string>> ereignisse;  // (ms, mnemonic)
};

int Rueckruf(short* wav, int anzahl, espeak_EVENT* ereignis) {
  auto* sammler = static_cast<Sammler*>(ereignis->user_data);
  if (wav != nullptr) sammler->proben.insert(sammler->proben.end(), wav, wav + anzahl);
  for (; ereignis->type != espeakEVENT_LIST_TERMINATED; ++ereignis) {
    if (ereignis->type == espeakEVENT_PHONEME) {
      sammler->ereignisse.emplace_back(
          ereignis->audio_position,
          std::string(ereignis->id.string, strnlen(ereignis->id.string, 8)));
    }
  }
  return 0;
}

class Stimme {
 public:
  Stimme() = default;
  Stimme(const Stimme&) = delete;
  Stimme& operator=(const Stimme&) = delete;
  ~Stimme() {
    if (rate_ > 0) espeak_Terminate();
  }

  bool Starten() {
    rate_ =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_PHONEME_EVENTS);
    if (rate_ <= 0) return false;
    espeak_SetSynthCallback(Rueckruf);
    if (espeak_SetVoiceByName("de") != EE_OK) return false;
    espeak_SetParameter(espeakRATE, espeakRATE_MINIMUM, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    espeak_SetParameter(espeakPITCH, kEspeakTonhoehe, 0);
    espeak_SetParameter(espeakRANGE, 0, 0);  // monotone
    espeak_SetParameter(espeakWORDGAP, 0, 0);
    return true;
  }

  std::optional<Aeusserung> Sprich(const std::string& phoneme) {
    Sammler sammler;
    std::srand(1);  // in case the synthesiser draws on rand(): the same draw every run
    if (espeak_Synth(phoneme.c_str(), phoneme.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | espeakPHONEMES, nullptr, &sammler) != EE_OK) {
      return std::nullopt;
    }
    espeak_Synchronize();
    Aeusserung a;
    a.rate = rate_;
    for (double& p : sammler.proben) p /= 32768.0;
    a.proben = std::move(sammler.proben);
    for (size_t i = 0; i < sammler.ereignisse.size(); ++i) {
      auto stelle = [&](int ms) {
        return std::min(a.proben.size(), static_cast<size_t>(std::lround(ms * rate_ / 1000.0)));
      };
      const size_t ende = i + 1 < sammler.ereignisse.size()
                              ? stelle(sammler.ereignisse[i + 1].first)
                              : a.proben.size();
      a.laute.push_back({sammler.ereignisse[i].second, stelle(sammler.ereignisse[i].first), ende});
    }
    return a;
  }

 private:
  int rate_ = 0;
};

// --- Recordings --------------------------------------------------------------------------

enum class Verfahren {
  kHalten,    // voiced and steady: the middle of the phoneme, periods repeated if too short
  kRauschen,  // noise: the middle of the phoneme, turned back and forth if too short
  kGleiten,   // diphthong: the whole glide, fitted to the stretch period by period
  kSprengen   // plosive: a short closure, then burst and release from a carrier
};

struct Aufnahme {
  const char* eingabe;  // espeak phoneme input
  const char* laut;     // mnemonic of the phoneme taken from it
  Verfahren verfahren;
  uint16_t anfang;  // the part of the bank this recording fills
  uint16_t ende;
  double rand;            // share of the phoneme left out at each side (onset and offset glides)
  double pegel;           // RMS in bank units over the sounding part
  double verschluss = 0;  // plosives: seconds from the stretch's start to the burst
};

using enum Verfahren;

// Vowels, diphthongs and sonorants are all brought to this RMS (in bank units), as loud as
// the 6-bit range allows without clipping more than a stray peak. Obstruents get their own
// levels: lower, but well above the quantisation step, since a natural -20 dB would leave
// an f or a p at one or two steps.
constexpr double kVoll = 8.0;
// Nasals a little lower (2.5 dB), as a murmur is weaker than the vowel beside it.
constexpr double kNasal = 6.0;
// The internal speaker, the default device, reproduces a sample only while its pulse (value
// + 1 timer clocks) fits into the interrupt period, 50 clocks at the default rate: every byte
// from 49 up sounds like 49, while below rest the whole range down to 0 is heard. At this
// level a vowel's peaks reach 30 either side, so about 3 % of its samples were clipped on the
// speaker and the vowels lost their distinctness there. A voiced recording is therefore
// turned in phase (Drehe) so that its taller peaks point down, into the room below rest.
constexpr double kLautsprecherOben = 49 - kRuhepegel;
constexpr double kBankUnten = -static_cast<double>(kRuhepegel);

// Where stretches share bytes, one recording covers all of them: "a" is the first part
// of "a:", "o" the last part of "o:". "e" and "ä" are the last parts of "e:" and "ä:", and
// the rules write "e:" for a final e and for be- and ge- as often as for a long e, "ä:" for
// the endings -en, -er and -el as often as for a short e: so "e:" and "ä:" begin with their
// vowel (a long e for 800 samples, an open e for 700) and end in a schwa, which is then
// nearly all of "e" and "ä", the symbols a schwa is typed or looked up as. The vowel and the
// schwa meet on a quiet point of the period, as the stretch boundaries do.
// "o!" (9200..10400) reaches 400 samples into "o:" (10000..11600): the short o fills
// 9200..10000 and the long o begins at 10000, so "o:" and "o" hold nothing but the long
// vowel, and "o!" ends in 400 samples of the long o (the same pitch, joined on a quiet
// point of the period), a glide towards a closer o that the consonant after it hides. The
// boundaries of shorter stretches inside a recording are dips to the rest level a few samples wide,
// set on the quiet end of a pitch period (see Daempfe). The second s recording ("z") is voiced in
// its first half and voiceless in its second: the rules write it for an s before a vowel, which
// German voices, and as often for a final s, which it does not; after a vowel the voice dies
// away into the hiss as it does in speech, and before one the voiced half is what tells it from
// "s" (a wholly voiced z measured as well before vowels and worse at the end of words). "E" is
// the schwa. n and ng are taken from a nasal at the end of the utterance: between two vowels,
// espeak's nasal phoneme holds its release into the next vowel in its second half, and a stretch
// cut from it sounds like a vowel.
constexpr Aufnahme kAufnahmen[] = {
    {"[[A:]]", "A:", kHalten, 0, 1800, 0.2, kVoll},
    {"[[e:]]", "e:", kHalten, 2000, 2800, 0.2, kVoll},
    {"[[@]]", "@", kHalten, 2800, 3650, 0.2, kVoll},
    {"[[E]]", "E", kHalten, 3700, 5400, 0.2, kVoll},
    {"[[E:]]", "E:", kHalten, 5800, 6500, 0.2, kVoll},
    {"[[@]]", "@", kHalten, 6500, 7200, 0.2, kVoll},
    {"[[i:]]", "i:", kHalten, 7200, 8400, 0.2, kVoll},
    {"[[I]]", "I", kHalten, 8500, 9200, 0.2, kVoll},
    {"[[O]]", "O", kHalten, 9200, 10000, 0.2, kVoll},
    {"[[o:]]", "o:", kHalten, 10000, 11600, 0.2, kVoll},
    {"[[Y:]]", "Y:", kHalten, 11700, 13400, 0.2, kVoll},
    {"[[W]]", "W", kHalten, 13600, 14700, 0.2, kVoll},
    {"[[U]]", "U", kHalten, 14890, 15600, 0.2, kVoll},
    {"[[u:]]", "u:", kHalten, 15900, 17300, 0.2, kVoll},
    {"[[y]]", "y", kHalten, 17540, 18500, 0.2, kVoll},
    {"[[y:]]", "y:", kHalten, 18600, 19800, 0.2, kVoll},
    {"[[aI]]", "aI", kGleiten, 20090, 22870, 0.06, kVoll},
    {"[[aU]]", "aU", kGleiten, 23100, 25400, 0.06, kVoll},
    {"[[OY]]", "OY", kGleiten, 25600, 27600, 0.06, kVoll},
    {"[[f]]", "f", kRauschen, 27800, 29500, 0.12, 3.0},
    {"[[@]]", "@", kHalten, 29700, 30900, 0.2, kVoll},
    {"[[C]]", "C", kRauschen, 32200, 33400, 0.12, 3.0},
    {"[[x]]", "x", kRauschen, 34600, 35600, 0.12, 3.5},
    {"[[ajA:]]", "j", kHalten, 35800, 36800, 0.25, kVoll},
    {"[[Aka]]", "k", kSprengen, 37450, 38600, 0, 4.0, 0.035},
    {"[[AlA:]]", "l", kHalten, 38760, 39960, 0.25, kVoll},
    {"[[AmA:]]", "m", kHalten, 40180, 41910, 0.25, kNasal},
    {"[[An]]", "n", kHalten, 42024, 43390, 0.1, kNasal},
    {"[[IN]]", "N", kHalten, 43600, 45700, 0.1, kNasal},
    {"[[ArA:]]", "R", kHalten, 46000, 47022, 0.25, kVoll},
    {"[[s]]", "s", kRauschen, 47120, 49120, 0.08, 4.5},
    {"[[AzA:]]", "z", kHalten, 49260, 50100, 0.2, 4.5},
    {"[[Asa]]", "s", kRauschen, 50100, 50890, 0.12, 4.5},
    {"[[S]]", "S", kRauschen, 51000, 52755, 0.08, 5.0},
    {"[[Ata]]", "t", kSprengen, 52900, 53600, 0, 4.0, 0.025},
    {"[[AvA:]]", "v", kHalten, 54260, 55248, 0.25, 5.0},
    {"[[Aga]]", "g", kSprengen, 55786, 56202, 0, 4.0, 0.015},
    {"[[Aba]]", "b", kSprengen, 56208, 56812, 0, 4.0, 0.02},
    {"[[Ada]]", "d", kSprengen, 57222, 57972, 0, 4.0, 0.02},
    {"[[h@]]", "h", kRauschen, 58140, 59520, 0.1, 3.0},
    {"[[Apa]]", "p", kSprengen, 59772, 62042, 0, 3.5, 0.04},
};

// Made at this pitch and brought to six bits, espeak's back vowels measure a first formant 4
// to 10 % above the one of espeak's own rendering at its usual pitch (o: 537 Hz against 490),
// which moves o towards a and u towards o; it is moved down by these factors, which bring
// the measures of the bank to espeak's and the o nearer a German speaker's (about 450 Hz).
struct F1Korrektur {
  std::string_view laut;
  double faktor;
};
constexpr F1Korrektur kF1Korrekturen[] = {{"o:", 0.925}, {"O", 0.95}, {"u:", 0.97}, {"U", 0.97}};

double F1Faktor(std::string_view laut) {
  for (const F1Korrektur& k : kF1Korrekturen) {
    if (k.laut == laut) return k.faktor;
  }
  return 1;
}

// Fade length in bank samples at every zero point, where a recording begins or ends and
// where a shorter stretch begins or ends inside one: 2 ms each side, less than the quiet
// part of one period, on which voiced recordings put their zero points. Longer fades at
// the recordings' ends left a dip of up to 8 ms at every join of two stretches.
constexpr size_t kBlende = 24;

// A plosive's release runs into the next vowel; its last 2 ms are faded. The burst is kept
// whole with the 1 ms before it, and its first 10 ms are never drawn out.
constexpr size_t kLoesung = 24;
constexpr size_t kKnallVorlauf = 12;
constexpr size_t kKnall = 120;

// The turn is chosen without the first and last period of a recording's material: there the
// rate conversion and the formant filter settle, and the Hilbert transform lacks one side.
constexpr size_t kRandDrehung = 100;

bool ImInnernEinesBereichs(size_t stelle) {
  for (const BankBereich& b : BankBereiche()) {
    if (b.anfang < stelle && stelle + 1 < b.ende) return true;
  }
  return false;
}

// Bank positions that must hold the rest level exactly: every stretch's and every
// recording's first and last sample.
std::vector<size_t> Nullstellen() {
  std::vector<size_t> z;
  for (const BankBereich& b : BankBereiche()) {
    z.push_back(b.anfang);
    z.push_back(b.ende - 1u);
  }
  for (const Aufnahme& a : kAufnahmen) {
    z.push_back(a.anfang);
    z.push_back(a.ende - 1u);
  }
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end()), z.end());
  return z;
}

// The zero points of a recording that some stretch plays through (a dip, not an edge),
// relative to the recording's start.
std::vector<size_t> InnereNullen(const Aufnahme& a) {
  std::vector<size_t> z;
  for (size_t n : Nullstellen()) {
    if (n >= a.anfang && n < a.ende && ImInnernEinesBereichs(n)) z.push_back(n - a.anfang);
  }
  return z;
}

const Laut* FindeLaut(const Aeusserung& a, std::string_view name) {
  for (const Laut& l : a.laute) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

struct Inhalt {
  std::vector<double> proben;  // one per sample of the recording's part of the bank
  size_t klang_anfang = 0;     // the sounding part, over which the level is set
  size_t klang_ende = 0;
};

// The recording's content for its part of the bank, at bank rate, before level and fades.
std::optional<Inhalt> Bereite(Stimme& stimme, const Aufnahme& a, std::string* fehler) {
  const auto aeusserung = stimme.Sprich(a.eingabe);
  if (!aeusserung) {
    *fehler = std::string("espeak-ng cannot synthesise ") + a.eingabe;
    return std::nullopt;
  }
  const Laut* laut = FindeLaut(*aeusserung, a.laut);
  if (laut == nullptr || laut->ende <= laut->anfang) {
    *fehler = std::string("no phoneme ") + a.laut + " in " + a.eingabe;
    return std::nullopt;
  }
  const size_t laenge = a.ende - a.anfang;
  const std::span<const double> alles(aeusserung->proben);
  const size_t dauer = laut->ende - laut->anfang;
  const auto rand = static_cast<size_t>(static_cast<double>(dauer) * a.rand);
  const std::span<const double> kern = alles.subspan(laut->anfang + rand, dauer - 2 * rand);

  // Voiced recordings are converted so that their period becomes exactly kPeriode.
  double faktor = kBankRate / aeusserung->rate;
  if (a.verfahren == kHalten || a.verfahren == kGleiten) {
    const double periode = Grundperiode(kern, aeusserung->rate);
    if (periode <= 0) {
      *fehler = std::string("no pitch in ") + a.eingabe;
      return std::nullopt;
    }
    faktor = kPeriode / periode;
  }

  std::vector<double> inhalt;
  size_t klang_anfang = 0;
  switch (a.verfahren) {
    case kHalten: {
      std::vector<double> mitte = Umtasten(kern, faktor);
      if (const double f1 = F1Faktor(a.laut); f1 != 1) {
        // The filters settle over the first and last few milliseconds; the middle is used.
        mitte = VerschiebeF1(mitte, kBankRate, f1);
      }
      mitte = Drehe(mitte, Drehwinkel(mitte, a.pegel, kBankUnten, kLautsprecherOben, kRandDrehung));
      const auto periode = static_cast<size_t>(kPeriode);
      // Enough material for the stretch plus one period to choose the shift from.
      std::vector<double> quelle = mitte;
      if (quelle.size() < laenge + 3 * periode)
        quelle = Psola(mitte, kPeriode, laenge + 3 * periode);
      // Shifted within one period so that the zero points (the recording's ends and the
      // dips inside it) fall where the period is quiet: a join of two stretches then keeps
      // the level and the rhythm of the voice, where a cut through a pulse left a dip.
      std::vector<size_t> nullen = InnereNullen(a);
      nullen.push_back(0);
      nullen.push_back(laenge - 1);
      const size_t mittig = (quelle.size() - laenge) / 2;
      size_t versatz = mittig;
      double kleinste = -1;
      for (size_t v = mittig - periode / 2; v < mittig + periode / 2; ++v) {
        double energie = 0;
        for (size_t z : nullen) {
          for (size_t d = 0; d <= 2 * kBlende; ++d) {
            const double s = quelle[v + z + d - kBlende];
            energie += s * s;
          }
        }
        if (kleinste < 0 || energie < kleinste) {
          kleinste = energie;
          versatz = v;
        }
      }
      inhalt.assign(quelle.begin() + static_cast<long>(versatz),
                    quelle.begin() + static_cast<long>(versatz + laenge));
      break;
    }
    case kRauschen:
      inhalt = Pendeln(Umtasten(kern, faktor), laenge);
      break;
    case kGleiten: {
      // Begun on the quiet part of a period, so that the grains, and with them the
      // stretch's ends, fall there too (see kHalten).
      std::vector<double> glide = Umtasten(kern, faktor);
      glide = Drehe(glide, Drehwinkel(glide, a.pegel, kBankUnten, kLautsprecherOben, kRandDrehung));
      const size_t ruhe = LeisePhase(glide, static_cast<size_t>(kPeriode), kBlende / 2);
      inhalt = Psola(std::span<const double>(glide).subspan(ruhe), kPeriode, laenge);
      break;
    }
    case kSprengen: {
      // The closure, then the burst and its release up to the onset of the next vowel. The
      // closure is silent for p, t and k; for b, d and g espeak voices it, and as much of that
      // voice bar as the closure holds is kept before the burst. A release longer than what
      // the stretch leaves after the closure loses its end (the aspiration's last part, which
      // the vowel stretch after it replaces); a shorter one has its aspiration drawn out.
      const auto vorlauf = static_cast<size_t>(aeusserung->rate * 0.030);
      const size_t von = laut->anfang > vorlauf ? laut->anfang - vorlauf : 0;
      const std::vector<double> stoss = Umtasten(alles.subspan(von, laut->ende - von), faktor);
      const auto vorlauf_bank =
          static_cast<size_t>(static_cast<double>(laut->anfang - von) * faktor);
      const size_t knall = std::max(Sprengstelle(stoss), vorlauf_bank + kKnallVorlauf);
      const auto verschluss =
          std::clamp<size_t>(static_cast<size_t>(std::lround(a.verschluss * kBankRate)),
                             kBlende + kKnallVorlauf, laenge / 2);
      const size_t platz = laenge - 1 - verschluss;  // the last sample is at rest
      std::vector<double> loesung(stoss.begin() + static_cast<long>(knall - kKnallVorlauf),
                                  stoss.end());
      if (loesung.size() > platz) {
        loesung.resize(platz);
      } else if (loesung.size() < platz && loesung.size() > kKnall) {
        std::vector<double> hauch =
            Pendeln(std::span<const double>(loesung).subspan(kKnall), platz - kKnall);
        // Aspiration dies away as the voice sets in; drawn out at one level it would be
        // heard as an h of its own.
        for (size_t i = 0; i < hauch.size(); ++i) {
          hauch[i] *= std::pow(0.5, static_cast<double>(i) / static_cast<double>(hauch.size()));
        }
        loesung.resize(kKnall);
        loesung.insert(loesung.end(), hauch.begin(), hauch.end());
      }
      inhalt.assign(laenge, 0.0);
      const size_t start = verschluss - kKnallVorlauf;
      std::copy(loesung.begin(), loesung.end(), inhalt.begin() + static_cast<long>(start));
      const size_t balken = std::min(knall - kKnallVorlauf - vorlauf_bank, start);
      std::copy(stoss.begin() + static_cast<long>(knall - kKnallVorlauf - balken),
                stoss.begin() + static_cast<long>(knall - kKnallVorlauf),
                inhalt.begin() + static_cast<long>(start - balken));
      klang_anfang = start;
      Blende(inhalt, laenge - 1, kLoesung, false);
      break;
    }
  }
  return Inhalt{std::move(inhalt), klang_anfang, laenge};
}

// Multiplies the bank to 0 at every zero point, with a raised-cosine dip either side.
void Daempfe(std::vector<double>& bank) {
  for (size_t z : Nullstellen()) {
    Blende(bank, z, kBlende, true);
    Blende(bank, z, kBlende, false);
  }
}

std::optional<std::vector<uint8_t>> BaueBank(std::string* fehler) {
  Stimme stimme;
  if (!stimme.Starten()) {
    *fehler = "espeak-ng cannot start its German voice";
    return std::nullopt;
  }
  std::vector<double> bank(kBankGroesse, 0.0);
  for (const Aufnahme& a : kAufnahmen) {
    auto inhalt = Bereite(stimme, a, fehler);
    if (!inhalt) return std::nullopt;
    // The level is set on the faded content, so that it holds for the stretch as played.
    std::vector<double> probe(kBankGroesse, 0.0);
    std::copy(inhalt->proben.begin(), inhalt->proben.end(), probe.begin() + a.anfang);
    Daempfe(probe);
    const double rms = Effektivwert(std::span<const double>(probe).subspan(
        a.anfang + inhalt->klang_anfang, inhalt->klang_ende - inhalt->klang_anfang));
    if (rms <= 0) {
      *fehler = std::string("silent recording from ") + a.eingabe;
      return std::nullopt;
    }
    for (size_t k = 0; k < inhalt->proben.size(); ++k) {
      bank[a.anfang + k] += inhalt->proben[k] * a.pegel / rms;
    }
  }
  Daempfe(bank);
  std::vector<uint8_t> bytes(kBankGroesse);
  for (size_t i = 0; i < kBankGroesse; ++i) bytes[i] = Quantisiere(bank[i]);
  return bytes;
}

// --- Report and listening -----------------------------------------------------------------

std::span<const uint8_t> Stueck(const std::vector<uint8_t>& bank, const BankBereich& b) {
  return std::span<const uint8_t>(bank).subspan(b.anfang, b.ende - b.anfang);
}

void Bericht(const std::vector<uint8_t>& bank) {
  for (const BankBereich& b : BankBereiche()) {
    const std::span<const uint8_t> bytes = Stueck(bank, b);
    const std::vector<double> x = AlsSignal(bytes);
    std::string zeile(b.name);
    // Padded by characters, not bytes, so the umlauts line up.
    const auto zeichen = std::count_if(b.name.begin(), b.name.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    zeile.append(zeichen < 4 ? static_cast<size_t>(4 - zeichen) : 0, ' ');
    char puffer[160];
    const auto [tief, hoch] = std::minmax_element(x.begin(), x.end());
    std::snprintf(puffer, sizeof puffer, " %5u..%-5u  RMS %5.2f  peak %+3.0f/%+3.0f", b.anfang,
                  b.ende, Effektivwert(x), *hoch, *tief);
    zeile += puffer;
    if (b.art == Lautart::kVokal) {
      const Formanten f = LpcFormanten(x, kBankRate);
      std::snprintf(puffer, sizeof puffer, "  F1 %4.0f Hz  F2 %4.0f Hz", f.f1, f.f2);
      zeile += puffer;
    } else if (b.art == Lautart::kZwielaut) {
      const size_t fuenftel = x.size() / 5;
      const std::span<const double> s(x);
      const Formanten vorn = LpcFormanten(s.subspan(fuenftel / 2, fuenftel * 2), kBankRate);
      const Formanten hinten =
          LpcFormanten(s.subspan(x.size() - fuenftel * 5 / 2, fuenftel * 2), kBankRate);
      std::snprintf(puffer, sizeof puffer, "  F1 %4.0f -> %4.0f Hz  F2 %4.0f -> %4.0f Hz", vorn.f1,
                    hinten.f1, vorn.f2, hinten.f2);
      zeile += puffer;
    } else if (b.art == Lautart::kSonorant) {
      const std::vector<double> balance = Bandverhaeltnis(x, kBankRate);
      const auto [tiefstes, hoechstes] = std::minmax_element(balance.begin(), balance.end());
      std::snprintf(puffer, sizeof puffer, "  F1 %4.0f Hz  low/high %+3.0f..%+3.0f dB",
                    LpcFormanten(x, kBankRate).f1, *tiefstes, *hoechstes);
      zeile += puffer;
    } else if (b.art == Lautart::kReibelaut) {
      std::snprintf(puffer, sizeof puffer, "  centroid %4.0f Hz", Schwerpunkt(x, kBankRate));
      zeile += puffer;
    }
    const bool zu_hoch = std::any_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v > 63; });
    if (bytes.front() != kRuhepegel || bytes.back() != kRuhepegel)
      zeile += "  NOT AT REST AT ITS ENDS";
    if (zu_hoch) zeile += "  VALUES ABOVE 63";
    std::puts(zeile.c_str());
  }
}

// One piece of a listening probe: a stretch, or rest level of a given length.
struct Stueckfolge {
  size_t anfang = 0;
  size_t ende = 0;
  size_t pause = 0;
};

// The stretches a phoneme string names, read as word synthesis reads it (with the
// umlauts in UTF-8); a blank is 100 ms of rest level.
std::vector<Stueckfolge> Lies(std::string_view text) {
  std::vector<std::string> zeichen;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xC0) n = c >= 0xE0 ? (c >= 0xF0 ? 4 : 3) : 2;
    zeichen.emplace_back(text.substr(i, n));
    i += n;
  }
  std::vector<Stueckfolge> liste;
  const auto pause = static_cast<size_t>(kBankRate * 0.1);
  for (size_t i = 0; i < zeichen.size(); ++i) {
    if (zeichen[i] == " ") {
      liste.push_back({0, 0, pause});
      continue;
    }
    const std::string naechstes = i + 1 < zeichen.size() ? zeichen[i + 1] : "";
    std::optional<BankBereich> b;
    if (!naechstes.empty()) {
      std::string paar = zeichen[i] + naechstes;
      if (paar == "ei") paar = "ai";
      if (paar == "äu") paar = "eu";
      b = FindeBereich(paar);
      if (b) ++i;
    }
    if (!b) {
      b = FindeBereich(zeichen[i] == "ö" ? "ö:" : zeichen[i]);
    }
    if (b) liste.push_back({b->anfang, b->ende, 0});
  }
  return liste;
}

bool SchreibeWav(const std::string& name, const std::vector<uint8_t>& proben) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(kBankRate));
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* datei = sf_open(name.c_str(), SFM_WRITE, &info);
  if (datei == nullptr) return false;
  std::vector<short> werte(proben.size());
  for (size_t i = 0; i < proben.size(); ++i) werte[i] = static_cast<short>((proben[i] - 32) * 1024);
  const auto geschrieben =
      sf_write_short(datei, werte.data(), static_cast<sf_count_t>(werte.size()));
  return sf_close(datei) == 0 && geschrieben == static_cast<sf_count_t>(werte.size());
}

std::optional<std::vector<uint8_t>> LiesBank(const std::string& name) {
  std::ifstream datei(name, std::ios::binary);
  if (!datei) return std::nullopt;
  std::vector<uint8_t> bank((std::istreambuf_iterator<char>(datei)),
                            std::istreambuf_iterator<char>());
  bank.resize(kBankGroesse, kRuhepegel);
  return bank;
}

int Hauptprogramm(int argc, char** argv) {
  CLI::App app{"Makes the sample bank TALVOREX.DAT from espeak-ng's German voice."};
  std::string ausgabe, eingabe, bereich_name, probe_text;
  std::vector<std::string> bereich_wav, probe_wav;
  bool bericht = false;
  app.add_option("-o,--output", ausgabe, "write the synthesised bank to this file");
  app.add_option("--bank", eingabe, "read this bank instead of synthesising one");
  app.add_flag("--report", bericht, "print name, range, RMS, peak and formants or centroid");
  app.add_option("--wav-stretch", bereich_wav, "NAME FILE: write one stretch as a WAV file")
      ->expected(2);
  app.add_option("--probe", probe_wav, "PHONEMES FILE: write the stretches of a phoneme string")
      ->expected(2);
  CLI11_PARSE(app, argc, argv);

  std::vector<uint8_t> bank;
  if (!eingabe.empty()) {
    auto gelesen = LiesBank(eingabe);
    if (!gelesen) {
      std::fprintf(stderr, "bankbau: cannot read %s\n", eingabe.c_str());
      return 1;
    }
    bank = std::move(*gelesen);
  } else {
    std::string fehler;
    auto gebaut = BaueBank(&fehler);
    if (!gebaut) {
      std::fprintf(stderr, "bankbau: %s\n", fehler.c_str());
      return 1;
    }
    bank = std::move(*gebaut);
  }
  if (!ausgabe.empty()) {
    // Written beside the target and renamed over it, so a failure leaves the old bank.
    const std::string neu = ausgabe + ".neu";
    std::ofstream datei(neu, std::ios::binary | std::ios::trunc);
    datei.write(reinterpret_cast<const char*>(bank.data()), static_cast<long>(bank.size()));
    datei.close();
    if (!datei || std::rename(neu.c_str(), ausgabe.c_str()) != 0) {
      std::fprintf(stderr, "bankbau: cannot write %s\n", ausgabe.c_str());
      std::remove(neu.c_str());
      return 1;
    }
  }
  if (bericht) Bericht(bank);
  if (!bereich_wav.empty()) {
    const auto b = FindeBereich(bereich_wav[0]);
    if (!b) {
      std::fprintf(stderr, "bankbau: no stretch named %s\n", bereich_wav[0].c_str());
      return 1;
    }
    const auto stueck = Stueck(bank, *b);
    if (!SchreibeWav(bereich_wav[1], {stueck.begin(), stueck.end()})) {
      std::fprintf(stderr, "bankbau: cannot write %s\n", bereich_wav[1].c_str());
      return 1;
    }
  }
  if (!probe_wav.empty()) {
    std::vector<uint8_t> folge;
    for (const Stueckfolge& s : Lies(probe_wav[0])) {
      folge.insert(folge.end(), s.pause, kRuhepegel);
      folge.insert(folge.end(), bank.begin() + static_cast<long>(s.anfang),
                   bank.begin() + static_cast<long>(s.ende));
    }
    if (!SchreibeWav(probe_wav[1], folge)) {
      std::fprintf(stderr, "bankbau: cannot write %s\n", probe_wav[1].c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace bankbau

int main(int argc, char** argv) { return bankbau::Hauptprogramm(argc, argv); }

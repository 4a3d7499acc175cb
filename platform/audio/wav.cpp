// The WAV sink: the timeline written to a file through libsndfile, in large
// pieces (a spoken text is mostly short stretches and pauses). A thread of
// its own gathers what comes into pieces and writes them while the caller
// goes on, so that rendering a long text costs the time of making the sound
// or of writing it, whichever is longer, rather than both; where the
// machine has CPUs to spare, one more thread writes each piece while the
// next is gathered. Four pieces' worth may wait: a write that takes longer
// than usual (the system is busy) then does not hold up the making of the
// sound. Sound made on other threads (the output stage for a text, a word
// at a time) keeps its place on the timeline (Vormerken) and is written
// when it is there, in order.
//
// A long pause is not written but skipped: the file has a hole there, which
// reads as the zeros it stands for and takes no room on the disk (nor the
// time of writing it).
//
// The file is plain WAV, whose size fields hold 32 bits: at kWavHoechstens
// samples it is full. What comes after is left out and said when the file is
// completed, rather than wrapping the sizes into a file that claims a
// fraction of its length.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/abbruch.h"
#include "platform/audio/faden.h"
#include "platform/audio/kurz_warten.h"
#include "platform/audio/senke.h"
#include "platform/audio/sndfile_laden.h"

namespace audio {
namespace {

// Things handed from one thread to another in order, at most N at a time:
// Geben waits while N wait, Nehmen while none does, each awake for a moment
// first (the other thread is mostly about to act).
template <class T, size_t N>
class Uebergabe {
 public:
  void Geben(T t) {
    std::unique_lock sperre(mutex_);
    Warte(sperre, [this] { return anzahl_.load(std::memory_order_acquire) < N; });
    ring_[(anfang_ + anzahl_.load(std::memory_order_relaxed)) % N] = std::move(t);
    anzahl_.fetch_add(1, std::memory_order_release);
    Wecke(sperre);
  }
  T Nehmen() {
    std::unique_lock sperre(mutex_);
    Warte(sperre, [this] { return anzahl_.load(std::memory_order_acquire) > 0; });
    T t = std::move(ring_[anfang_]);
    anfang_ = (anfang_ + 1) % N;
    anzahl_.fetch_sub(1, std::memory_order_release);
    Wecke(sperre);
    return t;
  }

 private:
  template <class Bedingung>
  void Warte(std::unique_lock<std::mutex>& sperre, Bedingung bereit) {
    if (bereit()) return;
    sperre.unlock();
    KurzWarten(bereit);
    sperre.lock();
    // One thread gives and one takes, and both cannot wait at once.
    if (!bereit()) {
      schlaeft_ = true;
      da_.wait(sperre, bereit);
      schlaeft_ = false;
    }
  }
  void Wecke(std::unique_lock<std::mutex>& sperre) {
    const bool wecken = schlaeft_;
    sperre.unlock();
    if (wecken) da_.notify_one();
  }

  std::array<T, N> ring_{};
  size_t anfang_ = 0;
  std::atomic<size_t> anzahl_{0};  // also read without the lock, while waiting awake
  bool schlaeft_ = false;
  std::mutex mutex_;
  std::condition_variable da_;
};

class WavSenke : public Klangsenke {
 public:
  static constexpr size_t kStueck = 1 << 16;
  // Samples (in pieces, or places kept for later sound) that may wait for
  // the writing thread before the caller waits for it: six seconds of a
  // text ahead, a dozen words.
  static constexpr size_t kWartendHoechstens = 4 * kStueck;

  // The library is loaded, and the file gets its header, when the first
  // piece is written. (Loaded on a thread of its own beside the rendering,
  // the eight libraries took longer: both threads change the address space,
  // and each waits for the other's changes.)
  WavSenke(int fd, uint64_t hoechstens) : fd_(fd), platz_(hoechstens) { puffer_.reserve(kStueck); }
  ~WavSenke() override { Abschliessen(nullptr); }
  bool Abschliessen(std::string* fehler) override {
    if (!abgeschlossen_ && Bereit()) {
      if (schreiber_.joinable()) {
        StilleEinreihen();
        Leeren();
        AllesFaellig();
        {
          const std::lock_guard sperre(mutex_);
          ende_ = true;
        }
        arbeit_.notify_one();
        schreiber_.join();
        if (ausgabe_.joinable()) ausgabe_.join();
      } else {
        // Less than a piece in all (a word, a line): no thread was needed.
        if (!puffer_.empty()) Schreiben(puffer_.data(), puffer_.size());
        if (stille_ > 0) {
          auto hier = [this](std::span<const int16_t> proben) {
            Schreiben(proben.data(), proben.size());
          };
          Loch(hier, stille_);
        }
      }
      if (sf_->close(datei_) != 0 && fehler_.empty())
        fehler_ = "die Datei ließ sich nicht abschließen";
      datei_ = nullptr;
    }
    abgeschlossen_ = true;
    if (fehler && !fehler_.empty()) *fehler = fehler_;
    return fehler_.empty();
  }
  WavSenke(const WavSenke&) = delete;
  WavSenke& operator=(const WavSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    proben = proben.first(Passt(proben.size()));
    StilleEinreihen();
    if (puffer_.size() + proben.size() > kStueck) Leeren();
    if (proben.size() >= kStueck && !schreiber_.joinable()) {
      // Too large for a piece: written here, nothing being before it.
      Schreiben(proben.data(), proben.size());
      return;
    }
    while (!proben.empty()) {
      if (puffer_.size() == kStueck) Leeren();
      const size_t stueck = std::min(proben.size(), kStueck - puffer_.size());
      puffer_.insert(puffer_.end(), proben.begin(),
                     proben.begin() + static_cast<ptrdiff_t>(stueck));
      proben = proben.subspan(stueck);
    }
  }

  void Stille(size_t n) override {
    geschrieben_ += n;
    n = Passt(n);
    // Pauses in a row (a word's, then a line's) make one hole.
    if (stille_ > 0 || n >= kLoch) {
      stille_ += n;
      return;
    }
    while (n > 0) {
      if (puffer_.size() == kStueck) Leeren();
      const size_t stueck = std::min(n, kStueck - puffer_.size());
      puffer_.resize(puffer_.size() + stueck, 0);
      n -= stueck;
    }
  }

  bool NimmtSpaeter() const override { return true; }
  void Vormerken(size_t n, std::shared_ptr<Nachlieferung> lieferung) override {
    geschrieben_ += n;
    n = Passt(n);
    if (n == 0) return;
    StilleEinreihen();
    PufferEinreihen();
    Einreihen(Eintrag{{}, std::move(lieferung), n});
  }

 private:
  // Silence from this many samples on is a hole in the file (the last
  // kLochEnde of them written, so that the file never ends in a hole, which
  // would leave it short).
  static constexpr size_t kLoch = 4096;
  static constexpr size_t kLochEnde = 1;

  // What the writing thread writes, in timeline order: samples as they are,
  // the place kept for `anzahl` samples that come later, or `anzahl`
  // samples of silence.
  struct Eintrag {
    std::vector<int16_t> proben;
    std::shared_ptr<Nachlieferung> spaeter;
    size_t anzahl = 0;
    bool stille = false;
  };

  // The output has a thread of its own where every thread of a text can
  // have a CPU: the program's, three helpers, gathering and writing. With
  // fewer, the threads waiting awake for each other take the CPUs from
  // those that work.
  static constexpr unsigned kProzessorenFuerAusgabe = 6;
  // For the output thread: a piece to write, samples to skip, or the end.
  struct Auftrag {
    std::vector<int16_t>* stueck = nullptr;
    size_t loch = 0;
    bool ende = false;
  };
  // The pieces that go round between gathering and writing: one filling,
  // the others written or waiting for it.
  static constexpr size_t kAusgabeStuecke = 3;

  // n zeros through `sammle`.
  template <class Sammle>
  static void Nullen(Sammle& sammle, size_t n) {
    static constexpr int16_t kNullen[4096] = {};
    while (n > 0) {
      const size_t stueck = std::min(n, std::size(kNullen));
      sammle(std::span<const int16_t>(kNullen, stueck));
      n -= stueck;
    }
  }

  // n samples of silence skipped in the file; as zeros through `sammle`
  // where the file cannot skip (/dev/null, a pipe).
  template <class Sammle>
  void Ueberspringen(Sammle& sammle, size_t n) {
    if (sf_->seek(datei_, static_cast<sf_count_t>(n), SEEK_CUR) < 0) Nullen(sammle, n);
  }

  // n samples of silence (at least kLochEnde) after what is in the file:
  // skipped but for the last, which go through `sammle`.
  template <class Sammle>
  void Loch(Sammle& sammle, size_t n) {
    Ueberspringen(sammle, n - kLochEnde);
    Nullen(sammle, kLochEnde);
  }

  // The silence gathered, before anything else.
  void StilleEinreihen() {
    if (stille_ == 0) return;
    PufferEinreihen();
    Einreihen(Eintrag{{}, nullptr, std::exchange(stille_, 0), true});
  }

  // What the piece holds so far, before something that is not a piece: in
  // a vector of its size (mostly a short pause or the end of a sound), the
  // piece's buffer staying for the next.
  void PufferEinreihen() {
    if (puffer_.empty()) return;
    if (puffer_.size() * 4 >= kStueck) {
      Leeren();
      return;
    }
    Einreihen(Eintrag{std::vector<int16_t>(puffer_.begin(), puffer_.end()), nullptr, 0});
    puffer_.clear();
  }

  // How many of n samples still fit into the file; the first time some do
  // not, that is the file's fault to report.
  size_t Passt(size_t n) {
    if (n <= platz_) {
      platz_ -= n;
      return n;
    }
    const auto passt = static_cast<size_t>(platz_);
    platz_ = 0;
    std::unique_lock sperre(mutex_);
    if (fehler_.empty()) {
      fehler_ =
          "das WAV-Format endet bei 4 GiB (13 h 31 min Ton); der Ton danach steht nicht "
          "in der Datei";
    }
    return passt;
  }

  // The library loaded and the file opened through it, once; false when
  // either failed (the reason is in fehler_) or the file is complete.
  bool Bereit() {
    if (!versucht_) {
      versucht_ = true;
      const char* meldung = nullptr;
      sf_ = LadeSndFile(&meldung);
      SF_INFO info{};
      info.samplerate = Klangsenke::kRate;
      info.channels = 1;
      info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
      if (sf_) datei_ = sf_->open_fd(fd_, SFM_WRITE, &info, SF_TRUE);
      if (!datei_) {
        fehler_ = sf_ ? sf_->strerror(nullptr) : meldung;
        ::close(fd_);
      }
    }
    return datei_ != nullptr;
  }

  bool SchreibeRoh(const int16_t* proben, size_t n) {
    return sf_->write_short(datei_, proben, static_cast<sf_count_t>(n)) ==
           static_cast<sf_count_t>(n);
  }
  // On the caller's thread, with the writing thread not started.
  void Schreiben(const int16_t* proben, size_t n) {
    if (!Bereit()) return;
    if (!SchreibeRoh(proben, n) && fehler_.empty()) fehler_ = sf_->strerror(datei_);
  }

  // Hands the filled piece to the writing thread and goes on with an empty
  // one.
  void Leeren() {
    if (puffer_.empty()) return;
    Einreihen(Eintrag{std::move(puffer_), nullptr, 0});
    puffer_.clear();
    {
      const std::lock_guard sperre(mutex_);
      if (!leer_.empty()) {
        puffer_ = std::move(leer_.back());
        leer_.pop_back();
      }
    }
    puffer_.reserve(kStueck);
  }

  // Queues an entry for the writing thread, which starts with the first one.
  // While as many wait as may, the caller waits too, after telling the sound
  // still to come that it is due (else it might wait for the caller).
  void Einreihen(Eintrag eintrag) {
    if (!Bereit()) return;
    if (!schreiber_.joinable()) {
      // Here rather than on the writing thread, which then allocates nothing
      // and needs no memory pool of its own; and only now, as a word or a
      // line written at the close needs no thread and no second buffer.
      if (UnsereProzessoren() >= kProzessorenFuerAusgabe) {
        for (auto& stueck : stuecke_) {
          stueck.reserve(kStueck);
          leere_stuecke_.Geben(&stueck);
        }
        ausgabe_ = FadenDaneben([this] { Ausgeben(); });
      } else {
        stuecke_[0].reserve(kStueck);
      }
      schreiber_ = FadenDaneben([this] { Schreiber(); });
    }
    std::unique_lock sperre(mutex_);
    if (Wartend() >= kWartendHoechstens) {
      // Full: the caller waits until half of it is written, not just the
      // next entry, so that the two threads do not wake each other for
      // every word.
      voll_ = true;
      while (!frei_.wait_for(sperre, std::chrono::milliseconds(20), [this] { return !voll_; })) {
        // Still full after a while: the writing thread may be waiting for
        // sound still to come, which waits for us. It is due now. And a key
        // that stops speech is seen while the file is slow to take the
        // sound (a busy disk): the entry then goes in beyond the limit, and
        // the speech that stops queues nothing more.
        sperre.unlock();
        const bool halt = SprechenAbgebrochen();
        if (!halt) AllesFaellig();
        sperre.lock();
        if (halt) break;
      }
    }
    if (eintrag.spaeter) {
      if (offen_.size() >= 64) std::erase_if(offen_, [](const auto& l) { return l.expired(); });
      offen_.push_back(eintrag.spaeter);
    }
    summe_ += Gewicht(eintrag);
    wartend_.push_back(std::move(eintrag));
    anstehend_.store(true, std::memory_order_release);
    const bool wecken = schlaeft_;
    sperre.unlock();
    if (wecken) arbeit_.notify_one();
  }

  // Samples waiting for the writing thread, under mutex_: in pieces, and in
  // places for sound that is being made. Sound not begun yet (a word still
  // being recorded) is not counted: the thread may come to wait for it, and
  // the caller must not wait for the thread then. That is the newest sound,
  // so it is looked for from the end back to sound on its way; were older
  // sound not begun either, it would be counted, and the caller's wait
  // would make it due after a while.
  size_t Wartend() const {
    size_t n = summe_;
    for (auto e = wartend_.rbegin(); e != wartend_.rend(); ++e) {
      if (!e->spaeter) continue;
      if (e->spaeter->Unterwegs()) break;
      n -= e->anzahl;
    }
    return n;
  }
  static size_t Gewicht(const Eintrag& e) { return e.spaeter ? e.anzahl : e.proben.size(); }

  // Everything kept for later is due: the sink is about to wait for it.
  void AllesFaellig() {
    std::vector<std::weak_ptr<Nachlieferung>> offen;
    {
      const std::lock_guard sperre(mutex_);
      offen.swap(offen_);
    }
    for (auto& l : offen) {
      if (auto lieferung = l.lock()) lieferung->Faellig();
    }
  }

  // Gathers what waits into pieces, in timeline order, and writes them; or
  // hands them to the output thread, so that waiting for sound still being
  // made and copying it happen while the piece before is written.
  void Schreiber() {
    const bool weiter = ausgabe_.joinable();
    std::vector<int16_t>* sammlung = weiter ? leere_stuecke_.Nehmen() : &stuecke_[0];
    auto hinaus = [&] {
      if (sammlung->empty()) return;
      if (!weiter) {
        Hinaus(*sammlung);
        sammlung->clear();
        return;
      }
      zu_schreiben_.Geben(Auftrag{.stueck = sammlung});
      sammlung = leere_stuecke_.Nehmen();
    };
    auto sammle = [&](std::span<const int16_t> proben) {
      while (!proben.empty()) {
        const size_t stueck = std::min(proben.size(), kStueck - sammlung->size());
        sammlung->insert(sammlung->end(), proben.begin(),
                         proben.begin() + static_cast<ptrdiff_t>(stueck));
        proben = proben.subspan(stueck);
        if (sammlung->size() == kStueck) hinaus();
      }
    };
    std::unique_lock sperre(mutex_);
    for (;;) {
      if (wartend_.empty() && !ende_) {
        sperre.unlock();
        KurzWarten([this] { return anstehend_.load(std::memory_order_acquire); });
        sperre.lock();
      }
      if (wartend_.empty() && !ende_) {
        schlaeft_ = true;
        arbeit_.wait(sperre, [this] { return !wartend_.empty() || ende_; });
        schlaeft_ = false;
      }
      if (wartend_.empty()) break;
      Eintrag e = std::move(wartend_.front());
      wartend_.pop_front();
      summe_ -= Gewicht(e);
      anstehend_.store(!wartend_.empty(), std::memory_order_relaxed);
      const bool frei = voll_ && Wartend() <= kWartendHoechstens / 2;
      if (frei) voll_ = false;
      sperre.unlock();
      if (frei) frei_.notify_one();
      if (e.stille) {
        // Written so far, then skipped but for the last kLochEnde.
        hinaus();
        if (weiter) {
          zu_schreiben_.Geben(Auftrag{.loch = e.anzahl - kLochEnde});
        } else {
          Ueberspringen(e.anzahl - kLochEnde);
        }
        Nullen(sammle, kLochEnde);
      } else if (e.spaeter) {
        const auto proben = e.spaeter->Proben();
        // Fewer than were promised would be a fault of the maker's: the
        // place is then filled up with silence, the timeline keeps its length.
        const size_t da = std::min(proben.size(), e.anzahl);
        sammle(proben.first(da));
        if (da < e.anzahl) Nullen(sammle, e.anzahl - da);
        e.spaeter.reset();
      } else {
        sammle(e.proben);
      }
      sperre.lock();
      if (e.proben.capacity() >= kStueck && leer_.size() < 4) {
        e.proben.clear();
        leer_.push_back(std::move(e.proben));
      }
    }
    sperre.unlock();
    hinaus();
    if (weiter) zu_schreiben_.Geben(Auftrag{.ende = true});
  }

  // The output thread: writes the pieces and skips the holes, in order,
  // until the end.
  void Ausgeben() {
    for (;;) {
      const Auftrag a = zu_schreiben_.Nehmen();
      if (a.ende) return;
      if (a.stueck) {
        Hinaus(*a.stueck);
        a.stueck->clear();
        leere_stuecke_.Geben(a.stueck);
      } else {
        Ueberspringen(a.loch);
      }
    }
  }

  // On the thread that writes, once that has begun. After the first failure
  // nothing more is written.
  void Hinaus(std::span<const int16_t> proben) {
    if (gut_ && !SchreibeRoh(proben.data(), proben.size())) {
      gut_ = false;
      const std::lock_guard sperre(mutex_);
      if (fehler_.empty()) fehler_ = sf_->strerror(datei_);
    }
  }
  void Ueberspringen(size_t n) {
    auto hinaus = [this](std::span<const int16_t> proben) { Hinaus(proben); };
    Ueberspringen(hinaus, n);
  }

  int fd_;
  uint64_t platz_;  // samples the file still takes
  bool versucht_ = false;
  bool abgeschlossen_ = false;
  const SndFile* sf_ = nullptr;
  SNDFILE* datei_ = nullptr;
  std::vector<int16_t> puffer_;  // filling, on the caller's thread
  size_t stille_ = 0;            // silence after it, not queued yet
  // Under mutex_: what waits for the writing thread, whether that thread
  // sleeps or the caller waits, written pieces to fill again, and the places
  // kept for sound that has not been told it is due.
  std::deque<Eintrag> wartend_;
  size_t summe_ = 0;  // the samples of all that waits, begun or not
  bool schlaeft_ = false;
  bool voll_ = false;                   // the caller waits for room
  std::atomic<bool> anstehend_{false};  // wartend_ is not empty; read without the lock
  std::vector<std::vector<int16_t>> leer_;
  std::vector<std::weak_ptr<Nachlieferung>> offen_;
  std::mutex mutex_;
  std::condition_variable arbeit_, frei_;
  bool ende_ = false;
  std::string fehler_;  // the first write that failed; under mutex_ while the thread runs
  std::thread schreiber_;
  bool gut_ = true;  // on the thread that writes
  std::array<std::vector<int16_t>, kAusgabeStuecke> stuecke_;
  Uebergabe<std::vector<int16_t>*, kAusgabeStuecke> leere_stuecke_;
  // Pieces hold holes apart, so at most one more of those than of pieces.
  Uebergabe<Auftrag, 2 * kAusgabeStuecke + 2> zu_schreiben_;
  std::thread ausgabe_;
};

// The stream: a plain 44-byte header, then little-endian samples written
// through as they come, on the caller's thread (a player reads at the pace
// of the sound, far behind the making of it).
class WavStrom : public Klangsenke {
 public:
  static constexpr size_t kStueck = 4096;  // samples; under a tenth of a second
  static constexpr uint32_t kUnbekannt = 0xFFFFFFFF;

  explicit WavStrom(int fd) : fd_(fd) {
    struct stat st {};
    const int flags = ::fcntl(fd_, F_GETFL);
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && !(flags & O_APPEND)) {
      anfang_ = ::lseek(fd_, 0, SEEK_CUR);
    }
    bytes_.reserve(kStueck * 2);
  }
  ~WavStrom() override { Abschliessen(nullptr); }
  WavStrom(const WavStrom&) = delete;
  WavStrom& operator=(const WavStrom&) = delete;

  bool Kopf() {
    Kopfzeilen(kUnbekannt, kUnbekannt);
    return Leeren();
  }

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    for (const int16_t p : proben) {
      const auto u = static_cast<uint16_t>(p);
      bytes_.push_back(static_cast<char>(u & 0xFF));
      bytes_.push_back(static_cast<char>(u >> 8));
    }
    if (bytes_.size() >= kStueck * 2) Leeren();
  }
  void Abwarten() override { Leeren(); }

  bool Abschliessen(std::string* fehler) override {
    if (!fertig_) {
      fertig_ = true;
      Leeren();
      // A file, unlike a pipe, can have its sizes put right at the end.
      const uint64_t daten = geschrieben_ * 2;
      if (fehler_.empty() && anfang_ >= 0 && daten <= kUnbekannt - 36) {
        bytes_.clear();
        Kopfzeilen(static_cast<uint32_t>(36 + daten), static_cast<uint32_t>(daten));
        if (::pwrite(fd_, bytes_.data(), bytes_.size(), anfang_) !=
            static_cast<ssize_t>(bytes_.size())) {
          fehler_ = std::strerror(errno);
        }
        bytes_.clear();
      }
    }
    if (fehler && !fehler_.empty()) *fehler = fehler_;
    return fehler_.empty();
  }

 private:
  void Zahl(uint32_t wert, int bytes) {
    for (int i = 0; i < bytes; ++i) bytes_.push_back(static_cast<char>(wert >> (8 * i) & 0xFF));
  }
  void Kopfzeilen(uint32_t riff, uint32_t daten) {
    bytes_.append("RIFF");
    Zahl(riff, 4);
    bytes_.append("WAVEfmt ");
    Zahl(16, 4);                     // size of the format chunk
    Zahl(1, 2);                      // PCM
    Zahl(1, 2);                      // mono
    Zahl(Klangsenke::kRate, 4);      // samples per second
    Zahl(Klangsenke::kRate * 2, 4);  // bytes per second
    Zahl(2, 2);                      // bytes per sample
    Zahl(16, 2);                     // bits per sample
    bytes_.append("data");
    Zahl(daten, 4);
  }

  // Writes what has been gathered. After the first failure nothing more is
  // written; a reader that has gone ends the program.
  bool Leeren() {
    size_t da = 0;
    while (fehler_.empty() && da < bytes_.size()) {
      const ssize_t n = ::write(fd_, bytes_.data() + da, bytes_.size() - da);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EPIPE) {
        fehler_ = std::strerror(EPIPE);
        fertig_ = true;  // nothing more to do when the sink goes at exit
        std::exit(1);
      }
      if (n <= 0) {
        fehler_ = std::strerror(n < 0 ? errno : EIO);
        break;
      }
      da += static_cast<size_t>(n);
    }
    bytes_.clear();
    return fehler_.empty();
  }

  int fd_;
  off_t anfang_ = -1;  // where the header stands in a file that can be rewritten
  std::string bytes_;
  std::string fehler_;
  bool fertig_ = false;
};

}  // namespace

bool OeffneWavStrom(int fd, std::string* fehler) {
  auto strom = std::make_unique<WavStrom>(fd);
  if (!strom->Kopf()) {
    strom->Abschliessen(fehler);
    return false;
  }
  SetzeSenke(std::move(strom));
  return true;
}

bool OeffneWav(const std::string& pfad, std::string* fehler, uint64_t hoechstens) {
  // Opened here so that it is closed on exec: a program started from the
  // full screen must not hold the file.
  const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (fehler) *fehler = std::strerror(errno);
    return false;
  }
  SetzeSenke(std::make_unique<WavSenke>(fd, hoechstens));
  return true;
}

}  // namespace audio

// The WAV sink: the timeline written to a file through libsndfile, in large
// pieces (a spoken text is mostly short stretches and pauses). A thread of
// its own writes a full piece while the next one fills, so that rendering a
// long text costs the time of making the sound or of writing it, whichever is
// longer, rather than both.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/audio/senke.h"
#include "platform/audio/sndfile_laden.h"

namespace audio {
namespace {

class WavSenke : public Klangsenke {
 public:
  static constexpr size_t kStueck = 1 << 17;

  // The library is loaded on a thread of its own while the caller sets up and
  // renders; the file gets its header when the first piece is written.
  explicit WavSenke(int fd) : fd_(fd) {
    puffer_.reserve(kStueck);
    lader_ = std::thread([] { LadeSndFile(); });
  }
  ~WavSenke() override { Abschliessen(nullptr); }
  bool Abschliessen(std::string* fehler) override {
    if (Bereit()) {
      if (schreiber_.joinable()) {
        Leeren();
        {
          std::unique_lock sperre(mutex_);
          frei_.wait(sperre, [this] { return !voll_; });
          ende_ = true;
        }
        arbeit_.notify_one();
        schreiber_.join();
      } else if (!puffer_.empty()) {
        // Less than a piece in all (a word, a line): no thread was needed.
        Schreiben(puffer_.data(), puffer_.size());
      }
      if (sf_->close(datei_) != 0 && fehler_.empty()) fehler_ = "the file could not be completed";
      datei_ = nullptr;
    }
    if (fehler && !fehler_.empty()) *fehler = fehler_;
    return fehler_.empty();
  }
  WavSenke(const WavSenke&) = delete;
  WavSenke& operator=(const WavSenke&) = delete;

  void Schreibe(std::span<const int16_t> proben) override {
    geschrieben_ += proben.size();
    if (puffer_.size() + proben.size() > kStueck) Leeren();
    if (proben.size() >= kStueck) {
      // Too large for a piece: written here, after the pieces before it.
      std::unique_lock sperre(mutex_);
      frei_.wait(sperre, [this] { return !voll_; });
      Schreiben(proben.data(), proben.size());
      return;
    }
    puffer_.insert(puffer_.end(), proben.begin(), proben.end());
  }

  void Stille(size_t n) override {
    geschrieben_ += n;
    while (n > 0) {
      if (puffer_.size() == kStueck) Leeren();
      const size_t stueck = std::min(n, kStueck - puffer_.size());
      puffer_.resize(puffer_.size() + stueck, 0);
      n -= stueck;
    }
  }

 private:
  // The library loaded and the file opened through it, once; false when
  // either failed (the reason is in fehler_) or the file is complete.
  bool Bereit() {
    if (!versucht_) {
      versucht_ = true;
      lader_.join();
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
  // On the caller's thread, with the writing thread idle.
  void Schreiben(const int16_t* proben, size_t n) {
    if (!Bereit()) return;
    if (!SchreibeRoh(proben, n) && fehler_.empty()) fehler_ = sf_->strerror(datei_);
  }

  // Hands the filled piece to the writing thread once it has written the
  // last one, and goes on with an empty one. The thread starts with the
  // first piece.
  void Leeren() {
    if (puffer_.empty()) return;
    if (!Bereit()) {
      puffer_.clear();
      return;
    }
    if (!schreiber_.joinable()) {
      unterwegs_.reserve(kStueck);
      schreiber_ = std::thread([this] { Schreiber(); });
    }
    {
      std::unique_lock sperre(mutex_);
      frei_.wait(sperre, [this] { return !voll_; });
      puffer_.swap(unterwegs_);
      voll_ = true;
    }
    arbeit_.notify_one();
    puffer_.clear();
  }

  void Schreiber() {
    std::unique_lock sperre(mutex_);
    for (;;) {
      arbeit_.wait(sperre, [this] { return voll_ || ende_; });
      if (!voll_) return;
      sperre.unlock();
      const bool gut = SchreibeRoh(unterwegs_.data(), unterwegs_.size());
      sperre.lock();
      if (!gut && fehler_.empty()) fehler_ = sf_->strerror(datei_);
      voll_ = false;
      frei_.notify_one();
    }
  }

  int fd_;
  std::thread lader_;
  bool versucht_ = false;
  const SndFile* sf_ = nullptr;
  SNDFILE* datei_ = nullptr;
  std::vector<int16_t> puffer_;     // filling, on the caller's thread
  std::vector<int16_t> unterwegs_;  // being written while voll_
  std::mutex mutex_;
  std::condition_variable arbeit_, frei_;
  bool voll_ = false;
  bool ende_ = false;
  std::string fehler_;  // the first write that failed; under mutex_ while the thread runs
  std::thread schreiber_;
};

}  // namespace

bool OeffneWav(const std::string& pfad, std::string* fehler) {
  // Opened here so that it is closed on exec: a program started from the
  // full screen must not hold the file.
  const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (fehler) *fehler = std::strerror(errno);
    return false;
  }
  SetzeSenke(std::make_unique<WavSenke>(fd));
  return true;
}

}  // namespace audio

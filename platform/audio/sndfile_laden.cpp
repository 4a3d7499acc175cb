#include "platform/audio/sndfile_laden.h"

#include <dlfcn.h>

namespace audio {
namespace {

template <typename F>
bool Hole(void* bibliothek, const char* name, F* f) {
  *f = reinterpret_cast<F>(dlsym(bibliothek, name));
  return *f != nullptr;
}

}  // namespace

const SndFile* LadeSndFile(const char** meldung) {
  static const SndFile* sf = []() -> const SndFile* {
    // Bound lazily: a WAV file calls a few dozen of the hundreds of functions
    // libsndfile and its codecs import, and binding them all first is a
    // tenth of the load. (The codecs built to be bound at once still are.)
    void* b = dlopen("libsndfile.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!b) return nullptr;
    static SndFile s;
    const bool alle = Hole(b, "sf_open_fd", &s.open_fd) &&
                      Hole(b, "sf_write_short", &s.write_short) && Hole(b, "sf_seek", &s.seek) &&
                      Hole(b, "sf_close", &s.close) && Hole(b, "sf_strerror", &s.strerror);
    return alle ? &s : nullptr;
  }();
  if (!sf && meldung)
    *meldung = "die Bibliothek für WAV-Dateien (libsndfile.so.1) ließ sich nicht laden";
  return sf;
}

}  // namespace audio

// libsndfile, loaded when the first WAV file is opened rather than when the
// program starts: with its codecs (FLAC, Vorbis, Opus, MPEG) it is eight
// libraries, which a call that prints phonemes, speaks to the sound device or
// opens the full screen would map and bind for nothing.
#pragma once

#include <sndfile.h>

namespace audio {

// The libsndfile calls the WAV sink makes.
struct SndFile {
  decltype(&::sf_open_fd) open_fd;
  decltype(&::sf_write_short) write_short;
  decltype(&::sf_seek) seek;
  decltype(&::sf_close) close;
  decltype(&::sf_strerror) strerror;
};

// The library, loaded once and kept for the run; nullptr when it cannot be
// loaded (the reason is then in *meldung).
const SndFile* LadeSndFile(const char** meldung = nullptr);

}  // namespace audio

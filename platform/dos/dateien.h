// Files by name, as every part of the program opens and saves them.
//
// Opening never waits on a file: a FIFO, a device, a socket or a directory
// in place of a file is refused with a reason, and every descriptor is
// closed on exec. Saving is one mechanism for every writer: the complete new
// file is written under a name of its own beside the old one (created
// exclusively, never through a link, readable by the user alone until it is
// done), given the old file's mode, owner and group, flushed, and renamed
// over the old one. A file the user may not write is not replaced. A file
// whose other names (hard links) would lose the new text, whose owner or
// group could not be kept, or whose folder the user may not write is written
// in place instead, once the new text is safely on disk beside it or in the
// temporary folder; that copy is kept when the write in place fails.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// --- Reading ------------------------------------------------------------
// The reason given for a name that is there but is no regular file.
inline constexpr const char* kKeineNormaleDatei = "Not a regular file";

// Opens a regular file for reading: a descriptor (closed on exec), or -1
// with errno and *grund set (the system's reason, or kKeineNormaleDatei).
int OeffneZumLesen(const std::string& pfad, std::string* grund = nullptr);
// The same as a stdio stream ("rb"), or nullptr.
std::FILE* DateiZumLesen(const std::string& pfad, std::string* grund = nullptr);
// Reads a whole regular file. False (and *grund set) when it cannot be
// opened or read.
bool LiesDatei(const std::string& pfad, std::string* inhalt, std::string* grund = nullptr);
// True when the name is not empty and names a regular file that can be
// opened for reading.
bool DateiLesbar(const std::string& pfad);
// True when the name is there (through links) but is no regular file.
bool KeineNormaleDatei(const std::string& pfad);
// True when both names lead to the same file; a name that is not there is
// the same only as the same name.
bool GleicheDatei(const std::string& a, const std::string& b);

// --- Saving -------------------------------------------------------------
// Writes a whole file as described above. False (with the reason) on any
// failure; the old file is then whole.
bool SchreibeDateiAtomar(const std::string& pfad, std::string_view inhalt,
                         std::string* grund = nullptr);
// The two halves of SchreibeDateiAtomar, for updates of several files that
// must land together: the complete new file beside the old one (its name in
// *neu), then, maybe in another process after a crash, its move into the old
// one's place. ErsetzeDurchNeue takes only a regular file of the user's own
// that IstNeueDateiVon(pfad, neu) accepts; when it fails the new file stays.
bool SchreibeDateiNeben(const std::string& pfad, std::string_view inhalt, std::string* neu,
                        std::string* grund = nullptr);
bool ErsetzeDurchNeue(const std::string& pfad, const std::string& neu,
                      std::string* grund = nullptr);
// Whether neu is a name SchreibeDateiNeben gives a new file of pfad in the
// same folder (pfad + ".XXXXXX.neu~", or pfad + ".neu~" of earlier versions).
bool IstNeueDateiVon(const std::string& pfad, const std::string& neu);

// --- A file of the program's own for one task ----------------------------
// A name that no file of the user's can be: the file in a new folder below
// $TMPDIR (else /tmp) that only the user may enter. The folder goes with all
// it holds when the object goes.
class Zwischendatei {
 public:
  explicit Zwischendatei(std::string_view name);
  ~Zwischendatei();
  Zwischendatei(const Zwischendatei&) = delete;
  Zwischendatei& operator=(const Zwischendatei&) = delete;
  // The file's path; empty when no folder could be made (Grund says why).
  const std::string& Pfad() const { return pfad_; }
  const std::string& Grund() const { return grund_; }

 private:
  std::string ordner_, pfad_, grund_;
};

// Fault injection for tests: the next n saves fail as if the disk were full
// (0 turns it off); saves of the named files (as the caller names them)
// fail so until the list is emptied.
void SchreibfehlerAb(int n);
void SchreibfehlerBei(std::vector<std::string> namen);
// For tests: runs once a new file is complete and before it takes the old
// one's place, with the name the caller gave (nullptr: none).
void VorDemErsetzen(std::function<void(const std::string& pfad)> haken);

}  // namespace dos

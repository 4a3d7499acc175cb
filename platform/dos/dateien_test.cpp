#include "platform/dos/dateien.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/testing/kindprozess.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own (others may enter it), and a second one
// standing for everything outside it.
class DateienTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    basis_ = fs::temp_directory_path() /
             ("talvorex_dateien_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(basis_);
    fs::create_directories(basis_ / "hier");
    fs::create_directories(basis_ / "draussen");
    for (const auto& o : {basis_, basis_ / "hier", basis_ / "draussen"}) {
      fs::permissions(o, fs::perms::all);
    }
  }
  void TearDown() override {
    dos::SchreibfehlerAb(0);
    dos::SchreibfehlerBei({});
    dos::VorDemErsetzen(nullptr);
    if (eingehaengt_) ::umount2(Hier().c_str(), MNT_DETACH);
    fs::remove_all(basis_);
  }

  std::string Hier(const std::string& name = "") const {
    return name.empty() ? (basis_ / "hier").string() : (basis_ / "hier" / name).string();
  }
  std::string Draussen(const std::string& name) const {
    return (basis_ / "draussen" / name).string();
  }
  static void Schreibe(const std::string& pfad, const std::string& inhalt) {
    std::ofstream(pfad, std::ios::binary) << inhalt;
  }
  static std::string Lies(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    if (!f) return "<fehlt>";
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  static struct stat Stat(const std::string& pfad) {
    struct stat st {};
    ::lstat(pfad.c_str(), &st);
    return st;
  }
  // Names in the folder besides the ones given: a new file left behind.
  std::vector<std::string> Reste(const std::vector<std::string>& erwartet) const {
    std::vector<std::string> reste;
    for (const auto& e : fs::directory_iterator(Hier())) {
      const std::string n = e.path().filename().string();
      if (std::find(erwartet.begin(), erwartet.end(), n) == erwartet.end()) reste.push_back(n);
    }
    return reste;
  }
  bool Einhaengen(uint64_t bytes) {
    const std::string optionen = "size=" + std::to_string(bytes) + ",mode=0777";
    eingehaengt_ = ::mount("tmpfs", Hier().c_str(), "tmpfs", 0, optionen.c_str()) == 0;
    return eingehaengt_;
  }

  fs::path basis_;
  bool eingehaengt_ = false;
};

// --- Opening --------------------------------------------------------------------

// A FIFO would stop the program in open() until a writer came, a device
// could give bytes for ever: neither is opened as a file, and nothing waits.
TEST_F(DateienTest, OnlyRegularFilesAreOpened) {
  Schreibe(Hier("text.txt"), "Text");
  ASSERT_EQ(::mkfifo(Hier("rohr").c_str(), 0600), 0);
  fs::create_symlink("rohr", Hier("link-auf-rohr"));
  fs::create_symlink("text.txt", Hier("link-auf-text"));
  struct Fall {
    std::string pfad;
    const char* grund;  // nullptr: opened
  };
  const Fall faelle[] = {
      {Hier("text.txt"), nullptr},
      {Hier("link-auf-text"), nullptr},
      {Hier("rohr"), dos::kKeineNormaleDatei},
      {Hier("link-auf-rohr"), dos::kKeineNormaleDatei},
      {"/dev/zero", dos::kKeineNormaleDatei},
      {Hier(), "Is a directory"},
      {Hier("fehlt"), "No such file or directory"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.pfad);
    std::string grund, inhalt;
    const int fd = dos::OeffneZumLesen(f.pfad, &grund);
    EXPECT_EQ(fd >= 0, f.grund == nullptr);
    if (fd >= 0) {
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "a program started would hold it";
      EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
      ::close(fd);
    } else {
      EXPECT_EQ(grund, f.grund);
    }
    EXPECT_EQ(dos::LiesDatei(f.pfad, &inhalt, &grund), f.grund == nullptr);
    if (!f.grund) {
      EXPECT_EQ(inhalt, "Text");
    }
    EXPECT_EQ(dos::DateiLesbar(f.pfad), f.grund == nullptr);
    EXPECT_EQ(dos::KeineNormaleDatei(f.pfad), f.grund != nullptr && f.pfad != Hier("fehlt"));
    std::FILE* datei = dos::DateiZumLesen(f.pfad);
    EXPECT_EQ(datei != nullptr, f.grund == nullptr);
    if (datei) std::fclose(datei);
  }
}

TEST_F(DateienTest, SameFileUnderOtherNames) {
  Schreibe(Hier("a.txt"), "a");
  fs::create_hard_link(Hier("a.txt"), Hier("hart.txt"));
  fs::create_symlink("a.txt", Hier("weich.txt"));
  Schreibe(Hier("b.txt"), "a");
  EXPECT_TRUE(dos::GleicheDatei(Hier("a.txt"), Hier("hart.txt")));
  EXPECT_TRUE(dos::GleicheDatei(Hier("a.txt"), Hier("weich.txt")));
  EXPECT_TRUE(dos::GleicheDatei(Hier("a.txt"), Hier() + "/./a.txt"));
  EXPECT_FALSE(dos::GleicheDatei(Hier("a.txt"), Hier("b.txt")));
  EXPECT_TRUE(dos::GleicheDatei(Hier("neu.txt"), Hier() + "/../hier/neu.txt"));
  EXPECT_FALSE(dos::GleicheDatei(Hier("neu.txt"), Hier("neu2.txt")));
  EXPECT_FALSE(dos::GleicheDatei("", ""));
}

// --- Saving ---------------------------------------------------------------------

TEST_F(DateienTest, FailureLeavesTheOldFileWhole) {
  const std::string pfad = Hier("a.txt");
  ASSERT_TRUE(dos::SchreibeDateiAtomar(pfad, "alt"));
  dos::SchreibfehlerAb(1);
  std::string grund;
  EXPECT_FALSE(dos::SchreibeDateiAtomar(pfad, "neu", &grund));
  EXPECT_FALSE(grund.empty());
  EXPECT_EQ(Lies(pfad), "alt");
  EXPECT_TRUE(dos::SchreibeDateiAtomar(pfad, "neu"));
  EXPECT_EQ(Lies(pfad), "neu");
  EXPECT_TRUE(Reste({"a.txt"}).empty());
}

// The new file has the old one's mode before it takes its place; a file
// that was not there gets the mode any new file of the user's gets.
TEST_F(DateienTest, ModeOfTheOldFileOrOfANewOne) {
  const mode_t umask_jetzt = ::umask(027);
  Schreibe(Hier("privat"), "alt");
  fs::permissions(Hier("privat"), fs::perms::owner_read | fs::perms::owner_write);
  Schreibe(Hier("offen"), "alt");
  ::chmod(Hier("offen").c_str(), 0664);
  struct Fall {
    const char* name;
    mode_t modus;
  };
  const Fall faelle[] = {{"privat", 0600}, {"offen", 0664}, {"neu", 0640}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    mode_t unterwegs = 0;
    dos::VorDemErsetzen([&](const std::string&) {
      for (const auto& e : fs::directory_iterator(Hier())) {
        if (e.path().string().ends_with(".neu~")) unterwegs = Stat(e.path().string()).st_mode;
      }
    });
    ASSERT_TRUE(dos::SchreibeDateiAtomar(Hier(f.name), "neu"));
    EXPECT_EQ(unterwegs & 07777, f.modus) << "the new file before it takes the old one's place";
    EXPECT_EQ(Stat(Hier(f.name)).st_mode & 07777, f.modus);
    EXPECT_EQ(Lies(Hier(f.name)), "neu");
  }
  ::umask(umask_jetzt);
}

TEST_F(DateienTest, NoRegularFileInPlaceIsNotReplaced) {
  ASSERT_EQ(::mkfifo(Hier("rohr").c_str(), 0600), 0);
  fs::create_directory(Hier("ordner"));
  for (const char* name : {"rohr", "ordner"}) {
    SCOPED_TRACE(name);
    std::string grund;
    EXPECT_FALSE(dos::SchreibeDateiAtomar(Hier(name), "neu", &grund));
    EXPECT_FALSE(grund.empty());
  }
  EXPECT_TRUE(fs::is_fifo(Hier("rohr")));
  EXPECT_TRUE(fs::is_directory(Hier("ordner")));
  EXPECT_TRUE(Reste({"rohr", "ordner"}).empty());
}

// Links planted at the names a save uses, the way another user of a shared
// folder could: at the fixed new name earlier versions used, at the old
// name (also dangling, for a file not yet there), each leading to a private
// file outside. No file outside is touched; only links of the user's own
// (or root's) are followed.
TEST_F(DateienTest, PlantedLinksTouchNothingOutside) {
  const std::string geheim = Draussen("geheim");
  const auto pruefe_draussen = [&] {
    EXPECT_EQ(Lies(geheim), "geheim");
    EXPECT_EQ(Stat(geheim).st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(Draussen("neu")));
  };
  struct Fall {
    const char* name;
    const char* link;  // the planted link's name in the folder
    std::string ziel;  // where it leads
    bool fremd;        // owned by another user
    bool gespeichert;  // the save succeeds
  };
  const Fall faelle[] = {
      {"at the fixed new name", "LX.PDF.neu~", geheim, false, true},
      {"at the old name, another user's", "LX.PDF", geheim, true, false},
      {"at the old name, dangling, another user's", "LX.PDF", Draussen("neu"), true, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.fremd && ::geteuid() != 0) {
      std::printf("SKIP %s: a link of another user needs root to make\n", f.name);
      continue;
    }
    Schreibe(geheim, "geheim");
    ::chmod(geheim.c_str(), 0600);
    fs::remove(Hier("LX.PDF"));
    fs::remove(Hier("LX.PDF.neu~"));
    if (std::string(f.link) != "LX.PDF") Schreibe(Hier("LX.PDF"), "alt");
    fs::create_symlink(f.ziel, Hier(f.link));
    if (f.fremd) {
      ASSERT_EQ(
          ::lchown(Hier(f.link).c_str(), pruefung::kAndererBenutzer, pruefung::kAndererBenutzer),
          0);
    }
    std::string grund;
    EXPECT_EQ(dos::SchreibeDateiAtomar(Hier("LX.PDF"), "Eintraege", &grund), f.gespeichert)
        << grund;
    pruefe_draussen();
    EXPECT_TRUE(fs::is_symlink(Hier(f.link)));
    if (f.gespeichert) {
      EXPECT_EQ(Lies(Hier("LX.PDF")), "Eintraege");
      EXPECT_FALSE(fs::is_symlink(Hier("LX.PDF")));
    } else {
      EXPECT_EQ(grund, "Symbolic link of another user, not followed");
    }
    // The two halves of an update of several files, too.
    std::string neu;
    if (f.gespeichert) {
      ASSERT_TRUE(dos::SchreibeDateiNeben(Hier("LX.PDF"), "zwei", &neu));
      EXPECT_TRUE(dos::ErsetzeDurchNeue(Hier("LX.PDF"), neu));
      EXPECT_EQ(Lies(Hier("LX.PDF")), "zwei");
    } else {
      EXPECT_FALSE(dos::SchreibeDateiNeben(Hier("LX.PDF"), "zwei", &neu));
    }
    pruefe_draussen();
    EXPECT_TRUE(Reste({"LX.PDF", f.link}).empty());
  }
  // A link in place of the new file is not taken either.
  fs::remove(Hier("LX.PDF"));
  Schreibe(Hier("LX.PDF"), "alt");
  fs::create_symlink(geheim, Hier("LX.PDF.Abc123.neu~"));
  EXPECT_FALSE(dos::ErsetzeDurchNeue(Hier("LX.PDF"), Hier("LX.PDF.Abc123.neu~")));
  EXPECT_EQ(Lies(Hier("LX.PDF")), "alt");
  pruefe_draussen();
}

// Through a link of the user's own the file it names is saved, the link stays.
TEST_F(DateienTest, OwnLinkIsWrittenThrough) {
  const std::string echt = Draussen("echt.txt");
  Schreibe(echt, "alt");
  ::chmod(echt.c_str(), 0640);
  fs::create_symlink(echt, Hier("link.txt"));
  ASSERT_TRUE(dos::SchreibeDateiAtomar(Hier("link.txt"), "neu"));
  EXPECT_TRUE(fs::is_symlink(Hier("link.txt")));
  EXPECT_EQ(Lies(echt), "neu");
  EXPECT_EQ(Stat(echt).st_mode & 07777, 0640u);
}

// A file the user may not write is not replaced, though the folder would
// let it be renamed over.
TEST_F(DateienTest, WriteProtectedFileIsRefused) {
  const std::string pfad = Hier("nur-lesen.txt");
  Schreibe(pfad, "alt");
  ::chmod(pfad.c_str(), 0444);
  const auto speichern = [&] {
    std::string grund;
    if (dos::SchreibeDateiAtomar(pfad, "neu", &grund)) return std::string("saved over it");
    std::string neu;
    if (dos::SchreibeDateiNeben(pfad, "neu", &neu)) return std::string("new file made");
    return grund == "Permission denied" ? std::string() : "reason: " + grund;
  };
  if (::geteuid() == 0) {
    // Root may write it; the file must be another user's and so must the save.
    ASSERT_EQ(::chown(pfad.c_str(), pruefung::kAndererBenutzer, pruefung::kAndererBenutzer), 0);
    const auto ergebnis = pruefung::AlsAndererBenutzer(speichern);
    if (!ergebnis) GTEST_SKIP() << "no other user to save as";
    EXPECT_EQ(*ergebnis, "");
  } else {
    EXPECT_EQ(speichern(), "");
  }
  EXPECT_EQ(Lies(pfad), "alt");
  EXPECT_TRUE(Reste({"nur-lesen.txt"}).empty());
}

// Root saving another user's file leaves it theirs.
TEST_F(DateienTest, OwnerAndGroupStay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save a file of another user's";
  const std::string pfad = Hier("fremd.txt");
  Schreibe(pfad, "alt");
  ASSERT_EQ(::chown(pfad.c_str(), pruefung::kAndererBenutzer, pruefung::kAndererBenutzer), 0);
  ::chmod(pfad.c_str(), 0640);
  ASSERT_TRUE(dos::SchreibeDateiAtomar(pfad, "neu"));
  const struct stat st = Stat(pfad);
  EXPECT_EQ(st.st_uid, pruefung::kAndererBenutzer);
  EXPECT_EQ(st.st_gid, pruefung::kAndererBenutzer);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Lies(pfad), "neu");
}

// Written in place, once the new text is safely on disk elsewhere: a file
// with a second name (both names see the new text), a file whose owner a
// rename could not keep, a file in a folder the user may not write. The file
// stays the same file; no new file is left anywhere.
TEST_F(DateienTest, WrittenInPlaceWhereARenameWouldLoseSomething) {
  const std::string tmp = (basis_ / "tmp").string();
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  struct Fall {
    const char* name;
    bool anderer;  // saved by another user (root only)
    std::function<void(const std::string&)> vorbereiten;
    std::vector<std::string> im_ordner;
  };
  const Fall faelle[] = {
      {"a second hard link",
       false,
       [&](const std::string& p) { fs::create_hard_link(p, Hier("zweiter-name")); },
       {"datei", "zweiter-name"}},
      {"root's file, written by another user",
       true,
       [](const std::string& p) { ::chmod(p.c_str(), 0666); },
       {"datei"}},
      {"a folder the user may not write",
       true,
       [&](const std::string& p) {
         ::chmod(p.c_str(), 0666);
         ::chmod(Hier().c_str(), 0755);
       },
       {"datei"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::permissions(Hier(), fs::perms::all);
    for (const auto& e : fs::directory_iterator(Hier())) fs::remove(e.path());
    const std::string pfad = Hier("datei");
    Schreibe(pfad, "der alte, etwas laengere Text");
    f.vorbereiten(pfad);
    const struct stat vorher = Stat(pfad);
    const auto speichern = [&] {
      std::string grund;
      return dos::SchreibeDateiAtomar(pfad, "neu", &grund) ? std::string() : grund;
    };
    if (f.anderer) {
      const auto ergebnis = pruefung::AlsAndererBenutzer(speichern);
      if (!ergebnis) {
        std::printf("SKIP %s: no other user to save as\n", f.name);
        continue;
      }
      EXPECT_EQ(*ergebnis, "");
    } else {
      EXPECT_EQ(speichern(), "");
    }
    const struct stat nachher = Stat(pfad);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(nachher.st_uid, vorher.st_uid);
    EXPECT_EQ(nachher.st_mode, vorher.st_mode);
    for (const auto& n : f.im_ordner) EXPECT_EQ(Lies(Hier(n)), "neu") << n;
    EXPECT_TRUE(Reste(f.im_ordner).empty());
    EXPECT_TRUE(fs::is_empty(tmp));
  }
  ::unsetenv("TMPDIR");
}

// Where the disk cannot take the new text a second time, the write in place
// fails before it changes a byte: both names keep the old text.
TEST_F(DateienTest, InPlaceWriteThatDoesNotFitChangesNothing) {
  if (!Einhaengen(1 << 20)) GTEST_SKIP() << "this machine does not allow mounting a small tmpfs";
  const std::string pfad = Hier("datei");
  Schreibe(pfad, "alt");
  fs::create_hard_link(pfad, Hier("zweiter-name"));
  std::string grund;
  EXPECT_FALSE(dos::SchreibeDateiAtomar(pfad, std::string(600 * 1024, 'x'), &grund));
  EXPECT_EQ(grund, std::strerror(ENOSPC));
  EXPECT_EQ(Lies(pfad), "alt");
  EXPECT_EQ(Lies(Hier("zweiter-name")), "alt");
  EXPECT_TRUE(Reste({"datei", "zweiter-name"}).empty());
}

TEST_F(DateienTest, NewFileNamesOfAFile) {
  struct Fall {
    const char* neu;
    bool gehoert;
  };
  const Fall faelle[] = {
      {"LX.PDF.a1B2c3.neu~", true},  {"LX.PDF.neu~", true},
      {"LX.IDX.a1B2c3.neu~", false}, {"LX.PDF.a1B2.neu~", false},
      {"LX.PDF.a1/2c3.neu~", false}, {"../LX.PDF.a1B2c3.neu~", false},
      {"LX.PDF.a1B2c3.neu", false},  {"/tmp/LX.PDF.a1B2c3.neu~", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(dos::IstNeueDateiVon("LX.PDF", f.neu), f.gehoert) << f.neu;
  std::string neu;
  ASSERT_TRUE(dos::SchreibeDateiNeben(Hier("LX.PDF"), "x", &neu));
  EXPECT_TRUE(dos::IstNeueDateiVon(Hier("LX.PDF"), neu)) << neu;
  ::unlink(neu.c_str());
}

}  // namespace

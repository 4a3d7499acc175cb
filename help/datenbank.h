// The help database file NAME.HLP as the help window reads it. All numbers
// are little-endian.
//
//   offset  size   field
//        0    80   banner, not read
//       80     2   version, 256
//       82     2   signature 0x524B
//       84     2   tab width (blanks for one TAB of a text line)
//       86     2   not read
//       88     2   N, the number of topics
//       90     2   text buffer size (at least 320 bytes are allocated)
//       92     2   L, the number of leaves of the code tree
//       94    11   not read
//      105  12*N   topic table, entries numbered from 1:
//                    first character and length of the upper-cased name,
//                    CRC-16/ARC of the name, file offset (4) of the coded
//                    text, byte count (2, also the stop counter's start),
//                    start bit (8 = most significant bit of the first byte),
//                    one byte not read
//        .  10L/8+1  code tree in preorder, most significant bit first:
//                    1 = inner node (left subtree, then right subtree),
//                    0 = leaf followed by its 8-bit byte value
//      any     .   the Huffman-coded topic texts (bit 0 = left, 1 = right)
//
// A decoded text is a list of lines ended by CR (LF dropped): ";" or "."
// comments, ":n" page titles, ":p" page breaks, other ":" lines ignored,
// everything else a text line of the current page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hilfe {

constexpr uint16_t kHlpVersion = 256;
constexpr uint16_t kHlpSignatur = 0x524B;
constexpr int kHlpKopfGroesse = 105;
constexpr int kHlpEintragGroesse = 12;
constexpr int kHlpMindestPuffer = 320;
// Limits of one topic: text lines decoded, pages, lines on a page, the raw
// line cut and the cut after escapes and TABs.
constexpr int kHlpMaxZeilen = 192;
constexpr int kHlpMaxSeiten = 12;
constexpr int kHlpSeitenZeilen = 15;
constexpr int kHlpRohBreite = 79;
constexpr int kHlpZeilenBreite = 80;

// CRC-16/ARC (reflected polynomial 0xA001, start 0, no final XOR).
uint16_t HlpCrc16(std::string_view text);
// Upper case as the toolkit's GrossSchrift makes it: a-z and ä ö ü.
std::string HlpGross(std::string_view text);
// First word of a topic table entry for an upper-cased name: length * 256 +
// first character.
uint16_t HlpSchluessel(std::string_view gross);

struct HlpEintrag {
  uint16_t schluessel = 0;
  uint16_t crc = 0;
  uint32_t offset = 0;
  uint16_t bytes = 0;
  uint8_t startbit = 0;
};

// A node of the code tree; a node whose left child is 0 is a leaf.
struct HlpKnoten {
  uint8_t wert = 0;
  uint16_t links = 0;
  uint16_t rechts = 0;
};

enum class HlpStatus { Ok, FalscheVersion, KeineDatenbank, Lesefehler, KeinSpeicher };

struct HlpSeite {
  std::string titel;  // with one blank on each side, or empty
  std::vector<std::string> zeilen;
};

// A decoded topic: at least one page.
struct HlpText {
  std::vector<HlpSeite> seiten;
};

struct DateiSchliessen {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// An open database: the file stays open, the buffers stay allocated.
struct HlpDatenbank {
  std::string pfad;
  std::unique_ptr<std::FILE, DateiSchliessen> datei;
  uint16_t tabweite = 0;
  std::vector<uint8_t> puffer;
  std::vector<HlpEintrag> eintraege;  // entry 0 stays zero
  std::vector<HlpKnoten> knoten;      // node 0 unused, root = 1
  uint64_t speicher = 0;              // taken from the memory budget
};

// Opens the file, checks version and signature, reads the topic table and
// builds the code tree. On failure *db is left closed.
HlpStatus HlpOeffnen(const std::string& pfad, HlpDatenbank* db);
// Closes the file and gives the buffers' memory back.
void HlpSchliessen(HlpDatenbank* db);
// The first entry (1..N) whose key and CRC match the upper-cased name, or 0.
int HlpSuchen(const HlpDatenbank& db, std::string_view name);
// Reads and decodes the topic of entry nummer.
HlpStatus HlpLesen(HlpDatenbank& db, int nummer, HlpText* text);

// The pure parts, on bytes in memory (also used by the help compiler).
// Builds the node array (2 * blaetter - 1 nodes) from the preorder
// description; false when the description runs out, claims more nodes than
// the array holds, or the root is a leaf.
bool HlpBaumBauen(const uint8_t* bytes, size_t anzahl, int blaetter,
                  std::vector<HlpKnoten>* knoten);
// Decodes a topic from bytes (its byte count of them), starting at startbit
// (1..8), with the stop counter started at the byte count. False when the
// codes run past the bytes.
bool HlpDekodieren(const uint8_t* bytes, size_t anzahl, int startbit,
                   const std::vector<HlpKnoten>& knoten, int tabweite, HlpText* text);
// A text line as shown: escapes (\\ and \xHH), then TABs, then the cut to 80.
// The raw line is expected already cut to 79.
std::string HlpZeileAufloesen(std::string_view zeile, int tabweite);

}  // namespace hilfe

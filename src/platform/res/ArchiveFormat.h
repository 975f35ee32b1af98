// The resource archive: one block of bytes holding every resource of the
// program (backgrounds, figure pictures, answer sounds), each found by a type
// and a name or number. The packer writes it at build time and appends it to
// the executable; the reader finds it again at the end of any file.
//
// Layout (all integers little-endian):
//
//   archive  = header, entry table, data
//   header   = "CADRESv1" (8 bytes), u32 entry count, u32 table size in bytes
//   entry    = key type, key name, u64 data offset, u64 data size
//              (the offset counts from the first byte of the archive)
//   key      = u8 kind, then
//                kind 0 (text):    u8 length (1..255), that many bytes, as given
//                kind 1 (integer): u16 id (1..65535)
//   data     = the resources' bytes, unchanged, one after the other
//
//   trailer  = u64 archive size, "CADRESTR" (8 bytes)
//
// A module file is any file that ends with an archive followed directly by its
// trailer: the archive starts `size` bytes before the trailer. The packer's
// own output is such a file (archive at offset 0), and appending it to an
// executable makes the executable one too; no offset needs rewriting.
//
// Keys: a text key that reads as a decimal number (digits only) is stored as an
// integer id, so "105" and 105 are the same resource. Text keys keep the case
// they were given and are matched without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cad::res::format {

inline constexpr char kArchiveMagic[8] = {'C', 'A', 'D', 'R', 'E', 'S', 'v', '1'};
inline constexpr char kTrailerMagic[8] = {'C', 'A', 'D', 'R', 'E', 'S', 'T', 'R'};
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kTrailerSize = 16;
inline constexpr uint32_t kMaxId = 65535;

// A resource type or name: a text or an integer id.
struct Key {
    bool isId = false;
    uint16_t id = 0;
    std::string text;  // as given (kind 0 only)

    static Key ofId(uint16_t id);
    static Key ofText(std::string text);
    // A file or folder name: digits only and 1..65535 -> integer id; otherwise text.
    // Digits outside 1..65535 give no key (std::nullopt).
    static std::optional<Key> fromName(std::string_view name);

    // ":" and the upper-cased text, or "#" and the id: equal exactly for keys
    // that match each other.
    std::string matchKey() const;
    // For messages: the text, or the id in decimal.
    std::string display() const;
};

struct Entry {
    Key type;
    Key name;
    uint64_t offset = 0;  // from the start of the archive
    uint64_t size = 0;
};

struct Input {
    Key type;
    Key name;
    std::vector<uint8_t> data;
};

// Archive bytes for these resources, in the given order (no trailer).
std::vector<uint8_t> buildArchive(const std::vector<Input>& inputs);
// The trailer that follows an archive of archiveSize bytes.
std::vector<uint8_t> buildTrailer(uint64_t archiveSize);

// Where the archive lies inside a file's bytes: found from the trailer at the
// very end. std::nullopt when the bytes do not end with a valid trailer.
struct Span {
    uint64_t offset = 0;
    uint64_t size = 0;
};
std::optional<Span> locateArchive(const uint8_t* file, std::size_t fileSize);

// Reads the header and entry table. std::nullopt when they are malformed
// (bad magic, table past the end, bad key). Data ranges are not checked here:
// an entry whose data lies outside the archive is reported when it is read.
std::optional<std::vector<Entry>> parseTable(const uint8_t* archive, std::size_t archiveSize);

// Upper-case ASCII letters; other bytes unchanged.
std::string upperAscii(std::string_view s);

}  // namespace cad::res::format

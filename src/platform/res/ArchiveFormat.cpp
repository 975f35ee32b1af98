/*
 * Writes and reads the resource archive described in ArchiveFormat.h. buildArchive lays out the
 * header, the entry table and the data, and buildTrailer gives the 16 bytes that follow it. On the
 * reading side, locateArchive finds an archive from the trailer at the end of a file's bytes, and
 * parseTable turns its table back into entries. The two sides share putKey and getKey, which write
 * and read one key, and Key::fromName turns a file or folder name into a key the way the packer
 * needs.
 */
#include "res/ArchiveFormat.h"

#include <algorithm>
#include <cstring>

namespace cad::res::format {

namespace {

void putU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }

// Writes the low byte first; for example 0x0102 in 2 bytes gives 02 01.
void putLE(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The caller must check that `bytes` bytes are readable at p; this reads without bounds.
uint64_t getLE(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Writes kind 1 and a 2-byte id, or kind 0, a length byte and the text's bytes.
void putKey(std::vector<uint8_t>& out, const Key& key)
{
    if (key.isId) {
        putU8(out, 1);
        putLE(out, key.id, 2);
    } else {
        putU8(out, 0);
        putU8(out, static_cast<uint8_t>(key.text.size()));
        out.insert(out.end(), key.text.begin(), key.text.end());
    }
}

// Reads one key at p (bounded by end); advances p. False when malformed.
bool getKey(const uint8_t*& p, const uint8_t* end, Key& key)
{
    if (p >= end)
        return false;
    const uint8_t kind = *p++;
    if (kind == 1) {
        // The id needs two bytes inside the table; reading past end would leave the table.
        if (end - p < 2)
            return false;
        const auto id = static_cast<uint16_t>(getLE(p, 2));
        p += 2;
        // Id 0 is outside the format's 1..65535 range, so it counts as malformed.
        if (id == 0)
            return false;
        key = Key::ofId(id);
        return true;
    }
    if (kind != 0 || p >= end)
        return false;
    const std::size_t len = *p++;
    // An empty text, or a length that runs past the table's end, makes the key malformed.
    if (len == 0 || static_cast<std::size_t>(end - p) < len)
        return false;
    key = Key::ofText(std::string(reinterpret_cast<const char*>(p), len));
    p += len;
    return true;
}

}  // namespace

Key Key::ofId(uint16_t id)
{
    Key k;
    k.isId = true;
    k.id = id;
    return k;
}

Key Key::ofText(std::string text)
{
    Key k;
    k.text = std::move(text);
    return k;
}

std::optional<Key> Key::fromName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // Only a name made entirely of digits becomes an id; "12a" stays text.
    bool digits = true;
    for (char c : name)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        // The length is stored in one byte, so longer texts can have no key.
        if (name.size() > 255)
            return std::nullopt;
        return ofText(std::string(name));
    }
    uint64_t v = 0;
    for (char c : name) {
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Checking after each digit stops long digit strings before they overflow; "65536" ends
        // here, and so does "99999999999999999999".
        if (v > kMaxId)
            return std::nullopt;
    }
    // "0" and "000" give 0, which no resource uses; "0012" gives id 12.
    if (v == 0)
        return std::nullopt;
    return ofId(static_cast<uint16_t>(v));
}

std::string Key::matchKey() const
{
    // The prefixes keep an id from ever equalling a text key, and upper-casing makes "Espace" and
    // "ESPACE" both give ":ESPACE".
    return isId ? "#" + std::to_string(id) : ":" + upperAscii(text);
}

std::string Key::display() const
{
    return isId ? std::to_string(id) : text;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    // Only bytes a..z change, so bytes of multi-byte UTF-8 characters stay as they are.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::vector<uint8_t> buildArchive(const std::vector<Input>& inputs)
{
    std::vector<uint8_t> table;
    // Offsets depend on the table's size, which does not depend on them:
    // measure the table with zero offsets first.
    auto writeTable = [&](uint64_t dataStart) {
        table.clear();
        uint64_t offset = dataStart;
        for (const Input& in : inputs) {
            putKey(table, in.type);
            putKey(table, in.name);
            putLE(table, offset, 8);
            putLE(table, in.data.size(), 8);
            // Each resource's data starts where the previous one ended, in input order.
            offset += in.data.size();
        }
    };
    writeTable(0);
    // Example: one input with type id 1 and text name "a" takes 3 + 3 + 16 = 22 table bytes, so
    // its data starts at 16 + 22 = 38.
    const uint64_t dataStart = kHeaderSize + table.size();
    writeTable(dataStart);

    std::vector<uint8_t> out(std::begin(kArchiveMagic), std::end(kArchiveMagic));
    putLE(out, inputs.size(), 4);
    putLE(out, table.size(), 4);
    out.insert(out.end(), table.begin(), table.end());
    for (const Input& in : inputs)
        out.insert(out.end(), in.data.begin(), in.data.end());
    return out;
}

std::vector<uint8_t> buildTrailer(uint64_t archiveSize)
{
    std::vector<uint8_t> out;
    // The archive size comes first and the magic last, so a reader starts from the file's final 8
    // bytes.
    putLE(out, archiveSize, 8);
    out.insert(out.end(), std::begin(kTrailerMagic), std::end(kTrailerMagic));
    return out;
}

std::optional<Span> locateArchive(const uint8_t* file, std::size_t fileSize)
{
    // Anything shorter than 32 bytes cannot hold both a header and a trailer.
    if (file == nullptr || fileSize < kTrailerSize + kHeaderSize)
        return std::nullopt;
    const uint8_t* trailer = file + fileSize - kTrailerSize;
    if (std::memcmp(trailer + 8, kTrailerMagic, 8) != 0)
        return std::nullopt;
    const uint64_t size = getLE(trailer, 8);
    // Rejecting a size larger than the bytes before the trailer keeps room - size from wrapping
    // around.
    const uint64_t room = fileSize - kTrailerSize;
    if (size < kHeaderSize || size > room)
        return std::nullopt;
    // Example: with a 1000-byte file and size 200, room is 984 and the archive starts at 784.
    const uint64_t offset = room - size;
    // The trailer alone is not trusted; the archive's own magic must also sit at the computed
    // start.
    if (std::memcmp(file + offset, kArchiveMagic, 8) != 0)
        return std::nullopt;
    return Span{offset, size};
}

std::optional<std::vector<Entry>> parseTable(const uint8_t* archive, std::size_t archiveSize)
{
    if (archive == nullptr || archiveSize < kHeaderSize
        || std::memcmp(archive, kArchiveMagic, 8) != 0)
        return std::nullopt;
    const uint64_t count = getLE(archive + 8, 4);
    const uint64_t tableSize = getLE(archive + 12, 4);
    // This subtraction cannot wrap, because archiveSize was checked against kHeaderSize above.
    if (tableSize > archiveSize - kHeaderSize)
        return std::nullopt;
    // The smallest entry is two integer keys and two offsets: 22 bytes.
    if (count > tableSize / 22)
        return std::nullopt;
    const uint8_t* p = archive + kHeaderSize;
    const uint8_t* end = p + tableSize;
    std::vector<Entry> entries;
    // The count comes from the file: reserve no more than a real table needs.
    entries.reserve(std::min<uint64_t>(count, 4096));
    for (uint64_t i = 0; i < count; ++i) {
        Entry e;
        // getKey moves p past each key; the two offsets need 16 more bytes inside the table.
        if (!getKey(p, end, e.type) || !getKey(p, end, e.name) || end - p < 16)
            return std::nullopt;
        e.offset = getLE(p, 8);
        e.size = getLE(p + 8, 8);
        p += 16;
        entries.push_back(std::move(e));
    }
    // The entries must fill the table exactly; leftover bytes make the table malformed.
    if (p != end)
        return std::nullopt;
    return entries;
}

}  // namespace cad::res::format

#pragma once
// The partner talk file: one text file per character and partner item with
// the player's own talk lines. UTF-16 little endian after the byte-order mark
// FF FE; one record per line, "situation,level,percentage," then the text
// (commas allowed, "$R" marks a line break) and the three characters U+000C,
// U+000D, U+000A.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct PartnerTalkEntry {
    int32_t situationId = 0;
    int32_t level = 0;    // probability level, 0 to 5 as the editor sets it
    int32_t percent = 0;  // 0 to 100
    std::u16string text;
    bool operator==(const PartnerTalkEntry&) const = default;
};

// A line's text takes at most this many bytes in the system code page.
constexpr size_t kPartnerTalkTextBytes = 124;

enum class PartnerTalkFileRead {
    Ok,
    Empty,            // no bytes: the entries stay as they are
    WrongByteOrder,   // starts with FE FF (big endian): not read
};

// Reads the records of a file's bytes in file order. An odd last byte is
// dropped; the byte-order mark FF FE is skipped, a file without one is read
// from its first character. A record needs its three commas (anything else,
// such as the line end left after the last record, is no record); the
// percentage is limited to 0..100 and the text cut to its longest beginning of
// at most kPartnerTalkTextBytes bytes that ends on a character.
PartnerTalkFileRead ReadPartnerTalkFile(std::string_view bytes, std::vector<PartnerTalkEntry>* records);

// The file's bytes for the entries in ascending situation order.
std::string WritePartnerTalkFile(const std::map<int32_t, PartnerTalkEntry>& entries);

// The number of UTF-16 units of the longest beginning of the text whose UTF-8
// form takes at most maxBytes bytes, never ending inside a surrogate pair
// (a lone surrogate counts as the three bytes of its replacement).
size_t Utf8FittingUnits(std::u16string_view text, size_t maxBytes);

/*
 * Turns the bytes of a talk file into records, and a map of entries back into bytes. Reading joins
 * byte pairs into UTF-16 units, splits them at the form feed and hands each piece to a parser that
 * fills an entry once its three commas are found. Writing produces the same layout but checks
 * nothing, so the limits on text and percentage take effect on reading.
 */
#include "windows/partner/partner_talk_file.h"

#include <limits>

namespace partner_talk_file {
namespace {

constexpr char16_t kRecordEnd = 0x000C;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// A decimal field as the C library reads one: leading blanks, a sign, digits;
// anything after them is ignored and no digits give 0. Saturates at the ends
// of the 32-bit range.
int32_t DecimalField(std::u16string_view field) {
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
    int64_t value = 0;
    // The value is held at 2147483648, one above the largest result, so that a minus sign can
    // still reach -2147483648; "99999999999" ends as 2147483647. Holding it after each digit also
    // keeps long runs of digits from overflowing 64 bits.
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + (field[i] - u'0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

void AppendAscii(std::u16string& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// Only the first three commas separate: "5,2,140,Hi, you" gives situation 5, level 2, 100 per cent
// and the text "Hi, you". The line end left from the record before stands in front of the first
// number, where DecimalField skips it. The level is stored unchecked.
bool ReadRecord(std::u16string_view token, PartnerTalkEntry* entry) {
    size_t fieldStart = 0;
    int32_t fields[3] = {};
    for (int32_t& field : fields) {
        const size_t comma = token.find(u',', fieldStart);
        if (comma == std::u16string_view::npos) return false;
        field = DecimalField(token.substr(fieldStart, comma - fieldStart));
        fieldStart = comma + 1;
    }
    const std::u16string_view text = token.substr(fieldStart);
    entry->situationId = fields[0];
    entry->level = fields[1];
    entry->percent = fields[2] < 0 ? 0 : (fields[2] > 100 ? 100 : fields[2]);
    entry->text.assign(text.substr(0, Utf8FittingUnits(text, kPartnerTalkTextBytes)));
    return true;
}

}  // namespace
}  // namespace partner_talk_file

// Stops at the first character that does not fit: for characters of 1, 2 and 3 bytes and a limit
// of 5, the third would make 6, so the result is 2.
size_t Utf8FittingUnits(std::u16string_view text, size_t maxBytes) {
    using namespace partner_talk_file;
    size_t bytes = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        size_t units = 1;
        size_t need = c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            units = 2;
            need = 4;
        }
        if (bytes + need > maxBytes) break;
        bytes += need;
        i += units;
    }
    return i;
}

PartnerTalkFileRead ReadPartnerTalkFile(std::string_view bytes, std::vector<PartnerTalkEntry>* records) {
    using namespace partner_talk_file;
    records->clear();
    const size_t unitCount = bytes.size() / 2;
    if (unitCount == 0) return PartnerTalkFileRead::Empty;
    std::u16string text(unitCount, u'\0');
    for (size_t i = 0; i < unitCount; ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    size_t pos = 0;
    // Units are built low byte first, so the bytes FE FF appear here as 0xFFFE and FF FE as
    // 0xFEFF.
    if (text[0] == 0xFFFE) return PartnerTalkFileRead::WrongByteOrder;
    if (text[0] == 0xFEFF) pos = 1;
    while (pos < text.size()) {
        size_t end = text.find(kRecordEnd, pos);
        if (end == std::u16string::npos) end = text.size();
        PartnerTalkEntry entry;
        if (end > pos && ReadRecord(std::u16string_view(text).substr(pos, end - pos), &entry)) {
            records->push_back(std::move(entry));
        }
        pos = end + 1;
    }
    return PartnerTalkFileRead::Ok;
}

// The map key is written as the situation, not the entry's own situationId. An empty map still
// gives the two mark bytes, which read back as Ok with no records, not as Empty.
std::string WritePartnerTalkFile(const std::map<int32_t, PartnerTalkEntry>& entries) {
    using namespace partner_talk_file;
    std::u16string text(1, char16_t{0xFEFF});
    for (const auto& [id, entry] : entries) {
        AppendAscii(text, std::to_string(id) + "," + std::to_string(entry.level) + "," + std::to_string(entry.percent) + ",");
        text += entry.text;
        text += u"\f\r\n";
    }
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

/*
 * Turns a process's window list into line-based text and back. Formatting cuts long texts and
 * surplus windows to the published limits, while parsing refuses input beyond those limits instead
 * of trimming it. The parser walks the text once, line by line, and stops at the first bad line
 * with its number in the error. It collects the ids seen so far, which is how it enforces unique
 * ids and parents before children.
 */
#include "platform/window/window_list_format.h"

#include <charconv>
#include <unordered_set>

namespace platform {
namespace {

constexpr std::string_view kHeader = "VYRWINDOWS 1";

void AppendHex(std::string& out, std::u16string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (text.empty()) {
        out += '-';
        return;
    }
    // The limit counts UTF-16 units, each written high digit first: 'A' (0x0041) becomes "0041".
    for (char16_t unit : text.substr(0, kMaxPublishedTextUnits)) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexText(std::string_view field, std::u16string& out) {
    out.clear();
    if (field == "-") return true;
    // An empty text must be spelled "-", so an empty field is an error, as is one that does not
    // divide into groups of four digits.
    if (field.empty() || field.size() % 4 != 0 || field.size() / 4 > kMaxPublishedTextUnits) return false;
    for (size_t i = 0; i < field.size(); i += 4) {
        uint32_t unit = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int v = HexValue(field[i + k]);
            if (v < 0) return false;
            unit = unit << 4 | static_cast<uint32_t>(v);
        }
        out += static_cast<char16_t>(unit);
    }
    return true;
}

template <typename T>
bool ParseNumber(std::string_view field, T& out) {
    if (field.empty()) return false;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    // The whole field must be used up, so "12x" fails, and so does a number too large for T.
    return ec == std::errc() && end == field.data() + field.size();
}

// Splits a line at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // With <= a trailing space still yields a last empty field, so the field counts checked by the
    // parser expose stray spaces: "w 1 " gives three fields.
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        fields.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return fields;
}

std::optional<PublishedWindowList> Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

}  // namespace

std::string FormatWindowList(const PublishedWindowList& list) {
    std::string out(kHeader);
    out += "\npid " + std::to_string(list.pid) + '\n';
    size_t count = 0;
    for (const PublishedWindow& window : list.windows) {
        // Counting before writing lets exactly kMaxPublishedWindows lines through.
        if (++count > kMaxPublishedWindows) break;
        out += "w " + std::to_string(window.id) + ' ' + std::to_string(window.parent) + ' ';
        AppendHex(out, window.className);
        out += ' ';
        AppendHex(out, window.caption);
        out += '\n';
    }
    return out;
}

std::optional<PublishedWindowList> ParseWindowList(std::string_view text, std::string* error) {
    if (text.size() > kMaxWindowListBytes) return Fail(error, "window list too large");
    PublishedWindowList list;
    std::unordered_set<uint32_t> seen;
    bool havePid = false;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        // A last line without its line break is refused, so a list cut off in mid-line is not
        // taken for a complete one.
        if (newline == std::string_view::npos) return Fail(error, "window list does not end with a line break");
        const std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (line != kHeader) return Fail(error, where + "not a window list");
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (lineNumber == 2) {
            if (fields.size() != 2 || fields[0] != "pid" || !ParseNumber(fields[1], list.pid) || list.pid <= 0) {
                return Fail(error, where + "bad process id");
            }
            havePid = true;
            continue;
        }
        if (fields.size() != 5 || fields[0] != "w") return Fail(error, where + "bad window line");
        PublishedWindow window;
        if (!ParseNumber(fields[1], window.id) || window.id == 0 || !ParseNumber(fields[2], window.parent)) {
            return Fail(error, where + "bad window id");
        }
        // As a window's own id is not yet in seen, this also refuses a window that names itself as
        // parent; together with unique ids it rules out parent cycles.
        if (window.parent != 0 && !seen.contains(window.parent)) {
            return Fail(error, where + "parent not listed before the window");
        }
        if (!seen.insert(window.id).second) return Fail(error, where + "window listed twice");
        if (!ParseHexText(fields[3], window.className) || !ParseHexText(fields[4], window.caption)) {
            return Fail(error, where + "bad class or caption text");
        }
        if (list.windows.size() >= kMaxPublishedWindows) return Fail(error, where + "too many windows");
        list.windows.push_back(std::move(window));
    }
    // Reached without a pid when the text is empty or holds just the header.
    if (!havePid) return Fail(error, "window list without a process id");
    return list;
}

}  // namespace platform

#pragma once
// The file in which a running process lists its windows for other processes
// of the same user (the running-client search). Text, one line per window:
//
//   VYRWINDOWS 1
//   pid <decimal>
//   w <id> <parent id or 0> <class> <caption>
//
// Class and caption are their UTF-16 code units as four hex digits each, or
// "-" when empty. A parent is listed before its children.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr size_t kMaxPublishedWindows = 128;
constexpr size_t kMaxPublishedTextUnits = 128;
// The longest list FormatWindowList writes: the two header lines, then per
// window "w", two ten-digit ids, two texts of four digits a unit, four
// separators and the line break.
constexpr size_t kMaxWindowListBytes = 64 + kMaxPublishedWindows * (1 + 2 * 10 + 2 * 4 * kMaxPublishedTextUnits + 5);

struct PublishedWindow {
    uint32_t id = 0;
    uint32_t parent = 0;  // 0 for a top-level window
    std::u16string className;
    std::u16string caption;
};

struct PublishedWindowList {
    int32_t pid = 0;
    std::vector<PublishedWindow> windows;
};

// Texts longer than kMaxPublishedTextUnits are cut; windows beyond
// kMaxPublishedWindows are left out.
std::string FormatWindowList(const PublishedWindowList& list);

// Nothing, with the reason in *error, when the text is not a well-formed list.
std::optional<PublishedWindowList> ParseWindowList(std::string_view text, std::string* error);

}  // namespace platform

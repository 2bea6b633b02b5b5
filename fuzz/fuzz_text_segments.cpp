// Window texts over arbitrary UTF-16 units: the segment list with its
// placeholders, and the Thai cluster walks forwards and backwards. The first
// unit, when present, names the length of the placeholder name taken from
// the front; the rest is the text.
// fuzz-deps: core_text
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/text_segment_list.h"
#include "core/text/thai_cluster.h"

namespace {

std::u16string Units(const uint8_t* data, size_t size) {
    std::u16string text(size / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
    return text;
}

void Segments(std::u16string_view name, std::u16string_view text) {
    TextSegmentList list;
    list.SetColour(3);
    if (!list.Parse(text)) return;
    list.ReplacePlaceholder(name, u"value", 7, 1);
    size_t total = 0;
    for (size_t i = 0; i < list.Count(); ++i) total += list.Segment(i).text.size();
    // Segments only cut the text and put values in: nothing grows past both.
    if (total > text.size() + 5 * list.Count()) __builtin_trap();
}

void ThaiWalks(const std::u16string& text) {
    const char16_t* begin = text.c_str();  // the walks stop at the terminator
    const char16_t* end = begin + std::char_traits<char16_t>::length(begin);
    size_t steps = 0;
    for (const char16_t* p = begin; p < end; ++steps) {
        const char16_t* next = NextThaiCluster(p);
        if (next <= p || next > end || steps > text.size()) __builtin_trap();
        if (ThaiClusterLength(p) != static_cast<size_t>(next - p)) __builtin_trap();
        IsValidThaiCluster(p, static_cast<size_t>(next - p));
        p = next;
    }
    steps = 0;
    for (const char16_t* p = end; p > begin; ++steps) {
        const char16_t* prev = PrevThaiCluster(begin, p);
        if (prev >= p || prev < begin || steps > text.size()) __builtin_trap();
        p = prev;
    }
    IsValidThaiText(begin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string units = Units(data, size);
    const size_t name_length = units.empty() ? 0 : units[0] % 16;
    const std::u16string_view rest = units.empty() ? std::u16string_view() : std::u16string_view(units).substr(1);
    const std::u16string_view name = rest.substr(0, name_length);
    Segments(name, rest.substr(name.size()));
    ThaiWalks(std::u16string(rest));
    return 0;
}

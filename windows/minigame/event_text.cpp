#include "windows/minigame/event_text.h"

#include <vector>

#include "core/memory/str_funcs.h"

std::u16string FormatEventText(const std::u16string& format, size_t chars, int32_t a, int32_t b) {
    if (chars == 0) return {};
    std::vector<char16_t> buffer(format.size() + 64, u'\0');
    vanta::SNWPrintf(buffer.data(), buffer.size(), format.c_str(), a, b);
    buffer.back() = u'\0';
    std::u16string text(buffer.data());
    if (text.size() > chars) text.resize(chars);
    return text;
}

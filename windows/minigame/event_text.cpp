/*
 * Fills a text's conversions with two numbers; a limit of zero gives an empty text.
 */
#include "windows/minigame/event_text.h"

#include "core/text/text_arguments.h"

std::u16string FormatEventText(const std::u16string& format, size_t chars, int32_t a, int32_t b) {
    if (chars == 0) return {};
    return FillTextArguments(format, {TextArgument::Number(a), TextArgument::Number(b)}, chars);
}

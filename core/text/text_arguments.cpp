/*
 * Replaces the conversions in a text with a list of arguments, scanning left to right and taking
 * the next argument only when its kind fits. Numbers go through FormatNumber for sign, padding and
 * alignment, while texts are appended unchanged. No printf-style function is involved, so a
 * conversion without an argument is simply copied.
 */
#include "core/text/text_arguments.h"

#include <algorithm>

namespace {

bool IsFlagOrWidth(char16_t c) {
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'.' || (c >= u'0' && c <= u'9');
}

std::u16string FormatNumber(int64_t n, bool zero_fill, bool left, int width) {
    std::u16string digits;
    const bool negative = n < 0;
    // Negating in unsigned arithmetic gives the magnitude even of the smallest int64_t, whose
    // positive value does not fit the signed type.
    uint64_t v = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v != 0);
    const size_t used = digits.size() + (negative ? 1 : 0);
    const size_t pad = width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
    // Zeros go in before the sign is added and spaces after it: -5 in width 4 becomes "-005" or "
    // -5".
    if (zero_fill && !left) digits.insert(0, pad, u'0');
    if (negative) digits.insert(digits.begin(), u'-');
    if (!zero_fill && !left) digits.insert(0, pad, u' ');
    if (left) digits.append(pad, u' ');
    return digits;
}

}  // namespace

std::u16string FillTextArguments(const std::u16string& text, std::initializer_list<TextArgument> args,
                                 size_t max_chars) {
    std::u16string out;
    const TextArgument* next = args.begin();
    size_t i = 0;
    while (i < text.size() && out.size() < max_chars) {
        if (text[i] != u'%') {
            out.push_back(text[i++]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && IsFlagOrWidth(text[j])) ++j;
        while (j < text.size() && (text[j] == u'l' || text[j] == u'h')) ++j;
        const char16_t conv = j < text.size() ? text[j] : u'\0';
        const bool wants_number = conv == u'd' || conv == u'i' || conv == u'u';
        const bool wants_text = conv == u's' || conv == u'S';
        // A mismatch does not use up the argument; it waits for the next conversion that fits.
        if (next == args.end() || (!wants_number && !wants_text) || (wants_text != (next->text != nullptr))) {
            out.push_back(text[i++]);  // not ours to fill: copied as it stands
            continue;
        }
        if (wants_text) {
            out += next->text;
        } else {
            const std::u16string flags = text.substr(i + 1, j - i - 1);
            const bool left = flags.find(u'-') != std::u16string::npos;
            size_t d = flags.find_first_not_of(u"-+ #0");
            // Zero fill needs the first character after the flags to be 0: "05" fills with zeros,
            // "10" does not.
            const bool zero_fill = !flags.empty() && flags.find_first_of(u"0") == flags.find_first_not_of(u"-+ #");
            int width = 0;
            for (; d != std::u16string::npos && d < flags.size() && flags[d] >= u'0' && flags[d] <= u'9'; ++d) {
                // Capped at each digit, so a long width can neither overflow nor pad beyond 64
                // characters.
                width = std::min(width * 10 + (flags[d] - u'0'), 64);
            }
            out += FormatNumber(next->number, zero_fill, left, width);
        }
        ++next;
        i = j + 1;
    }
    // The loop checks the length only before each step, so one argument may overshoot the limit.
    if (out.size() > max_chars) out.resize(max_chars);
    return out;
}

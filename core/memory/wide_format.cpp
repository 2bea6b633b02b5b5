/*
 * Expands a printf-style UTF-16 format into a u16string. FormatWide copies ordinary characters
 * and, at a percent sign, has ParseConversion fill a FieldFormat, then picks a helper by the
 * conversion character. Text and single characters are widened from code page 932 where needed and
 * padded here; numbers go through the narrow snprintf with a rebuilt format. The va_list travels
 * as a pointer so that the helpers advance one shared list, and arguments must be taken in format
 * order: star width, star precision, value.
 */
#include "core/memory/wide_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/memory/cp932.h"

namespace vanta {
namespace {

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kSizeT, kIntMax, kPtrDiff, kLongDouble };

struct FieldFormat {
    std::string flags;
    int width = -1;
    // Negative means not given, which differs from 0: %.0s prints nothing, while %s prints the
    // whole text.
    int precision = -1;
    Size size = Size::kDefault;
    bool narrowText = false;  // h or S/C: the text argument is code page 932
    bool wideText = false;    // l or w: the text argument is UTF-16
    char conversion = 0;
};

void AppendAscii(std::u16string& out, const char* text, int n) {
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended to 0xFFxx.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]));
}

void AppendPadded(std::u16string& out, const FieldFormat& field, const char16_t* text, size_t n) {
    size_t width = field.width > 0 ? static_cast<size_t>(field.width) : 0;
    bool left = field.flags.find('-') != std::string::npos;
    // Width is a minimum, so longer text is never cut. The fill is a space even if the 0 flag was
    // given.
    if (!left && width > n) out.append(width - n, u' ');
    out.append(text, n);
    if (left && width > n) out.append(width - n, u' ');
}

void AppendText(std::u16string& out, const FieldFormat& field, va_list* args) {
    std::u16string widened;
    const char16_t* text = nullptr;
    size_t n = 0;
    size_t limit = field.precision >= 0 ? static_cast<size_t>(field.precision) : SIZE_MAX;
    if (field.narrowText) {
        const char* narrow = va_arg(*args, const char*);
        if (narrow == nullptr) narrow = "(null)";
        // The first call only counts. The buffer gets one unit more than that, and the second
        // resize cuts it off again.
        int units = ConvertCp932ToUtf16(narrow, -1, nullptr, 0);
        widened.resize(static_cast<size_t>(units) + 1);
        ConvertCp932ToUtf16(narrow, -1, widened.data(), units + 1);
        widened.resize(static_cast<size_t>(units));
        text = widened.data();
        n = widened.size();
    } else {
        // The scan checks the precision before it reads a unit, so text with a precision needs no
        // terminator if it is at least that long.
        text = va_arg(*args, const char16_t*);
        if (text == nullptr) text = u"(null)";
        while (n < limit && text[n] != 0) ++n;
    }
    // The limit counts UTF-16 units after widening, so a two-byte character uses up one of them.
    if (n > limit) n = limit;
    AppendPadded(out, field, text, n);
}

void AppendChar(std::u16string& out, const FieldFormat& field, va_list* args) {
    // Character arguments are promoted to int when passed through an ellipsis, so int is the type
    // to read.
    int value = va_arg(*args, int);
    char16_t unit;
    if (field.narrowText) {
        char byte = static_cast<char>(value);
        char16_t converted[2] = {};
        // Just one byte is at hand, so a byte that does not convert to exactly one unit on its own
        // prints as a question mark.
        unit = ConvertCp932ToUtf16(&byte, 1, converted, 2) == 1 ? converted[0] : u'?';
    } else {
        unit = static_cast<char16_t>(value);
    }
    AppendPadded(out, field, &unit, 1);
}

// Formats one numeric conversion through the C library's narrow printf.
template <typename T>
void AppendNumber(std::u16string& out, const std::string& format, T value) {
    char buffer[512];
    // snprintf returns the full length even when it had to cut. A field of width 600 returns 600,
    // does not fit in 512 and is formatted again into 601 bytes.
    int n = std::snprintf(buffer, sizeof(buffer), format.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof(buffer)) {
        AppendAscii(out, buffer, n);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    AppendAscii(out, big.data(), n);
}

// Rebuilds the conversion with star values already turned into digits: flag 0, width 5, precision
// 1 and f give %05.1f. The caller supplies the length modifier, because spellings such as I64 have
// to become ll.
std::string NarrowFormat(const FieldFormat& field, const char* lengthModifier) {
    std::string f = "%" + field.flags;
    if (field.width >= 0) f += std::to_string(field.width);
    if (field.precision >= 0) f += "." + std::to_string(field.precision);
    f += lengthModifier;
    f += field.conversion;
    return f;
}

void AppendInteger(std::u16string& out, const FieldFormat& field, va_list* args) {
    bool isSigned = field.conversion == 'd' || field.conversion == 'i';
    // The size decides which type is read from the list; a wrong one would also misplace the
    // arguments after it.
    switch (field.size) {
        case Size::kLongLong:
        case Size::kIntMax:
            if (isSigned) AppendNumber(out, NarrowFormat(field, "ll"), va_arg(*args, long long));
            else AppendNumber(out, NarrowFormat(field, "ll"), va_arg(*args, unsigned long long));
            break;
        case Size::kLong:
        case Size::kSizeT:
        case Size::kPtrDiff:
            // Reading z and t as long relies on long being as wide as size_t and ptrdiff_t.
            if (isSigned) AppendNumber(out, NarrowFormat(field, "l"), va_arg(*args, long));
            else AppendNumber(out, NarrowFormat(field, "l"), va_arg(*args, unsigned long));
            break;
        case Size::kShort:
            // A short arrives promoted to int; the h modifier makes snprintf narrow it back before
            // printing.
            AppendNumber(out, NarrowFormat(field, "h"), va_arg(*args, int));
            break;
        case Size::kChar:
            AppendNumber(out, NarrowFormat(field, "hh"), va_arg(*args, int));
            break;
        default:
            if (isSigned) AppendNumber(out, NarrowFormat(field, ""), va_arg(*args, int));
            else AppendNumber(out, NarrowFormat(field, ""), va_arg(*args, unsigned int));
            break;
    }
}

// Reads flags, width, precision and size of the conversion at format[i]
// (just after the '%'); returns the index after the conversion character, or
// 0 when the format ends inside the conversion.
constexpr int kMaxField = 4096;

size_t ParseConversion(const char16_t* format, size_t i, FieldFormat& field, va_list* args) {
    while (format[i] == u'-' || format[i] == u'+' || format[i] == u' ' || format[i] == u'#' ||
           format[i] == u'0')
        field.flags += static_cast<char>(format[i++]);
    if (format[i] == u'*') {
        field.width = va_arg(*args, int);
        if (field.width < 0) {
            // A negative star width means left alignment with its magnitude, so -6 becomes the
            // minus flag and 6. INT32_MIN has no positive counterpart and takes INT32_MAX, which
            // the cap below reduces.
            field.flags += '-';
            field.width = field.width == INT32_MIN ? INT32_MAX : -field.width;
        }
        ++i;
    } else {
        // The first digit replaces the -1 by 0. Capping at every step keeps the intermediate value
        // at 40969 or less.
        for (; format[i] >= u'0' && format[i] <= u'9'; ++i)
            field.width = std::min((field.width < 0 ? 0 : field.width) * 10 + (format[i] - u'0'), kMaxField);
    }
    if (format[i] == u'.') {
        ++i;
        // A dot without digits means precision 0.
        field.precision = 0;
        if (format[i] == u'*') {
            // A negative star precision stays negative and so counts as not given.
            field.precision = va_arg(*args, int);
            ++i;
        } else {
            for (; format[i] >= u'0' && format[i] <= u'9'; ++i)
                field.precision = std::min(field.precision * 10 + (format[i] - u'0'), kMaxField);
        }
    }
    // Keep widths the C library can format (digits are capped as they are
    // read, so a long run of them cannot overflow).
    if (field.width > kMaxField) field.width = kMaxField;
    // Only star arguments can still exceed the limit here.
    if (field.precision > kMaxField) field.precision = kMaxField;
    for (;;) {
        char16_t c = format[i];
        if (c == u'h') {
            // A second h turns short into char, as a second l below turns long into long long.
            // Both letters also choose the encoding for text conversions.
            field.size = field.size == Size::kShort ? Size::kChar : Size::kShort;
            field.narrowText = true;
        } else if (c == u'l') {
            field.size = field.size == Size::kLong ? Size::kLongLong : Size::kLong;
            field.wideText = true;
        } else if (c == u'w') {
            field.wideText = true;
        } else if (c == u'L') {
            field.size = Size::kLongDouble;
        } else if (c == u'z') {
            field.size = Size::kSizeT;
        } else if (c == u'j') {
            field.size = Size::kIntMax;
        } else if (c == u't') {
            field.size = Size::kPtrDiff;
        } else if (c == u'I') {
            if (format[i + 1] == u'6' && format[i + 2] == u'4') {
                field.size = Size::kLongLong;
                i += 2;
            } else if (format[i + 1] == u'3' && format[i + 2] == u'2') {
                field.size = Size::kDefault;
                i += 2;
            } else {
                field.size = Size::kSizeT;
            }
        } else {
            break;
        }
        ++i;
    }
    // 0 can stand for failure because a successful return is always past the percent sign. Values
    // above 0x7F are refused before the narrowing to char could change them.
    if (format[i] == 0 || format[i] > 0x7F) return 0;
    field.conversion = static_cast<char>(format[i]);
    return i + 1;
}

}  // namespace

void FormatWide(std::u16string& out, const char16_t* format, va_list* args) {
    if (format == nullptr) return;
    size_t i = 0;
    while (format[i] != 0) {
        if (format[i] != u'%') {
            out.push_back(format[i++]);
            continue;
        }
        // Only two adjacent percent signs print one; something like %5% reaches the default case
        // and ends the output.
        if (format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        FieldFormat field;
        size_t next = ParseConversion(format, i + 1, field, args);
        if (next == 0) return;  // a broken conversion ends the output
        switch (field.conversion) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
                AppendInteger(out, field, args);
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                // Other sizes make no difference here, since float arguments are promoted and both
                // f and lf read a double.
                if (field.size == Size::kLongDouble)
                    AppendNumber(out, NarrowFormat(field, "L"), va_arg(*args, long double));
                else
                    AppendNumber(out, NarrowFormat(field, ""), va_arg(*args, double));
                break;
            case 'p':
                AppendNumber(out, NarrowFormat(field, ""), va_arg(*args, void*));
                break;
            case 's':
                // If both h and l or w are given, wide wins.
                if (field.wideText) field.narrowText = false;
                AppendText(out, field, args);
                break;
            case 'S':
                // S swaps the default: narrow text unless l or w is present.
                field.narrowText = !field.wideText;
                AppendText(out, field, args);
                break;
            case 'c':
                if (field.wideText) field.narrowText = false;
                AppendChar(out, field, args);
                break;
            case 'C':
                field.narrowText = !field.wideText;
                AppendChar(out, field, args);
                break;
            case 'n':
                // Takes the pointer off the list without writing through it, so the conversions
                // that follow still get their own arguments.
                va_arg(*args, void*);
                break;
            default:
                return;  // unknown conversion: stop rather than misread arguments
        }
        i = next;
    }
}

}  // namespace vanta

#include "core/memory/wide_format.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/memory/cp932.h"

namespace vanta {
namespace {

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kSizeT, kIntMax, kPtrDiff, kLongDouble };

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::kDefault;
    bool narrowText = false;  // h or S/C: the text argument is code page 932
    bool wideText = false;    // l or w: the text argument is UTF-16
    char conversion = 0;
};

void AppendAscii(std::u16string& out, const char* text, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]));
}

void AppendPadded(std::u16string& out, const Spec& spec, const char16_t* text, size_t n) {
    size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    bool left = spec.flags.find('-') != std::string::npos;
    if (!left && width > n) out.append(width - n, u' ');
    out.append(text, n);
    if (left && width > n) out.append(width - n, u' ');
}

void AppendText(std::u16string& out, const Spec& spec, va_list* args) {
    std::u16string widened;
    const char16_t* text = nullptr;
    size_t n = 0;
    size_t limit = spec.precision >= 0 ? static_cast<size_t>(spec.precision) : SIZE_MAX;
    if (spec.narrowText) {
        const char* narrow = va_arg(*args, const char*);
        if (narrow == nullptr) narrow = "(null)";
        int units = ConvertCp932ToUtf16(narrow, -1, nullptr, 0);
        widened.resize(static_cast<size_t>(units) + 1);
        ConvertCp932ToUtf16(narrow, -1, widened.data(), units + 1);
        widened.resize(static_cast<size_t>(units));
        text = widened.data();
        n = widened.size();
    } else {
        text = va_arg(*args, const char16_t*);
        if (text == nullptr) text = u"(null)";
        while (n < limit && text[n] != 0) ++n;
    }
    if (n > limit) n = limit;
    AppendPadded(out, spec, text, n);
}

void AppendChar(std::u16string& out, const Spec& spec, va_list* args) {
    int value = va_arg(*args, int);
    char16_t unit;
    if (spec.narrowText) {
        char byte = static_cast<char>(value);
        char16_t converted[2] = {};
        unit = ConvertCp932ToUtf16(&byte, 1, converted, 2) == 1 ? converted[0] : u'?';
    } else {
        unit = static_cast<char16_t>(value);
    }
    AppendPadded(out, spec, &unit, 1);
}

// Formats one numeric conversion through the C library's narrow printf.
template <typename T>
void AppendNumber(std::u16string& out, const std::string& format, T value) {
    char buffer[512];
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

std::string NarrowFormat(const Spec& spec, const char* lengthModifier) {
    std::string f = "%" + spec.flags;
    if (spec.width >= 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
    f += lengthModifier;
    f += spec.conversion;
    return f;
}

void AppendInteger(std::u16string& out, const Spec& spec, va_list* args) {
    bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    switch (spec.size) {
        case Size::kLongLong:
        case Size::kIntMax:
            if (isSigned) AppendNumber(out, NarrowFormat(spec, "ll"), va_arg(*args, long long));
            else AppendNumber(out, NarrowFormat(spec, "ll"), va_arg(*args, unsigned long long));
            break;
        case Size::kLong:
        case Size::kSizeT:
        case Size::kPtrDiff:
            if (isSigned) AppendNumber(out, NarrowFormat(spec, "l"), va_arg(*args, long));
            else AppendNumber(out, NarrowFormat(spec, "l"), va_arg(*args, unsigned long));
            break;
        case Size::kShort:
            AppendNumber(out, NarrowFormat(spec, "h"), va_arg(*args, int));
            break;
        case Size::kChar:
            AppendNumber(out, NarrowFormat(spec, "hh"), va_arg(*args, int));
            break;
        default:
            if (isSigned) AppendNumber(out, NarrowFormat(spec, ""), va_arg(*args, int));
            else AppendNumber(out, NarrowFormat(spec, ""), va_arg(*args, unsigned int));
            break;
    }
}

// Reads flags, width, precision and size of the conversion at format[i]
// (just after the '%'); returns the index after the conversion character, or
// 0 when the format ends inside the conversion.
size_t ParseSpec(const char16_t* format, size_t i, Spec& spec, va_list* args) {
    while (format[i] == u'-' || format[i] == u'+' || format[i] == u' ' || format[i] == u'#' ||
           format[i] == u'0')
        spec.flags += static_cast<char>(format[i++]);
    if (format[i] == u'*') {
        spec.width = va_arg(*args, int);
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = spec.width == INT32_MIN ? INT32_MAX : -spec.width;
        }
        ++i;
    } else {
        for (; format[i] >= u'0' && format[i] <= u'9'; ++i)
            spec.width = (spec.width < 0 ? 0 : spec.width) * 10 + (format[i] - u'0');
    }
    if (format[i] == u'.') {
        ++i;
        spec.precision = 0;
        if (format[i] == u'*') {
            spec.precision = va_arg(*args, int);
            ++i;
        } else {
            for (; format[i] >= u'0' && format[i] <= u'9'; ++i)
                spec.precision = spec.precision * 10 + (format[i] - u'0');
        }
    }
    // Keep widths the C library can format.
    if (spec.width > 4096) spec.width = 4096;
    if (spec.precision > 4096) spec.precision = 4096;
    for (;;) {
        char16_t c = format[i];
        if (c == u'h') {
            spec.size = spec.size == Size::kShort ? Size::kChar : Size::kShort;
            spec.narrowText = true;
        } else if (c == u'l') {
            spec.size = spec.size == Size::kLong ? Size::kLongLong : Size::kLong;
            spec.wideText = true;
        } else if (c == u'w') {
            spec.wideText = true;
        } else if (c == u'L') {
            spec.size = Size::kLongDouble;
        } else if (c == u'z') {
            spec.size = Size::kSizeT;
        } else if (c == u'j') {
            spec.size = Size::kIntMax;
        } else if (c == u't') {
            spec.size = Size::kPtrDiff;
        } else if (c == u'I') {
            if (format[i + 1] == u'6' && format[i + 2] == u'4') {
                spec.size = Size::kLongLong;
                i += 2;
            } else if (format[i + 1] == u'3' && format[i + 2] == u'2') {
                spec.size = Size::kDefault;
                i += 2;
            } else {
                spec.size = Size::kSizeT;
            }
        } else {
            break;
        }
        ++i;
    }
    if (format[i] == 0 || format[i] > 0x7F) return 0;
    spec.conversion = static_cast<char>(format[i]);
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
        if (format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        Spec spec;
        size_t next = ParseSpec(format, i + 1, spec, args);
        if (next == 0) return;  // a broken conversion ends the output
        switch (spec.conversion) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
                AppendInteger(out, spec, args);
                break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                if (spec.size == Size::kLongDouble)
                    AppendNumber(out, NarrowFormat(spec, "L"), va_arg(*args, long double));
                else
                    AppendNumber(out, NarrowFormat(spec, ""), va_arg(*args, double));
                break;
            case 'p':
                AppendNumber(out, NarrowFormat(spec, ""), va_arg(*args, void*));
                break;
            case 's':
                if (spec.wideText) spec.narrowText = false;
                AppendText(out, spec, args);
                break;
            case 'S':
                spec.narrowText = !spec.wideText;
                AppendText(out, spec, args);
                break;
            case 'c':
                if (spec.wideText) spec.narrowText = false;
                AppendChar(out, spec, args);
                break;
            case 'C':
                spec.narrowText = !spec.wideText;
                AppendChar(out, spec, args);
                break;
            case 'n':
                va_arg(*args, void*);
                break;
            default:
                return;  // unknown conversion: stop rather than misread arguments
        }
        i = next;
    }
}

}  // namespace vanta

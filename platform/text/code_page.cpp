#include "platform/text/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/unicode.h"

namespace platform {
namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr char kDefaultCharacter = '?';

std::string IconvName(CodePage page) { return "CP" + std::to_string(page); }

// One conversion descriptor.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (valid()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// The descriptor for a conversion, opened once per thread and kept (an open
// costs far more than converting a short text); null when iconv lacks the
// page. Descriptors keep shift state, so the caller's use starts with a reset.
iconv_t ThreadIconv(CodePage page, bool toWide) {
    struct Key {
        CodePage page;
        bool toWide;
    };
    thread_local std::vector<std::pair<Key, std::unique_ptr<Iconv>>> open;
    for (auto& [key, cd] : open) {
        if (key.page == page && key.toWide == toWide) {
            if (!cd->valid()) return nullptr;
            iconv(cd->get(), nullptr, nullptr, nullptr, nullptr);
            return cd->get();
        }
    }
    auto cd = toWide ? std::make_unique<Iconv>("UTF-16LE", IconvName(page))
                     : std::make_unique<Iconv>(IconvName(page), "UTF-16LE");
    const iconv_t handle = cd->valid() ? cd->get() : nullptr;
    open.emplace_back(Key{page, toWide}, std::move(cd));
    return handle;
}

// Runs a conversion to its end. At input the converter refuses, onInvalid
// gets the rest of the input and whether it is only cut short (a sequence
// that the end of the input breaks off); it writes its own replacement to out
// and says how many bytes to skip.
template <class OnInvalid>
void RunIconv(iconv_t cd, std::string_view input, std::string& out, OnInvalid onInvalid) {
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char chunk[4096];
    for (;;) {
        const bool flushing = inLeft == 0;  // writes what a stateful page still owes
        char* outPtr = chunk;
        size_t outLeft = sizeof chunk;
        size_t result = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                 : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, static_cast<size_t>(outPtr - chunk));
        if (result != static_cast<size_t>(-1)) {
            if (flushing) return;
            continue;
        }
        if (error == E2BIG) continue;
        if (flushing || (error != EILSEQ && error != EINVAL)) return;
        size_t skip = onInvalid(std::string_view(in, inLeft), error == EINVAL);
        skip = std::min(std::max<size_t>(skip, 1), inLeft);
        in += skip;
        inLeft -= skip;
    }
}

std::string ToUtf16LeBytes(std::u16string_view text) {
    std::string bytes;
    AppendUtf16LeBytes(bytes, text);
    return bytes;
}

WideText IconvToWide(CodePage page, std::string_view bytes) {
    WideText result;
    const iconv_t cd = ThreadIconv(page, true);
    if (cd == nullptr) return result;
    result.supported = true;
    std::string utf16;
    RunIconv(cd, bytes, utf16, [&](std::string_view rest, bool cutShort) {
        ++result.replaced;
        AppendUtf16LeBytes(utf16, std::u16string_view(&kReplacementCharacter, 1));
        // A sequence cut off by the end of the input is replaced as a whole.
        return cutShort ? rest.size() : size_t{1};
    });
    result.text = Utf16LeBytesToText(utf16);
    return result;
}

NarrowText IconvFromWide(CodePage page, std::u16string_view text) {
    NarrowText result;
    const iconv_t cd = ThreadIconv(page, false);
    if (cd == nullptr) return result;
    result.supported = true;
    RunIconv(cd, ToUtf16LeBytes(text), result.text, [&](std::string_view rest, bool) {
        ++result.replaced;
        result.text.push_back(kDefaultCharacter);
        // Skip one character: a surrogate pair is two units.
        std::u16string next = Utf16LeBytesToText(rest.substr(0, 4));
        if (next.size() == 2 && next[0] >= 0xD800 && next[0] <= 0xDBFF && next[1] >= 0xDC00 && next[1] <= 0xDFFF) {
            return size_t{4};
        }
        return std::min<size_t>(2, rest.size());
    });
    return result;
}

}  // namespace

CodePage AnsiCodePage() { return kCodePageUtf8; }

CodePage ResolveCodePage(CodePage page) { return page == kCodePageAnsi ? AnsiCodePage() : page; }

bool IsCodePageSupported(CodePage page) {
    page = ResolveCodePage(page);
    if (page == kCodePageUtf8 || page == kCodePageUtf16Le) return true;
    return ThreadIconv(page, true) != nullptr;
}

WideText MultiByteToWide(CodePage page, std::string_view bytes) {
    page = ResolveCodePage(page);
    if (page == kCodePageUtf8) {
        Utf16Conversion converted = Utf8ToUtf16(bytes);
        return {std::move(converted.text), converted.invalid, true};
    }
    if (page == kCodePageUtf16Le) {
        WideText result{Utf16LeBytesToText(bytes), bytes.size() % 2, true};
        if (result.replaced) result.text.push_back(kReplacementCharacter);
        return result;
    }
    return IconvToWide(page, bytes);
}

NarrowText WideToMultiByte(CodePage page, std::u16string_view text) {
    page = ResolveCodePage(page);
    if (page == kCodePageUtf8) {
        Utf8Conversion converted = Utf16ToUtf8(text);
        return {std::move(converted.text), converted.invalid, true};
    }
    if (page == kCodePageUtf16Le) return {ToUtf16LeBytes(text), 0, true};
    return IconvFromWide(page, text);
}

}  // namespace platform

// Converts any bytes from the client's code pages to UTF-16 and back; the
// UTF-8 escape form must give every byte back unchanged.
// fuzz-deps: platform_text
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/unicode.h"
#include "platform/text/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (platform::CodePage page : {platform::kCodePage932, platform::kCodePage1252, platform::kCodePageUtf8,
                                    platform::kCodePageUtf16Le}) {
        platform::WideText wide = platform::MultiByteToWide(page, bytes);
        if (!wide.supported) std::abort();
        platform::NarrowText back = platform::WideToMultiByte(page, wide.text);
        if (wide.replaced == 0 && page != platform::kCodePage932 && back.text != bytes) std::abort();
    }
    platform::Utf16Conversion escaped = platform::Utf8ToUtf16(bytes, platform::InvalidInput::Escape);
    if (platform::Utf16ToUtf8(escaped.text, platform::InvalidInput::Escape).text != bytes) std::abort();
    return 0;
}

// The play-time alarm's text from the text table, used as a format: the
// first eight bytes are the hours and minutes (little-endian), the rest the
// text as UTF-8. A text the check accepts formats them and is held to the
// alarm's length.
// fuzz-deps: app core_memory platform_os
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/alarm_text.h"
#include "platform/os/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    std::memcpy(&hours, data, 4);
    std::memcpy(&minutes, data + 4, 4);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 8), size - 8);
    const std::u16string format = platform::Utf8ToUtf16(bytes, platform::InvalidInput::Escape).text;
    if (!IsAlarmFormat(format)) return 0;
    const std::u16string text = FormatAlarmText(format.c_str(), hours, minutes);
    if (text.size() > kAlarmTextMax) std::abort();
    // The text is a C string: a NUL ends it.
    const std::u16string plain = format.substr(0, format.find(u'\0'));
    if (plain.find(u'%') == std::u16string::npos && text != plain.substr(0, kAlarmTextMax)) std::abort();
    return 0;
}

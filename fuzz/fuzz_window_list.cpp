// fuzz-deps: platform_window
// The list of windows another process publishes for the running-client search.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window/window_list_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto list = platform::ParseWindowList(text, &error);
    if (list) {
        // What parses must format and parse back to the same windows.
        auto again = platform::ParseWindowList(platform::FormatWindowList(*list), nullptr);
        if (!again || again->windows.size() != list->windows.size()) __builtin_trap();
    }
    return 0;
}

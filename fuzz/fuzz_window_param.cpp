// The window parameter document over arbitrary bytes: parsing never reads past
// the input, names stay within 255 characters and lookups on whatever was
// built are safe.
// fuzz-deps: ui_framework
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/framework/window_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // exact size: overreads are caught
    WindowParamDoc& doc = WindowParamDoc::Instance();
    doc.Parse(bytes.data(), bytes.size());
    for (const WindowParamDoc::Window& window : doc.Windows()) {
        if (window.id < -1 || window.id >= kWindowParamCount) std::abort();
        for (const WindowParamDoc::Part& part : window.parts) {
            if (part.name.size() > 255) std::abort();
            GetLayoutBox(window.id, part.name.c_str());
            int32_t value = 0;
            const std::u16string path = part.name + u"/CODE[@KEY='px'";
            GetWindowParamInt(&value, window.id, path.c_str());
        }
    }
    doc.Clear();
    return 0;
}

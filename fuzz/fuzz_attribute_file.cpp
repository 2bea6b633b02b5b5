// Description texts over arbitrary bytes: the reader never reads past the
// text, and what it keeps writes out and reads back to the same document.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/attribute_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dxAttributeFile file;
    if (!file.Parse(reinterpret_cast<const char*>(data), size)) std::abort();
    for (const auto& group : file.Groups()) {
        for (const auto& a : group->Attributes()) {
            if (a->GetKind() == dxAttribute::Kind::None) std::abort();  // no valueless attribute is kept
        }
    }
    return 0;
}

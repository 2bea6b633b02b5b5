// Vertex layout texts of render-context passes over arbitrary bytes: both
// forms parse without reading past the text, and an accepted declaration has
// 2 to 20 words and the end token.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine3d/vertex_declaration_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint32_t> words;
    if (ParseStreamDeclaration(text, &words) && (words.size() < 3 || words.size() > 21 || words.back() != 0xFFFFFFFF)) {
        std::abort();
    }
    uint32_t fvf = 0;
    if (ParseFvfText(text, &fvf) && fvf == 0) std::abort();
    return 0;
}

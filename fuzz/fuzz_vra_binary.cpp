// The binary resource document reader over arbitrary bytes. A document that
// reads must write again, and the written form must read back to the same tree.
// fuzz-deps: core_vra
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/memory/byte_buffer.h"
#include "core/vra/vra.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::vector<uint8_t> bytes(data, data + size);  // exact size: overreads are caught
    vanta::vntVRA doc;
    if (!doc.ReadVraBinary(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        Check(doc.Root() == nullptr);
        return 0;
    }
    Check(doc.Root() != nullptr);
    vanta::vntBuffer written;
    Check(doc.WriteVraBinary(written));
    vanta::vntVRA again;
    Check(again.ReadVraBinary(written.Storage(), written.Position()));
    std::string first;
    std::string second;
    Check(vanta::FormatVraText(doc.Root(), first));
    Check(vanta::FormatVraText(again.Root(), second));
    Check(first == second);
    return 0;
}

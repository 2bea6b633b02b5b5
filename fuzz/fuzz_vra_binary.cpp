// The binary resource document reader over arbitrary bytes. A document that
// reads must write again, and the written form must read back to the same tree.
// The bytes are also a binary document file loaded through the file loader
// by the layout document kinds, which keep only what the reader read.
// fuzz-deps: core_vra
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/byte_buffer.h"
#include "core/vra/vra.h"
#include "fuzz/fuzz_vra_files.h"

using fuzz_vra::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::vector<uint8_t> bytes(data, data + size);  // exact size: overreads are caught
    const fuzz_vra::Loaded loaded = fuzz_vra::LoadFile("input.bin", data, size);
    vanta::vntVRA doc;
    if (!doc.ReadVraBinary(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        Check(doc.Root() == nullptr);
        Check(!loaded.layouts && !loaded.list);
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
    Check(!loaded.layouts || loaded.layoutsText == first);
    Check(!loaded.list || loaded.listText == first);
    return 0;
}

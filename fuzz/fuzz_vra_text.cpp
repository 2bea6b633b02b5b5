// The text resource document reader over arbitrary bytes. A document that
// reads must dump to text that reads back to the same dump, and must pass
// through the binary form unchanged; the document kinds validate it too, from
// memory and from a text document file loaded through the file loader, and
// both ways must agree.
// fuzz-deps: core_vra
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/byte_buffer.h"
#include "core/vra/ui_vra.h"
#include "fuzz/fuzz_vra_files.h"

using fuzz_vra::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::vector<char> text(data, data + size);  // exact size: overreads are caught
    const auto length = static_cast<uint32_t>(text.size());
    const fuzz_vra::Loaded loaded = fuzz_vra::LoadFile("input.vra", data, size);
    vanta::vntVRA doc;
    if (!doc.ReadVraText(text.data(), length)) {
        Check(doc.Root() == nullptr);
        Check(!loaded.layouts && !loaded.list);
        return 0;
    }
    std::string dump;
    Check(vanta::FormatVraText(doc.Root(), dump));
    vanta::vntVRA reread;
    Check(reread.ReadVraText(dump.data(), static_cast<uint32_t>(dump.size())));
    std::string again;
    Check(vanta::FormatVraText(reread.Root(), again));
    Check(again == dump);

    vanta::vntBuffer binary;
    if (doc.WriteVraBinary(binary)) {  // fails only for an archive too large to read
        vanta::vntVRA back;
        Check(back.ReadVraBinary(binary.Storage(), binary.Position()));
        std::string fromBinary;
        Check(vanta::FormatVraText(back.Root(), fromBinary));
        Check(fromBinary == dump);
    }

    vanta::vntUILayoutDataVRA layouts;
    Check(layouts.LoadFromMemory(text.data(), length) == loaded.layouts);
    if (loaded.layouts) {
        for (uint32_t i = 0; i < layouts.GetEntryCount(); ++i) Check(layouts.GetEntryNode(i) != nullptr);
        Check(loaded.layoutsText == dump);
    }
    vanta::vntUILayoutListVRA list;
    Check(list.LoadFromMemory(text.data(), length) == loaded.list);
    Check(!loaded.list || loaded.listText == dump);
    if (loaded.list && list.GetItemCount() != 0) {
        const vanta::vntString first = list.GetItemName(0);
        Check(list.RemoveItem(first.Text()));
        for (uint32_t i = 0; i < list.GetItemCount(); ++i)
            Check(list.GetItemFile(i) >= 0 && static_cast<uint32_t>(list.GetItemFile(i)) < list.GetFileCount());
    }
    return 0;
}

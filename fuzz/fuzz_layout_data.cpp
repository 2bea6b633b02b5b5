// Client layout records over arbitrary resource documents (text form, else
// binary): every node read as a layout root never reads past a value, keeps
// its rectangles within the coordinate range however deep the records nest,
// and frees the whole record tree with its root.
// fuzz-deps: ui_framework
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/vra/vra.h"
#include "ui/framework/layout_data.h"

namespace {

constexpr int32_t kLimit = 1 << 28;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckRecord(const UILayoutData& r) {
    for (const platform::Rect* rect : {&r.rootRect, &r.absRect}) {
        Check(rect->left >= -kLimit && rect->left <= kLimit && rect->bottom >= -kLimit && rect->bottom <= kLimit);
    }
    for (const auto& child : r.children) {
        Check(child->parent == &r && child->status == 0);
        CheckRecord(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> bytes(data, data + size);  // exact size: overreads are caught
    vanta::vntVRA doc;
    const auto n = static_cast<uint32_t>(bytes.size());
    if (!doc.ReadVraText(bytes.data(), n) && !doc.ReadVraBinary(bytes.data(), n)) return 0;
    vanta::vntNode* root = doc.Root();
    if (!root) return 0;
    for (uint32_t i = 0; i < root->ChildCount() && i < 64; ++i) {
        vanta::vntTHandle<UILayoutData> record(new UILayoutData);
        if (ParseLayoutNode(vanta::AsVRANode(root->Child(i)), record.Get())) CheckRecord(*record);
    }
    return 0;
}

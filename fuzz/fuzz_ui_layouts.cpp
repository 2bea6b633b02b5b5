// The client's layout records over arbitrary bytes (text form, else binary):
// every document node read as a layout record, then built into controls under
// a window. Record rectangles stay within bounds, children point back to
// their parent, and every built control is a child of the window that goes
// with its component.
// fuzz-deps: ui_framework
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/vra/vra.h"
#include "fuzz/fuzz_vra_nodes.h"
#include "ui/framework/ui_layout_cli.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Nodes read as layouts per input, and records built at most per layout, so
// that deep or wide trees stay quick.
constexpr uint32_t kMaxNodes = 64;
constexpr uint32_t kMaxRecords = 256;
constexpr int32_t kLimit = 1 << 28;

bool InBounds(const vanta::Rect& r) {
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) {
        if (v < -kLimit || v > kLimit) return false;
    }
    return true;
}

// Checks the record tree and answers its number of records.
uint32_t CheckRecords(const UILayoutData& record) {
    Check(record.status == 0);
    Check(InBounds(record.rootRect) && InBounds(record.absRect));
    uint32_t count = 1;
    for (const auto& child : record.children) {
        Check(child && child->parent == &record && child->node.Get() == nullptr);
        count += CheckRecords(*child);
    }
    return count;
}

void BuildLayout(vanta::vntVRANode& node) {
    vanta::vntTHandle<UILayoutData> record(new UILayoutData());
    if (!ParseLayoutNode(&node, record.Get())) return;
    if (CheckRecords(*record) > kMaxRecords) return;
    vanta::CCtrlWindow window;
    window.Create(0, vanta::kKindWindow, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 64, 64}, nullptr, 1);
    {
        UIComponentMap built = BuildLayoutComponents(record.Get(), &window, &GetUIComponentFactoryForCli());
        for (const auto& [key, component] : built) {
            Check(component && component->Control() != nullptr && component->Control()->parent == &window);
        }
    }
    Check(window.firstChild == nullptr);  // the components took their controls with them
    window.Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vanta::vntVRA doc;
    if (!fuzz_vra_nodes::ReadDocument(data, size, doc)) return 0;
    fuzz_vra_nodes::ForEachDocumentNode(doc.Root(), kMaxNodes, BuildLayout);
    return 0;
}

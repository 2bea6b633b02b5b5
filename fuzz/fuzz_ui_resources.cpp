// The toolkit's readers of interface resource documents over arbitrary bytes
// (text form, else binary): the parts manager's Parse, the component type
// read, the layout list entries, and every node played as an animation on a
// picture box. Nothing reads past a value's elements, a part always has a
// name that can be looked up again, and applied values stay within bounds.
// fuzz-deps: ui_toolkit
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/vra/ui_vra.h"
#include "fuzz/fuzz_vra_nodes.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ui_anim_controller.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Nodes played as animations per input, so that deep or wide trees stay quick.
constexpr uint32_t kMaxNodes = 256;

void CheckParts(vanta::vntVRANode* root) {
    vanta::vntUIPartsManager parts;
    parts.Parse(root);
    for (uint32_t i = 0; i < parts.GetImageCount(); ++i) {
        const char* name = parts.GetImageName(static_cast<int32_t>(i));
        Check(name != nullptr && parts.FindImage(name) == static_cast<int32_t>(i));
    }
    Check(parts.GetImageName(static_cast<int32_t>(parts.GetImageCount())) == nullptr);
}

void CheckControl(const vanta::CCtrlBase& control) {
    Check(control.GetAlpha() >= 0.0f && control.GetAlpha() <= 1.0f);
    Check(std::abs(control.rect.left) <= vanta::kUICoordinateLimit);
    Check(!std::isnan(control.GetRotation()));
}

void PlayNode(const vanta::vntVRANode& node, vanta::CPicBox& picture) {
    vanta::vntTHandle<vanta::vntUIAnimController> controller(new vanta::vntUIAnimController());
    if (!controller->Load(&node, &picture, 0xFFFF)) return;
    for (float step : {0.0f, 0.25f, 1.0f, 1e6f}) {
        controller->Update(step);
        CheckControl(picture);
    }
    controller->SetTime(-1.0f);
    controller->Update(0.0f);
    controller->RestoreStart();
    Check(controller->GetTracker(vanta::kUIAnimNone) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vanta::vntVRA doc;
    if (!fuzz_vra_nodes::ReadDocument(data, size, doc)) return 0;

    CheckParts(vanta::AsVRANode(doc.Root()));

    vanta::vntUILayoutListVRA list;
    const std::vector<char> bytes(data, data + size);  // exact size: overreads are caught
    if (list.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        vanta::vntUILayoutManager layouts;
        Check(layouts.LoadListEntries(list));
        for (uint32_t i = 0; i < list.GetItemCount(); ++i) layouts.Find(list.GetItemName(i).Text());
    }

    vanta::CPicBox picture;
    picture.Create(0, vanta::Rect{0, 0, 32, 32}, nullptr, 1);
    fuzz_vra_nodes::ForEachDocumentNode(doc.Root(), kMaxNodes, [&picture](const vanta::vntVRANode& node) {
        vanta::ComponentTypeOf(&node);
        PlayNode(node, picture);
    });
    picture.Destroy();
    return 0;
}

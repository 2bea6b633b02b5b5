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

void WalkNodes(vanta::vntNode* root, vanta::CPicBox& picture) {
    std::vector<vanta::vntNode*> pending{root};
    uint32_t played = 0;
    while (!pending.empty() && played < kMaxNodes) {
        vanta::vntNode* node = pending.back();
        pending.pop_back();
        if (const vanta::vntVRANode* vra = vanta::AsVRANode(node)) {
            vanta::ComponentTypeOf(vra);
            PlayNode(*vra, picture);
            ++played;
        }
        for (uint32_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::vector<char> bytes(data, data + size);  // exact size: overreads are caught
    const auto length = static_cast<uint32_t>(bytes.size());
    vanta::vntVRA doc;
    if (!doc.ReadVraText(bytes.data(), length) && !doc.ReadVraBinary(bytes.data(), length)) return 0;

    CheckParts(vanta::AsVRANode(doc.Root()));

    vanta::vntUILayoutListVRA list;
    if (list.LoadFromMemory(bytes.data(), length)) {
        vanta::vntUILayoutManager layouts;
        Check(layouts.LoadListEntries(list));
        for (uint32_t i = 0; i < list.GetItemCount(); ++i) layouts.Find(list.GetItemName(i).Text());
    }

    vanta::CPicBox picture;
    picture.Create(0, vanta::Rect{0, 0, 32, 32}, nullptr, 1);
    WalkNodes(doc.Root(), picture);
    picture.Destroy();
    return 0;
}

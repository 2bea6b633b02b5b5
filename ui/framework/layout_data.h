#pragma once
// Client layout records: a layout node ("layout" with "ctrl" children to any
// depth) read into a tree of counted records, and one control built per
// record as a child of a window, returned by name. Component kinds by the
// record's type: "WINDOW" (places the window), "MOVE", "RESIZE" (makes it
// sizable), "LABEL", "EDIT", "BUTTON", "IMAGE" and "DUMMY" (pictures).
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/memory/ref_object.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_node.h"
#include "platform/window/geometry.h"
#include "ui/toolkit/ui_component_factory.h"

namespace vanta {
class CCtrlBase;
}

class UILayoutData : public vanta::vntRefObject {
public:
    // Not loaded: status 1, texts empty, numbers 0, no parent, no children, no node.
    void Reset();

    int32_t status = 1;
    vanta::vntTHandle<vanta::vntVRANode> node;
    std::string name, type, parts, text, font, placeHolderText, custom;
    std::string normal, press, hover, disable, focus;
    int32_t textColor = 0, placeHolderColor = 0, flags = 0, editFlags = 0, limitChars = 0, limitLines = 0;
    int8_t charSpace = 0, lineSpace = 0, enableIme = 0, alignment = 0, base = 0;
    platform::Rect rect{};      // x, y, width, height as read
    platform::Rect rootRect{};  // relative to the root record's window
    platform::Rect absRect{};   // relative to the root's own parent
    UILayoutData* parent = nullptr;
    std::vector<vanta::vntTHandle<UILayoutData>> children;
};

// One built control, owned: it is destroyed when the component goes.
class UIComponent : public vanta::vntRefObject {
public:
    explicit UIComponent(std::unique_ptr<vanta::CCtrlBase> ctrl = nullptr);
    ~UIComponent() override;
    vanta::CCtrlBase* Control() const { return control_.get(); }

private:
    std::unique_ptr<vanta::CCtrlBase> control_;
};

class UIComponentFactoryForCli : public vanta::vntUIComponentFactory {
public:
    static UIComponentFactoryForCli& Instance();
    // The component of a record's type; null for an unknown type, or for
    // "WINDOW", "MOVE" and "RESIZE" without a parent.
    virtual vanta::vntTHandle<UIComponent> CreateFromLayoutData(UILayoutData* record, vanta::CCtrlBase* parent);
};

using UIComponentMap = std::map<std::string, vanta::vntTHandle<UIComponent>>;

// The record of a layout of the client's layout manager; status 1 when the
// layout is not found.
vanta::vntTHandle<UILayoutData> LoadLayoutData(const char* name);
// Fills a record and its child records from a node; false for a null node or
// record, or a node without a "rect" of four int32 elements.
bool ParseLayoutNode(vanta::vntVRANode* node, UILayoutData* record);
// Builds every record's control under the window (children before parents,
// the last child first) and answers them by name ("name", "name_0", "name_1"...).
UIComponentMap BuildLayoutComponents(UILayoutData* root, vanta::CCtrlBase* window, UIComponentFactoryForCli* factory);

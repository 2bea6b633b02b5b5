#pragma once
// Client layouts: a layout node describes one window ("layout") and its
// controls ("ctrl" children, to any depth). LoadLayoutData reads the named
// layout of the layout manager into a tree of UILayoutData records;
// BuildLayoutComponents makes one control per record, every one a direct
// child of the given window, and answers them by name. The components own
// their controls.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/memory/ref_object.h"
#include "core/vra/ref_handle.h"
#include "core/vra/vra_node.h"
#include "platform/window/geometry.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ui_component_factory.h"

// One record of a layout: the values of its node and where it lies.
class UILayoutData : public vanta::vntRefObject {
public:
    UILayoutData() { Reset(); }

    // Not loaded: status 1, empty texts, zero numbers and rectangles, no
    // parent, children or node.
    void Reset();

    int32_t status = 1;  // 0 once parsed
    vanta::vntTHandle<vanta::vntVRANode> node;  // the root record's layout node
    std::string name;
    std::string type;
    std::string parts;
    std::string text;
    std::string font;
    std::string placeHolderText;
    std::string custom;
    std::string normal;
    std::string press;
    std::string hover;
    std::string disable;
    std::string focus;
    int32_t textColor = 0;
    int32_t placeHolderColor = 0;
    int32_t flags = 0;
    int32_t editFlags = 0;
    int32_t limitChars = 0;
    int32_t limitLines = 0;
    int8_t charSpace = 0;
    int8_t lineSpace = 0;
    int8_t enableIme = 0;
    int8_t alignment = 0;
    int8_t base = 0;
    vanta::Rect rect{};      // x, y, width, height as read
    vanta::Rect rootRect{};  // relative to the root record's window
    vanta::Rect absRect{};   // relative to the root's own parent
    UILayoutData* parent = nullptr;
    std::vector<vanta::vntTHandle<UILayoutData>> children;
};

// One built control (or none); the control goes with the component.
class UIComponent : public vanta::vntRefObject {
public:
    UIComponent() = default;
    explicit UIComponent(std::unique_ptr<vanta::CCtrlBase> made) : control(std::move(made)) {}
    // Closes the control through its own Destroy first, so that its window
    // forgets it, then frees it.
    ~UIComponent() override {
        if (control) control->Destroy();
    }
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;
    vanta::CCtrlBase* Control() const { return control.get(); }

    std::unique_ptr<vanta::CCtrlBase> control;
};

using UIComponentMap = std::map<std::string, vanta::vntTHandle<UIComponent>>;

class UIComponentFactoryForCli : public vanta::vntUIComponentFactory {
public:
    // The component of the record's type, its control made below parent at
    // the record's root rectangle; null for an unknown type, and for
    // "WINDOW", "MOVE" and "RESIZE" without a parent. A component answered
    // without control is one whose set-up acted on the parent (or whose
    // control could not be made).
    virtual vanta::vntTHandle<UIComponent> CreateFromLayoutData(const UILayoutData& record, vanta::CCtrlBase* parent);
};

// The client's one component factory (its creator registry stays empty).
UIComponentFactoryForCli& GetUIComponentFactoryForCli();

// Fills the record and its child records from the node. False for a null
// node, and for a node without a four-element int32 "rect": that record
// stays not loaded, and a child record of that kind is left out of its
// parent.
bool ParseLayoutNode(vanta::vntVRANode* node, UILayoutData* record);

// The record tree of the layout manager's layout of the name; status 1 when
// there is none.
vanta::vntTHandle<UILayoutData> LoadLayoutData(const char* name);

// The controls of a loaded record tree under window, keyed by record name
// (a repeated name takes "_0", "_1", ... after it); empty for a null factory
// or root, or a root not loaded.
UIComponentMap BuildLayoutComponents(UILayoutData* root, vanta::CCtrlBase* window, UIComponentFactoryForCli* factory);

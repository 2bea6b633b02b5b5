#pragma once
// The client's UI test window: a dialog whose controls come from a layout of
// the layout manager, built under it with the client's component factory and
// kept until the window is destroyed.
#include "ui/framework/ui_layout_cli.h"
#include "ui/toolkit/ctrl_dialog.h"

class CUITestWnd : public CCtrlDialog {
public:
    CUITestWnd() = default;
    ~CUITestWnd() override { components_.clear(); }

    // Builds the controls of the named layout under the window (which must be
    // created); false, with no control, when no such layout is found.
    bool LoadLayout(const char* name);
    int32_t Destroy() override;

    const UIComponentMap& Components() const { return components_; }

private:
    UIComponentMap components_;
};

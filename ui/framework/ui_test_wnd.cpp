/*
 * Rebuilds a dialog's controls from a named layout, dropping the old components before building
 * and before the dialog closes.
 */
#include "ui/framework/ui_test_wnd.h"

bool CUITestWnd::LoadLayout(const char* name) {
    components_.clear();
    vanta::vntTHandle<UILayoutData> layout = LoadLayoutData(name);
    components_ = BuildLayoutComponents(layout.Get(), this, &GetUIComponentFactoryForCli());
    return layout->status == 0;
}

int32_t CUITestWnd::Destroy() {
    components_.clear();
    return CCtrlDialog::Destroy();
}

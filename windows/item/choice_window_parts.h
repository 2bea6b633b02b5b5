#pragma once
// Pieces the small item windows share: a layout part's box with a fallback,
// the OK and Cancel buttons with their pictures, a window of a layout's
// base size centred on the desktop, and the confirmation windows' item
// icon, name and message. Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// The part's box of the named layout window; fallback when it is missing.
vanta::Rect ItemLayoutBox(const char16_t* window, const char16_t* part, const vanta::Rect& fallback);
// OK and Cancel (ids 1 and 2 unless given) with the shared button pictures.
void CreateOkCancelButtons(vanta::CButton& ok, vanta::CButton& cancel, vanta::CCtrlBase* parent,
                           const vanta::Rect& okRect, const vanta::Rect& cancelRect, int32_t okId = kIdOk,
                           int32_t cancelId = kIdCancel);
// A visible, captioned window with a close icon, of the layout's base size
// (cx, cy when missing), centred on the desktop; false without a desktop.
bool CreateCentredItemWindow(CCtrlDialog& window, const char16_t* layout, const std::u16string& title, int32_t id,
                             int32_t cx, int32_t cy);
// The confirmation windows' controls: the disabled item icon at (9,24),
// the name and message texts and OK and Cancel from the layout's parts
// "STC_NAME", "STC_MESSAGE", "BTN_OK" and "BTN_CANCEL".
struct ItemConfirmControls {
    CItemIcon icon;
    vanta::CStatic name, message;
    vanta::CButton ok, cancel;
    void Create(CCtrlDialog& window, const char16_t* layout, int32_t iconId);
};

#pragma once
// A one-line text entry window: an edit line with OK and Cancel buttons,
// created by the window that derives from it and deleting itself when closed.
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_edit.h"

class CStringWin : public CCtrWinPtr {
public:
    // The edit's text (empty for none).
    std::u16string EditText() const;

    vanta::CEditLine edit;
    vanta::CButton okButton;
    vanta::CButton cancelButton;
};

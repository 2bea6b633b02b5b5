#pragma once
// The privilege notice: a small fixed window with one text explaining the
// privileges of accounts protected by a one-time password.
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CPrivilegeWnd : public CCtrlDialog {
public:
    static CPrivilegeWnd& Instance();
    int32_t OnCreate() override;
    vanta::CStatic text;
};

// Creates the notice when it is not open; in every case centres and raises it.
void OpenPrivilegeWnd();
void ClosePrivilegeWnd();
bool IsPrivilegeWndOpen();

#pragma once
// The handlers' notices: a modal box with one OK button.
#include <string>

#include "ui/framework/msg_box.h"

inline void ShowNoticeBox(const std::u16string& text) {
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

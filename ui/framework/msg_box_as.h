#pragma once
// Message boxes of a caller's own class: a box made with new, shown like
// ShowMsgBox under a control id of its kind (deleted when it is gone, or
// here when it cannot be shown).
#include <cstdint>

#include "ui/framework/msg_box.h"

CMsgBox* ShowMsgBoxAs(CMsgBox* box, int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal,
                      MsgBoxType type, uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag,
                      vanta::CCtrl* owner, int32_t answerId);

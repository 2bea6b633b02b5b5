#pragma once
// Message boxes: heap boxes that delete themselves when they close. The
// answer reaches the owner as message 273 with the answer id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMsgBox {
public:
    std::u16string title;
    std::u16string text;
    bool modal = false;
    int32_t type = 0;  // 0 OK, 1 OK/Cancel, -1 no buttons
    uint32_t autoCloseMs = 0;
    int32_t answerId = 0;
};

// Shows a box; the box stays open until it is closed. Returns it.
CMsgBox* ShowMsgBox(const char16_t* title, const char16_t* text, bool modal, int32_t type, uint32_t autoCloseMs,
                    int32_t owner1, int32_t owner2, void* ownerCtrl, int32_t answerId);

// The boxes open now, oldest first.
const std::vector<std::unique_ptr<CMsgBox>>& GetOpenMsgBoxes();
// Closes every open box.
void CloseAllMsgBoxes();
// Closes one box; false when it is not open (already closed boxes are gone).
bool CloseMsgBox(const CMsgBox* box);
bool IsMsgBoxOpen(const CMsgBox* box);

#pragma once
// Message boxes: small heap dialogs on the desktop that show a text, an
// optional caption and one of three button sets, answer their owner control
// with message 273 (answer id or 2, box control id), may close themselves
// after a time, and delete themselves once they are destroyed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// Button sets: 0 OK, 1 OK and Cancel, -1 none; any other value shows no
// buttons but keeps the height of a button row.
using MsgBoxType = int32_t;
constexpr MsgBoxType kMsgBoxOk = 0;
constexpr MsgBoxType kMsgBoxOkCancel = 1;
constexpr MsgBoxType kMsgBoxNoButtons = -1;

// The family of a box, so that code finds its boxes among the open ones.
using MsgBoxKind = int32_t;
constexpr int32_t kMsgBoxCtrlId = 9;

// A window built on this deletes itself once it has been destroyed: it is
// created with new and never deleted by its opener.
class CCtrWinPtr : public CCtrlDialog {
public:
    void OnDestroy() override;
    // Gets rid of a window whose opening failed: destroyed (which deletes
    // it) when it was created, else deleted.
    static void Discard(CCtrWinPtr* window);
};

class CBaseMsgBox : public CCtrWinPtr {
public:
    CBaseMsgBox();
    ~CBaseMsgBox() override;

    int32_t Update() override;
    virtual MsgBoxKind GetKind() const { return kind; }
    // What a box of a request kind is about, so that its opener and the
    // desktop find it again: the id it asks about (the inviter of a party
    // box, the requester, friend, ring or attraction of the others), or the
    // character name of the block-list and bond boxes. None for a plain box.
    virtual std::optional<uint32_t> GetKeyId() const { return std::nullopt; }
    virtual const std::u16string* GetKeyName() const { return nullptr; }

    // Shows this (already constructed) box with control id 9; true.
    bool Show(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs,
              int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId);
    void CreateControls(const char16_t* text);

    MsgBoxType type = kMsgBoxOk;
    uint32_t autoCloseMs = 0;
    uint32_t createdTick = 0;
    MsgBoxKind kind = 0;
    vanta::CStatic textStatic;
    vanta::CButton okButton;
    vanta::CButton cancelButton;
    vanta::CCtrl* ownerCtrl = nullptr;
    int32_t answerId = 0;
    // Set while the box hands its answer out on its way to closing: an
    // owner that closes it from its handler leaves that to the box itself.
    bool answering = false;
    // The texts as shown (a null title is kept empty).
    std::u16string title;
    std::u16string text;
};

class CMsgBox : public CBaseMsgBox {
public:
    void OnOK() override;
    void OnCancel() override;
};

// The owner hears the answer after the box has gone, so its handler may open
// the next box.
class CMsgBox2 : public CMsgBox {
public:
    void OnOK() override;
    void OnCancel() override;
};

// A box in a doubly linked chain of boxes; it leaves the chain when deleted.
class CListMsgBox : public CMsgBox {
public:
    ~CListMsgBox() override;
    virtual void LinkAfter(CListMsgBox* other);
    virtual void Unlink();

    CListMsgBox* previous = nullptr;
    CListMsgBox* next = nullptr;
};

// The size of a box for the text: w + 32 by h + 32, where w, h are the text
// extent in font slot 2 plus 16 for a caption, a button row of 20 unless the
// type is -1, and at least 58 (type 0) or 130 (type 1) wide.
vanta::Rect* CalcMsgBoxRect(vanta::Rect* out, const char16_t* text, MsgBoxType type, bool hasTitle);

// An invisible child control that passes a box's answer (message 273 from
// box 9) on to its parent window, for windows that are no control
// themselves. Create it as a child of the window and give it as the owner.
class CMsgBoxAnswerRelay : public vanta::CCtrl {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

CMsgBox* ShowMsgBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs,
                    int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId);
CMsgBox* ShowMsgBoxWithId(int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                          uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                          int32_t answerId);
// Shows the given box, or a new CMsgBox2 for null.
CMsgBox2* ShowMsgBox2(CMsgBox2* box, const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                      uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                      int32_t answerId);

// The open boxes, oldest first.
const std::vector<CBaseMsgBox*>& GetOpenMsgBoxes();
// The first open box (oldest first, the order of the desktop's children)
// with control id 9 of that kind whose key id is key, or null.
CBaseMsgBox* FindMsgBox(MsgBoxKind kind, uint32_t key);
// As FindMsgBox, comparing the kept name exactly; a null name matches nothing.
CBaseMsgBox* FindMsgBoxByName(MsgBoxKind kind, const char16_t* name);
// Closes every box with control id 9 whose kind is one of kinds: the boxes
// are collected first, then each still open one is destroyed (a box's close
// may close another). Returns how many were closed.
int32_t CloseMsgBoxes(std::span<const MsgBoxKind> kinds);
// Every kind but the block-list box (5): what a return to the start screen
// and a server change close. Plain boxes (kind 0), such as the notice of why
// the game was left, stay.
inline constexpr MsgBoxKind kMsgBoxKindsButBlockList[] = {1, 2, 3, 4, 6, 7, 8, 9};
// Closes (destroys) every open box.
void CloseAllMsgBoxes();
// Closes one box; false when it is not open.
bool CloseMsgBox(const CBaseMsgBox* box);
bool IsMsgBoxOpen(const CBaseMsgBox* box);

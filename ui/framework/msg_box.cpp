/*
 * Builds message boxes, sizes them to their text, and tracks them from creation to deletion. The
 * Show functions all go through one creation routine, which fills the box's fields, creates the
 * window, enters it in a shared list and adds the text and buttons. The destructor takes it off
 * that list, so the find and close functions at the end work from the list alone. A button press
 * sends the answer to the owner control and closes the box; the order of these two steps is what
 * separates the two answering box classes.
 */
#include "ui/framework/msg_box.h"
#include "ui/framework/msg_box_as.h"

#include <algorithm>
#include <functional>
#include <new>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kFramelessColour = 0xC0C0C0C0;
constexpr int32_t kButtonWidth = 56;
constexpr int32_t kButtonHeight = 16;
// The distance between the left edges of the two buttons: 56 for the OK button plus a gap of 16.
constexpr int32_t kCancelOffset = 72;
constexpr int32_t kTextMargin = 16;
constexpr int32_t kCaptionRow = 16;
constexpr int32_t kButtonRow = 20;
constexpr uint32_t kButtonStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
// Raise without moving, sizing or activating.

std::vector<CBaseMsgBox*>& OpenBoxes() {
    // Holds a box from its successful creation until its destructor, in order of creation. The
    // pointers do not own the boxes.
    static std::vector<CBaseMsgBox*> boxes;
    return boxes;
}

platform::Size TextExtent(const char16_t* text) {
    CdxTexFont* font = vanta::GetTexFont(2);
    // Without a font or a text the extent is zero, so the box falls back to the minimum size of
    // its type.
    if (font == nullptr || text == nullptr) return platform::Size{0, 0};
    return font->GetTextExtent(text);
}

bool HasTitle(const char16_t* title) { return title != nullptr && title[0] != 0; }

void Answer(vanta::CCtrl* owner, int32_t answer, int32_t ctrlId) {
    if (owner != nullptr) owner->SendMessage(platform::WM_COMMAND, static_cast<uint32_t>(answer), ctrlId);
}

void SetButton(vanta::CButton& button, CBaseMsgBox& box, int32_t x, int32_t id, const int32_t images[4]) {
    // Measured from the bottom edge, so the box must already have its final height: in one 80 high
    // the button runs from 54 to 70 and leaves 10 below.
    const int32_t y = box.Height() - 26;
    button.Create(kButtonStyle, Rect{x, y, x + kButtonWidth, y + kButtonHeight}, &box, id);
    button.SetImages(images[0], images[1], images[2]);
    button.SetFocusAndDisabledImages(images[3], -1);
}

constexpr int32_t kOkImages[4] = {857, 859, 858, 860};
constexpr int32_t kCancelImages[4] = {862, 864, 863, 865};

// Steps shared by every way of showing a box; the caller picks the control id.
bool CreateBox(CBaseMsgBox& box, int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal,
               MsgBoxType type, uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
               int32_t answerId) {
    const bool captioned = HasTitle(title);
    uint32_t style = vanta::kStyleVisible;
    if (captioned) {
        style |= vanta::kStyleCaption;
    } else {
        box.frameColour = kFramelessColour;
    }
    Rect rect;
    // Only the size matters here, since the rectangle starts at -16, -16 and the box is centred
    // once its controls exist.
    CalcMsgBoxRect(&rect, text, type, captioned);
    // The type has to be stored before CreateControls runs, because that picks the buttons from
    // it.
    box.type = type;
    box.autoCloseMs = autoCloseMs;
    box.createdTick = platform::TimeGetTime();
    box.ownerCtrl = owner;
    box.answerId = answerId;
    box.title = captioned ? title : u"";
    box.text = text != nullptr ? text : u"";
    vanta::WindowCreateParams params{ownerTaskId, ownerTaskTag, -1, modal ? 1 : 0};
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    // On failure the box is not yet in the list and has no controls; the caller decides what
    // becomes of the object.
    if (!box.Create(captioned ? title : u"", style, rect, desktop, ctrlId, &params)) return false;
    OpenBoxes().push_back(&box);
    box.CreateControls(box.text.c_str());
    box.CenterWindow();
    return true;
}

// Leaves modal boxes alone, and also a modeless box that did not become the active window.
void RaiseIfActive(CBaseMsgBox& box) {
    if (!box.IsModal() && vanta::CCtrlBase::GetActiveWindow() == &box) box.SetWindowPos(-1, 0, 0, 0, 0, vanta::kNoSize | vanta::kNoMove | vanta::kNoActivate);
}

// Shows a box made by the caller; a modal one draws after the ordinary windows.
template <class Box>
Box* ShowNew(Box* box, int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
             uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
             int32_t answerId) {
    // Null arrives here when the nothrow allocation of a caller failed, and is passed on as the
    // result.
    if (box == nullptr) return nullptr;
    if (!CreateBox(*box, ctrlId, title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner, answerId)) {
        // The box belongs to this function from the call on, so after a failure the caller's
        // pointer is dead and only the returned null may be used.
        CCtrWinPtr::Discard(box);
        return nullptr;
    }
    if (modal) {
        box->layer = 1;
    } else {
        RaiseIfActive(*box);
    }
    return box;
}

}  // namespace

// The object must come from new, and no member may be touched once the destruction has run.
void CCtrWinPtr::OnDestroy() { delete this; }

void CCtrWinPtr::Discard(CCtrWinPtr* window) {
    if (window == nullptr) return;
    if (window->IsCreated()) {
        window->Destroy();
    } else {
        delete window;
    }
}

CBaseMsgBox::CBaseMsgBox() {
    decorationFlags = 0;
    SetActiveLook(1);
}

CBaseMsgBox::~CBaseMsgBox() {
    auto& boxes = OpenBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

int32_t CBaseMsgBox::Update() {
    // A time of 0 keeps the box open until something else closes it.
    if (autoCloseMs != 0 && platform::TimeGetTime() - createdTick >= autoCloseMs) {
        Destroy();
        // Destroy has deleted the object, so this returns at once without reading a member.
        return 0;
    }
    return 1;
}

bool CBaseMsgBox::Show(const char16_t* newTitle, const char16_t* newText, bool isModal, MsgBoxType newType,
                       uint32_t ms, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                       int32_t answer) {
    // Unlike the free Show functions, a failure here does not discard the box; it stays with the
    // caller.
    if (!CreateBox(*this, kMsgBoxCtrlId, newTitle, newText, isModal, newType, ms, ownerTaskId, ownerTaskTag, owner,
                   answer)) {
        return false;
    }
    RaiseIfActive(*this);
    return true;
}

void CBaseMsgBox::CreateControls(const char16_t* shown) {
    const platform::Size extent = TextExtent(shown);
    // A caption pushes the text down by its row, from 16 to 32.
    const int32_t top = HasCaption() ? kTextMargin + kCaptionRow : kTextMargin;
    textStatic.Create(vanta::kStyleVisible, shown, Rect{kTextMargin, top, kTextMargin + extent.cx, top + extent.cy},
                      this, 16);
    if (type == kMsgBoxOk) {
        SetButton(okButton, *this, (Width() - kButtonWidth) / 2, kIdOk, kOkImages);
        okButton.SetFocus();
    } else if (type == kMsgBoxOkCancel) {
        // 128 is the width of the button pair, 72 + 56. In a box 162 wide OK starts at 17 and
        // Cancel at 89, ending at 145, which leaves 17 on both sides.
        const int32_t x = (Width() - 128) / 2;
        SetButton(okButton, *this, x, kIdOk, kOkImages);
        SetButton(cancelButton, *this, x + kCancelOffset, kIdCancel, kCancelImages);
        cancelButton.SetFocus();
    }
}

// The owner control and the owner task hear the answer while the box still
// exists; the box closes itself after them (an owner that closes it from its
// handler leaves it to the box).
void CMsgBox::OnOK() {
    // Set before the answer goes out: a CloseMsgBox call from the owner's handler then reports
    // success without destroying the box, which is still needed for the closing call below.
    answering = true;
    Answer(ownerCtrl, answerId, id);
    CCtrlDialog::OnOK();
}

void CMsgBox::OnCancel() {
    answering = true;
    // Cancel reports its own fixed id; the answer id chosen by the opener stands for OK only.
    Answer(ownerCtrl, kIdCancel, id);
    CCtrlDialog::OnCancel();
}

void CMsgBox2::OnOK() {
    // Copied to locals because the members are gone by the time the answer is sent.
    vanta::CCtrl* owner = ownerCtrl;
    const int32_t answer = answerId, ctrlId = id;
    answering = true;
    CCtrlDialog::OnOK();  // the box is gone after this
    Answer(owner, answer, ctrlId);
}

void CMsgBox2::OnCancel() {
    vanta::CCtrl* owner = ownerCtrl;
    const int32_t ctrlId = id;
    answering = true;
    CCtrlDialog::OnCancel();
    Answer(owner, kIdCancel, ctrlId);
}

// The neighbours are joined before the object goes, so neither keeps a pointer to a deleted box.
CListMsgBox::~CListMsgBox() { CListMsgBox::Unlink(); }

void CListMsgBox::Unlink() {
    if (previous) previous->next = next;
    if (next) next->previous = previous;
    // With both links cleared, a second Unlink does nothing.
    previous = next = nullptr;
}

void CListMsgBox::LinkAfter(CListMsgBox* other) {
    if (other == nullptr || other == this) return;
    // Must come before next is read: if other already follows this box, unlinking changes next,
    // and without it other would end up pointing to itself. With A-B-C, A.LinkAfter(B) first
    // leaves A-C and then restores A-B-C.
    other->Unlink();
    other->previous = this;
    other->next = next;
    if (next) next->previous = other;
    next = other;
}

// For example, a text of 100 x 12 with a title and type 1 gives h = 12 + 16 + 20 = 48 and w = 130,
// so the box becomes 162 x 80.
Rect* CalcMsgBoxRect(Rect* out, const char16_t* text, MsgBoxType type, bool hasTitle) {
    const platform::Size extent = TextExtent(text);
    int32_t w = extent.cx, h = extent.cy;
    if (hasTitle) h += kCaptionRow;
    if (type != kMsgBoxNoButtons) h += kButtonRow;
    if (type == kMsgBoxOk) w = std::max(w, 58);
    if (type == kMsgBoxOkCancel) w = std::max(w, 130);
    *out = Rect{-16, -16, w + 16, h + 16};
    return out;
}

int32_t CMsgBoxAnswerRelay::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    return parent ? parent->OnMessage(message, wParam, lParam, result) : 0;
}

CMsgBox* ShowMsgBox(const char16_t* title, const char16_t* text, bool modal, MsgBoxType type, uint32_t autoCloseMs,
                    int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId) {
    return ShowMsgBoxWithId(kMsgBoxCtrlId, title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner,
                            answerId);
}

// A box with an id other than 9 is passed over by the find functions and CloseMsgBoxes, but
// CloseAllMsgBoxes still closes it.
CMsgBox* ShowMsgBoxWithId(int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                          uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                          int32_t answerId) {
    return ShowNew(new (std::nothrow) CMsgBox, ctrlId, title, text, modal, type, autoCloseMs, ownerTaskId,
                   ownerTaskTag, owner, answerId);
}

CMsgBox* ShowMsgBoxAs(CMsgBox* box, int32_t ctrlId, const char16_t* title, const char16_t* text, bool modal,
                      MsgBoxType type, uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag,
                      vanta::CCtrl* owner, int32_t answerId) {
    return ShowNew(box, ctrlId, title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner, answerId);
}

CMsgBox2* ShowMsgBox2(CMsgBox2* box, const char16_t* title, const char16_t* text, bool modal, MsgBoxType type,
                      uint32_t autoCloseMs, int32_t ownerTaskId, uint32_t ownerTaskTag, vanta::CCtrl* owner,
                      int32_t answerId) {
    if (box == nullptr) box = new (std::nothrow) CMsgBox2;
    return ShowNew(box, kMsgBoxCtrlId, title, text, modal, type, autoCloseMs, ownerTaskId, ownerTaskTag, owner,
                   answerId);
}

const std::vector<CBaseMsgBox*>& GetOpenMsgBoxes() { return OpenBoxes(); }

namespace {

// The open boxes with control id 9, oldest first: the order in which they
// sit among the desktop's children.
template <class Visit>
void ForEachDesktopBox(Visit visit) {
    // The visitor returns false to stop. It must not open or close boxes, since that changes the
    // vector being walked.
    for (CBaseMsgBox* box : OpenBoxes()) {
        if (box->id == kMsgBoxCtrlId && !visit(*box)) return;
    }
}

CBaseMsgBox* FindDesktopBox(MsgBoxKind kind, const std::function<bool(const CBaseMsgBox&)>& match) {
    CBaseMsgBox* found = nullptr;
    ForEachDesktopBox([&](CBaseMsgBox& box) {
        if (box.GetKind() != kind || !match(box)) return true;
        found = &box;
        return false;
    });
    return found;
}

}  // namespace

CBaseMsgBox* FindMsgBox(MsgBoxKind kind, uint32_t key) {
    // A box without a key id never matches, not even for key 0, because an empty optional differs
    // from every value.
    return FindDesktopBox(kind, [key](const CBaseMsgBox& box) { return box.GetKeyId() == key; });
}

CBaseMsgBox* FindMsgBoxByName(MsgBoxKind kind, const char16_t* name) {
    if (name == nullptr) return nullptr;
    return FindDesktopBox(kind, [name](const CBaseMsgBox& box) {
        const std::u16string* kept = box.GetKeyName();
        return kept != nullptr && *kept == name;
    });
}

int32_t CloseMsgBoxes(std::span<const MsgBoxKind> kinds) {
    std::vector<CBaseMsgBox*> matching;
    ForEachDesktopBox([&](CBaseMsgBox& box) {
        if (std::find(kinds.begin(), kinds.end(), box.GetKind()) != kinds.end()) matching.push_back(&box);
        return true;
    });
    int32_t closed = 0;
    for (CBaseMsgBox* box : matching) {
        // Closing an earlier box may have deleted this one, so the pointer is looked up in the
        // open list before it is followed. Boxes that vanished this way are not counted, while one
        // busy answering is.
        if (CloseMsgBox(box)) ++closed;
    }
    return closed;
}

void CloseAllMsgBoxes() {
    // Reads the list afresh each round, newest box first, because a discarded box removes itself
    // and may take others with it.
    while (!OpenBoxes().empty()) {
        CCtrWinPtr::Discard(OpenBoxes().back());
    }
}

bool CloseMsgBox(const CBaseMsgBox* box) {
    if (!IsMsgBoxOpen(box)) return false;
    if (!box->answering) const_cast<CBaseMsgBox*>(box)->Destroy();
    return true;
}

bool IsMsgBoxOpen(const CBaseMsgBox* box) {
    const auto& boxes = OpenBoxes();
    // Compares addresses only, so a pointer to a box that has already been deleted can be asked
    // about.
    return box != nullptr && std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

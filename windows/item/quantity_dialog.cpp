/*
 * Asks how many pieces of a stack an action takes, then runs the operation registered for the
 * caller's mode with that count. OpenMoveItem creates the one window on first use, stores the
 * request with Setup and shows it. Arrow buttons, keypad digits and the edit box feed chosen_
 * through the move_count rules. Confirm copies the fields into a MoveItemRequest, puts the dialog
 * back to idle and looks the mode up in the operation table. OK therefore has an effect just for
 * modes registered beforehand, and mode_ 0 stands for an idle dialog.
 */
#include "windows/item/quantity_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kMoveItemButtonStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kMoveItemBackColour = 0xC0C0C0C0;
constexpr uint32_t kMoveItemTextColour = 0xFF86411F;
constexpr uint32_t kMoveItemHighlight = 0xFF0099FF;
constexpr uint32_t kMoveItemFrameColour = 0xFF5A280F;
// Added to the edit's control id, this gives the wParam by which OnMessage recognises the edit's
// own command.
constexpr uint64_t kMoveItemEditCommand = 0x1000000;
constexpr int32_t kModeIncrement = 20;
constexpr int32_t kModeChipCount = 29;

// Indexed directly by mode, so the array has 30 slots for modes 1..29 and slot 0 stays empty.
// Being a function-local static, it exists by the time the first registration reaches it.
std::array<MoveItemOperation, kMoveItemModes + 1>& Operations() {
    static std::array<MoveItemOperation, kMoveItemModes + 1> operations;
    return operations;
}

Rect MoveItemBox(const char16_t* part) {
    Rect r{};
    GetLayoutRect(&r, WindowParamDoc::FindWindowId(u"UI_MOVEITEMNUM"), part);
    return r;
}

// The five images are split by position: the first three go to SetImages, the last two are the
// focus and disabled images.
void MoveItemButton(vanta::CButton& button, vanta::CCtrlBase* parent, const char16_t* box, int32_t id,
                    std::array<int32_t, 5> images) {
    button.Create(kMoveItemButtonStyle, MoveItemBox(box), parent, id);
    button.SetImages(images[0], images[1], images[2]);
    button.SetFocusAndDisabledImages(images[3], images[4]);
}

// Draws four strips one pixel thick that stay inside r: for left 10 and right 50 the vertical ones
// cover 10..11 and 49..50.
void DrawFrameBox(const Rect& r) {
    const vanta::Rect edges[] = {{r.left, r.top, r.right, r.top + 1},
                                 {r.left, r.bottom - 1, r.right, r.bottom},
                                 {r.left, r.top, r.left + 1, r.bottom},
                                 {r.right - 1, r.top, r.right, r.bottom}};
    for (const vanta::Rect& e : edges) vanta::FillRect(e, 1.0f, kMoveItemFrameColour);
}

Rect Shifted(Rect r, const Rect& by) {
    r.Offset(by.left, by.top);
    return r;
}

// A negative state means the key is down. The scan runs from 0 upwards, so with 3 and 7 held
// together the answer is 3; without a key down, digit is left untouched.
bool KeypadDigitDown(int32_t* digit) {
    for (uint32_t vk = platform::VK_NUMPAD0; vk <= platform::VK_NUMPAD9; ++vk) {
        if (platform::GetWindowSystem().GetKeyState(vk) < 0) {
            *digit = static_cast<int32_t>(vk - platform::VK_NUMPAD0);
            return true;
        }
    }
    return false;
}

}  // namespace

void SetMoveItemOperation(int32_t mode, MoveItemOperation operation) {
    // Keeps the index below inside the array; mode 0, the idle dialog's, cannot get an operation.
    if (mode < 1 || mode > kMoveItemModes) return;
    Operations()[static_cast<size_t>(mode)] = std::move(operation);
}

bool RunMoveItemOperation(const MoveItemRequest& request) {
    if (request.mode < 1 || request.mode > kMoveItemModes) return false;
    // Taken by reference, so an operation must not replace its own mode's entry while it runs.
    const MoveItemOperation& operation = Operations()[static_cast<size_t>(request.mode)];
    if (!operation) return false;
    operation(request);
    return true;
}

void RegisterItemManagerMoveOperations() {
    SetMoveItemOperation(1, [](const MoveItemRequest& r) {
        // The count is narrowed to 16 bits; Confirm lets through at most 9999, which fits.
        CItemManager::Instance().DropItemRequest(static_cast<int32_t>(r.serial), static_cast<int16_t>(r.count), false,
                                                 0);
    });
    SetMoveItemOperation(2, [](const MoveItemRequest& r) {
        CItemManager::Instance().CheckPossessItemMove(static_cast<int32_t>(r.serial), r.target, r.count);
    });
    SetMoveItemOperation(3, [](const MoveItemRequest& r) {
        CItemManager::Instance().EquipItemBySerialAt(static_cast<int32_t>(r.serial), r.target);
    });
    // An entry that does nothing still counts as registered, so RunMoveItemOperation returns true
    // for mode 16.
    SetMoveItemOperation(16, [](const MoveItemRequest&) {});
    SetMoveItemOperation(20, [](const MoveItemRequest& r) { SendDemCostLimitSet(r.count); });
}

namespace move_count {

// With 5 held, 4 gives 4 % 5 + 1 = 5 and 5 gives 0 + 1 = 1.
int32_t Up(int32_t chosen, int32_t held) { return held <= 0 ? chosen : chosen % held + 1; }

int32_t Down(int32_t chosen, int32_t held) {
    if (held <= 0) return chosen;
    // Works on a zero-based count, with held added before the remainder: with 5 held, 1 gives 4 %
    // 5 + 1 = 5 and 3 gives 6 % 5 + 1 = 2. A C++ remainder keeps the sign of its dividend, hence
    // the correction in the next line.
    const int32_t wrapped = (chosen + held - 2) % held;
    return (wrapped < 0 ? wrapped + held : wrapped) + 1;
}

int32_t Typed(int64_t number, int32_t held) {
    // A typed 0 stays 0 here, and Confirm then runs nothing. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    return static_cast<int32_t>(std::clamp<int64_t>(number, 0, std::max(held, 0)));
}

int32_t Entered(int64_t number, int32_t held) {
    // Tested before the zero case, so that with nothing held the result is 0 and not 1.
    if (number >= held) return held;
    if (number <= 0) return 1;
    return static_cast<int32_t>(number);
}

const char* QuestionKey(int32_t mode) {
    if (mode == kModeIncrement) return "GAME_HOW_MANY_INCREMENT";
    if (mode == kModeChipCount) return "GAME_HOW_MANY_MOVE_CHIP";
    return "GAME_HOW_MANY_MOVE";
}

}  // namespace move_count

namespace {

// Reads digits up to the first other character: "12a3" gives 12, an empty text 0. Capping at each
// step keeps a long digit string from overflowing.
int64_t LeadingNumber(const std::u16string& text) {
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = std::min<int64_t>(value * 10 + (c - u'0'), 1'000'000'000);
    }
    return value;
}

}  // namespace

CMoveItem& CMoveItem::Instance() {
    static CMoveItem dialog;
    return dialog;
}

// Clears the request but leaves the window alone; Reset and Hide differ in what they do with the
// window afterwards.
void CMoveItem::Idle() {
    justOpened_ = false;
    mode_ = 0;
    serial_ = 0;
    chosen_ = 0;
    target_ = 0;
    held_ = 0;
    master_ = nullptr;
    attached_ = 0;
}

void CMoveItem::Reset() {
    Idle();
    if (IsCreated()) Destroy();
}

// Keeps the window and its controls, so the next OpenMoveItem can use them again without creating
// anything.
void CMoveItem::Hide() {
    Idle();
    if (IsCreated()) ShowWindow(0);
}

void CMoveItem::Setup(uint32_t serial, const ItemMasterRecord* master, int32_t held, int32_t mode, int32_t target,
                      int32_t attachedItemId) {
    mode_ = mode;
    held_ = held;
    serial_ = serial;
    target_ = target;
    master_ = master;
    attached_ = attachedItemId;
    // Modes 20 and 29 start at 1; the others offer the whole stack.
    chosen_ = mode == kModeIncrement || mode == kModeChipCount ? 1 : held;
    justOpened_ = true;
    // The request is stored even without a window, so the count methods work on it; the controls
    // can be touched just once they exist.
    if (!IsCreated()) return;
    icon.SetItem(static_cast<int32_t>(serial), master, attachedItemId);
    icon.ShowWindow(mode == kModeIncrement ? 0 : 1);
    edit.Clear();
}

void CMoveItem::CancelFor(uint32_t serial) {
    // The mode is tested too, because an idle dialog holds serial 0 and would otherwise match a
    // call for serial 0.
    if (mode_ != 0 && serial_ == serial) Cancel();
}

void CMoveItem::CountUp() {
    chosen_ = move_count::Up(chosen_, held_);
    // Text left in the edit would be taken by the next Update as a typed count and undo this step.
    if (IsCreated()) edit.Clear();
}

void CMoveItem::CountDown() {
    chosen_ = move_count::Down(chosen_, held_);
    if (IsCreated()) edit.Clear();
}

void CMoveItem::TakeTypedText(const std::u16string& text) {
    if (text.empty()) return;
    chosen_ = move_count::Typed(LeadingNumber(text), held_);
}

void CMoveItem::EnterTypedText(const std::u16string& text) {
    if (!text.empty()) chosen_ = move_count::Entered(LeadingNumber(text), held_);
}

// Replaces the count instead of appending to it: 7 with 5 held gives 5.
void CMoveItem::PressKeypadDigit(int32_t digit) { chosen_ = std::min(digit, held_); }

void CMoveItem::Confirm() {
    // Copied before Hide, which zeroes these fields. Hiding before the operation runs also lets an
    // operation open the dialog again without having it closed afterwards.
    const MoveItemRequest request{mode_, serial_, held_, chosen_, target_};
    Hide();
    // A count of 0, or one above 9999, just closes the dialog.
    if (request.count >= 1 && request.count <= kMoveItemMaxCount) RunMoveItemOperation(request);
}

void CMoveItem::Cancel() { Hide(); }

int32_t CMoveItem::OnCreate() {
    vanta::SuspendAutoFocus();
    MoveItemButton(okButton, this, u"OKBTN", kIdOk, {857, 859, 858, 860, 861});
    MoveItemButton(cancelButton, this, u"CANCELBTN", kIdCancel, {862, 864, 863, 865, 866});
    MoveItemButton(upButton, this, u"UPBTN", form_.upId, {961, 964, 962, 963, -1});
    MoveItemButton(downButton, this, u"DOWNBTN", form_.downId, {966, 969, 967, 968, -1});
    upButton.AddToolTip();  // the tips of the arrows' control ids
    downButton.AddToolTip();
    icon.Create(vanta::kStyleVisible, MoveItemBox(u"ICON"), this, kIconId);
    icon.SetSkin(1082);
    icon.mouseFlags = 0x14;  // neither button
    icon.dragEnabled = 0;
    Rect editRect = MoveItemBox(u"EDIT");
    edit.Create(kMoveItemButtonStyle, vanta::kInputDigits, editRect, this, kEditId);
    // Four digits reach 9999, the largest count Confirm accepts.
    edit.SetLimitText(4);
    if (CdxTexFont* f = vanta::GetTexFont(1)) edit.SetFont(f);
    vanta::ResumeAutoFocus();
    backColour = kMoveItemBackColour;
    altDraw = 1;
    decorationFlags = 0;
    // With the focus on OK and not in the edit, Update listens to the keypad and DrawAlt shows the
    // chosen count from the start.
    okButton.SetFocus();
    return CCtrlDialog::OnCreate();
}

int32_t CMoveItem::OnCommand(int32_t command) {
    // The ids come from form_, so a form with its own arrow ids is answered by the same code.
    if (command == form_.upId) {
        CountUp();
        return 1;
    }
    if (command == form_.downId) {
        CountDown();
        return 1;
    }
    return 0;
}

int32_t CMoveItem::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && wParam == kEditId + kMoveItemEditCommand) {
        const char16_t* text = edit.GetText();
        if (lParam == platform::VK_RETURN) EnterTypedText(text ? text : u"");
        // Cleared after the text was taken, or Update would read it again by the other rule: a
        // typed 0 that Enter turned into 1 would fall back to 0.
        edit.Clear();
        okButton.SetFocus();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CMoveItem::Update() {
    if (!IsVisible()) return CCtrlDialog::Update();
    if (justOpened_) {
        // The press or drop that opened the dialog may still move the
        // activation in its own frame: the dialog takes it back once.
        justOpened_ = false;
        if (GetActiveWindow() != this) Activate();
    } else if (GetActiveWindow() != this) {
        Hide();  // another window took the activation: nothing runs
        return 1;
    }
    int32_t digit = 0;
    // The digit becomes the edit's first character and the edit gets the focus, so further digits
    // are typed after it. The focus test also stops a key that is still held from being taken
    // again in the next frame.
    if (GetFocus() != &edit && KeypadDigitDown(&digit)) {
        PressKeypadDigit(digit);
        edit.SetFocus();
        const std::u16string shown(1, static_cast<char16_t>(u'0' + digit));
        edit.SetText(shown.c_str());
    } else if (GetCurrentCtrl() != &edit) {
        const char16_t* text = edit.GetText();
        // Digits left behind when the edit is no longer current become the count, and clearing
        // them makes that happen once.
        if (text != nullptr && text[0] != 0) {
            TakeTypedText(text);
            edit.Clear();
        }
    }
    return CCtrlDialog::Update();
}

void CMoveItem::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return;
    const Rect question = Shifted(MoveItemBox(u"TEXT"), abs);
    const std::u16string text = LookupTextF("%s", move_count::QuestionKey(mode_));
    font->DrawTextRect(&question, 1.0f, kMoveItemTextColour, text.c_str(), 0);
    // Mode 20 goes without the arrow and frame pictures, just as Setup hides its icon.
    if (mode_ != kModeIncrement) {
        const std::pair<const char16_t*, int32_t> decorations[] = {
            {u"ARROW", 558}, {form_.frameLeftBox, 559}, {u"FRAME_RIGHT", 1349}};
        for (const auto& [box, sprite] : decorations) {
            vanta::ImageRecord image{};
            const Rect r = Shifted(MoveItemBox(box), abs);
            if (vanta::GetImage(sprite, &image)) vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
        }
    }
    const Rect have = Shifted(MoveItemBox(form_.heldBox), abs);
    const Rect move = Shifted(MoveItemBox(u"MOVENUM"), abs);
    DrawFrameBox(have);
    DrawFrameBox(move);
    font->DrawTextRect(&have, 1.0f, kMoveItemTextColour, DecimalText(held_).c_str(), vanta::kTextCentred);
    // While the edit has the focus it shows the digits being typed, so the stored count is not
    // drawn.
    if (GetFocus() != &edit) {
        font->DrawTextRect(&move, 1.0f, kMoveItemHighlight, DecimalText(chosen_).c_str(), vanta::kTextCentred);
    }
}

void OpenMoveItem(uint32_t serial, const ItemMasterRecord* master, int32_t held, int32_t mode, int32_t target,
                  int32_t attachedItemId) {
    CMoveItem& dialog = CMoveItem::Instance();
    if (!dialog.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        Rect base = MoveItemBox(u"BASE");
        // Moved to the origin because the centred style places the window; just the size matters,
        // so 100,80,340,260 becomes 0,0,240,180.
        base.Offset(-base.left, -base.top);
        if (!dialog.Create(u"", vanta::kStyleVisible | vanta::kStyleCentred, base, desktop, kMoveItemDialogId)) return;
    }
    // Comes after creation, since Setup fills the icon and clears the edit just when the window
    // exists. If the dialog was already open, the earlier request is overwritten without being
    // run.
    dialog.Setup(serial, master, held, mode, target, attachedItemId);
    dialog.ShowWindow(1);
    dialog.Activate();
    dialog.okButton.SetFocus();
}

void CloseMoveItem() { CMoveItem::Instance().Cancel(); }

bool IsItemQuantityDialogOpen() {
    const CMoveItem& dialog = CMoveItem::Instance();
    return dialog.IsCreated() && dialog.IsVisible();
}

/*
 * Runs three dialogs over the shared RepairState: the item repair list, the pet repair list and
 * the box with the pet repair terms. In the two lists a press sets selected_, OnOK sends the
 * request for it, and Update follows the scroll bar and refills the six rows. Each dialog
 * remembers whether its question was already answered (choiceAnswered_, a selected_ of -2,
 * answered_), so that closing it after an answer doesn't send a second one. The lists must be in
 * RepairState before their window is created, because creation reads them.
 */
#include "windows/item/repair_window.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/util/item_record.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kRepairLayout = u"UI_REPAIR";
constexpr const char16_t* kPetRepairLayout = u"UI_PET_REPAIR";
constexpr uint32_t kPetRepairSetStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr int32_t kRepairCloseIcon = 20;
constexpr int32_t kRepairRowSkin = 1082, kRepairBarSkin = 97;
constexpr int32_t kRepairNumberStyle = 4, kRepairSeparatorGlyph = 10;
constexpr uint32_t kRepairSelectedFill = 0xC00000FF;
constexpr uint32_t kPetRepairTermsColour = 0xFF86411F;
// Goes out in the place of a serial to say that nothing was chosen.
constexpr int32_t kRepairCancelled = -1;
// Window position flags: keep the place, the order, the activation.

std::u16string RepairText(const char* key) { return LookupTextF("%s", key); }

const char* RepairTitleKey(int32_t mode) {
    switch (mode) {
        case repair::kModeRepair: return "GAME_REPAIR_TITLE";
        case repair::kModeMaxRepair: return "GAME_MAX_REPAIR_TITLE";
        case repair::kModePotentialReset: return "GAME_RESET_POTENTIAL_TITLE";
        default: return nullptr;
    }
}

// The five images are in the order of the two calls: three for SetImages, then the focus image and
// the disabled one.
void RepairButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

const ItemRecord* RepairOwned(uint32_t serial) { return CItemManager::Instance().FindItem(static_cast<int32_t>(serial)); }

// "a / b" in the number set at a row: a at x, the separator at x + gap, b
// at x + second.
void DrawRepairPair(int32_t x, int32_t y, int32_t a, int32_t b, int32_t gap, int32_t second, int32_t digits) {
    // The parts stand at fixed offsets and don't follow the drawn width of a, so gap must leave
    // room for its digits.
    UINumberImage::DrawNumberEx(x, y, a, digits, kRepairNumberStyle, UINumberImage::kLeftAligned, false);
    UINumberImage::DrawGlyph(x + gap, y, kRepairSeparatorGlyph, kRepairNumberStyle);
    UINumberImage::DrawNumberEx(x + second, y, b, digits, kRepairNumberStyle, UINumberImage::kLeftAligned, false);
}

void ShowRepairNotice(const char* key) {
    // No relay is passed, so no answer to the notice comes back to these windows.
    ShowMsgBox(nullptr, RepairText(key).c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

}  // namespace

// ---- row icons ----

int32_t CRepairIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        // The icon covers part of its row, so a press on it is handed to the parent, moved from
        // icon to parent coordinates by the icon's own corner. Without this, clicking the picture
        // wouldn't select the row.
        return parent != nullptr ? parent->OnMouse(message, x + rect.left, y + rect.top, wParam, lParam) : 1;
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

void CRepairWnd::RepairRow::Clear() {
    // Key -1 marks the row as empty: PressAt then clears the selection and DrawAlt draws the frame
    // alone.
    key = -1;
    icon.SetItem(0, nullptr, 0);
    icon.ShowWindow(0);
    label.SetText(u"");
}

// ---- the repair window ----

CRepairWnd& CRepairWnd::Instance() {
    static CRepairWnd window;
    return window;
}

int32_t CRepairWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; a return added between the two would leave auto focus
    // suspended.
    vanta::SuspendAutoFocus();
    CdxTexFont* small = vanta::GetTexFont(1);
    for (int32_t i = 0; i < repair::kRows; ++i) {
        RepairRow& row = rows_[static_cast<size_t>(i)];
        const int32_t dy = 46 * i;
        row.icon.Create(vanta::kStyleVisible, Rect{30, 40 + dy, 66, 76 + dy}, this, kRepairIconId);
        row.icon.SetSkin(kRepairRowSkin);
        row.icon.RegisterToolTip();
        row.key = i;
        row.label.Create(vanta::kStyleVisible, u"", Rect{70, 50 + dy, 165, 64 + dy}, this, 16 + i);
        if (small != nullptr) row.label.SetFont(small);
        row.label.textColour = 0xFF86411F;
    }
    bar_.Create(vanta::kStyleVisible, Rect{179, 38, 195, 308}, this, kRepairBarId);
    bar_.SetImages(kRepairBarSkin);
    bar_.page = repair::kRows;
    // The range is read from the candidates once, here, so the list must be filled before the
    // window is created.
    bar_.SetRange(0, RepairState::Instance().Count());
    bar_.SetPos(0);
    RepairButton(ok_, this, Rect{22, 316, 78, 332}, kIdOk, {857, 859, 858, 860, 861});
    RepairButton(cancel_, this, Rect{120, 316, 176, 332}, kIdCancel, {877, 879, 878, 880, 881});
    // A child without size or visible style, there to pass the answer of the confirmation box on
    // to OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kRepairWndId);
    // -1 differs from the bar's position 0, so the first Update of the active window takes the
    // position over and fills the rows.
    shown_ = -1;
    selected_ = -1;
    resetSerial_ = 0;
    choiceAnswered_ = false;
    resetBox_ = nullptr;
    ok_.EnableWindow(0);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Shows up to six candidates starting at key shown_. With 8 candidates and shown_ 5, keys 5, 6 and
// 7 fill rows 0 to 2 and the other rows are cleared. Returns false, with no row touched, when
// shown_ isn't a key, as with -1 or an empty map.
bool CRepairWnd::FillRows() {
    const RepairState& state = RepairState::Instance();
    const std::map<int32_t, uint32_t>& map = state.Candidates();
    auto it = map.find(shown_);
    if (it == map.end()) return false;
    for (int32_t i = 0; i < repair::kRows; ++i) {
        RepairRow& row = rows_[static_cast<size_t>(i)];
        if (it == map.end()) {
            row.Clear();
            continue;
        }
        row.key = it->first;
        const uint32_t serial = it->second;
        ++it;
        const ItemRecord* item = RepairOwned(serial);
        if (item != nullptr) {
            row.icon.SetItem(static_cast<int32_t>(item->Serial), item->Master, static_cast<int32_t>(item->Value1));
            // Only the potential reset shows names; the other modes leave the label empty because
            // DrawAlt puts the durability numbers there.
            const bool named = state.mode == repair::kModePotentialReset && item->Master != nullptr;
            row.label.SetText(named ? item->Master->name.c_str() : u"");
        } else {
            // The offered serial isn't owned now. The row keeps the serial with a default record,
            // so it stays visible and its key can still be selected.
            row.icon.SetItem(static_cast<int32_t>(serial), &CItemContainer::DefaultRecord(), 0);
            row.label.SetText(u"");
        }
        row.icon.ShowWindow(1);
    }
    return true;
}

void CRepairWnd::RefreshRows() {
    if (FillRows()) return;
    for (RepairRow& row : rows_) row.Clear();
}

int32_t CRepairWnd::Update() {
    // The bar is polled, and this is the one place where shown_ follows it, so dragging the bar
    // and turning the wheel end in the same refill. While another window is active the rows stay
    // as they are.
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && bar_.position != shown_) {
        shown_ = bar_.position;
        RefreshRows();
    }
    return CCtrlDialog::Update();
}

// Stores the row's key and not its index on screen, so the selection stays with its item when the
// list scrolls. A press outside the rows or on an empty row clears the selection and disables OK.
void CRepairWnd::PressAt(uint32_t message, int32_t x, int32_t y) {
    const int32_t i = repair::RowAt(x, y, Width(), RowTop(0));
    const int32_t key = i >= 0 ? rows_[static_cast<size_t>(i)].key : -1;
    if (key < 0) {
        selected_ = -1;
        ok_.EnableWindow(0);
        return;
    }
    if (message == platform::WM_LBUTTONDBLCLK || key != selected_) {
        selected_ = key;
        ok_.EnableWindow(1);
    }
    // Comes last because OnOK reads selected_, which the lines above have just set.
    if (message == platform::WM_LBUTTONDBLCLK) OnOK();
}

int32_t CRepairWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) PressAt(message, x, y);
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CRepairWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    // The point is compared with the absolute rectangle, so it has to be in the same coordinates.
    // Outside it the turn is left unhandled (0); inside it counts as handled even when the list
    // can't move.
    if (x < abs.left || x >= abs.right || y < abs.top || y >= abs.bottom) return 0;
    const int32_t next = repair::WheelPosition(shown_, delta, RepairState::Instance().Count());
    // Only the bar moves here; the next Update sees the difference and refills the rows.
    if (next != shown_) bar_.SetPos(next);
    return 1;
}

bool CRepairWnd::ResetQuestionOpen() const { return resetBox_ != nullptr && IsMsgBoxOpen(resetBox_); }

// Tells the server that the potential reset was declined, at most once for each opening of the
// window. The flag is set before sending and whatever the result, so OnCancel followed by OnClose
// sends one cancel.
void CRepairWnd::AnswerResetCancelled() {
    if (RepairState::Instance().mode != repair::kModePotentialReset || choiceAnswered_) return;
    choiceAnswered_ = true;
    SendItemChoice(kRepairCancelled, 0);
}

void CRepairWnd::OnOK() {
    RepairState& state = RepairState::Instance();
    uint32_t serial = 0;
    if (selected_ < 0 || !state.SerialOf(selected_, &serial)) return;
    if (state.mode == repair::kModePotentialReset) {
        const ItemRecord* item = RepairOwned(serial);
        // The question names the item, so an item without a master can't be asked about. While a
        // question is open, a further OK or double click does nothing.
        if (item == nullptr || item->Master == nullptr || ResetQuestionOpen()) return;
        // Kept apart from selected_, since the answer arrives later and must apply to the item
        // named in the question.
        resetSerial_ = serial;
        const std::u16string text = FillTextArguments(RepairText("GAME_RESET_POTENTIAL_CONFIRM"),
                                                      {TextArgument::Text(item->Master->name.c_str())}, 255);
        resetBox_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kRepairResetAnswer);
        return;
    }
    const int32_t sent = state.mode == repair::kModeMaxRepair ? SendMaxRepairItem(static_cast<int32_t>(serial))
                                                              : SendRepairItem(static_cast<int32_t>(serial));
    // A request that could not go out leaves the window as it was.
    if (sent < 0) return;
    // The candidates go only after a successful send; on a failure the player can press OK again
    // with the same list.
    state.Clear();
    CCtrlDialog::OnOK();
}

int32_t CRepairWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Takes a message box answer only while a reset question is pending. The pointer is dropped
    // first, so one question is handled once; an answer other than kRepairResetAnswer just returns
    // to the list.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && resetBox_ != nullptr) {
        resetBox_ = nullptr;
        if (static_cast<int32_t>(wParam) == kRepairResetAnswer) {
            // Set only if the send succeeded. After a failure the window stays open and a later
            // close still sends the cancel; after a success the flag keeps OnClose from sending a
            // cancel behind the choice.
            choiceAnswered_ = SendItemChoice(static_cast<int32_t>(resetSerial_), 0) >= 0;
            if (choiceAnswered_) {
                RepairState::Instance().Clear();
                Destroy();
            }
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CRepairWnd::OnCancel() {
    AnswerResetCancelled();
    // Clear empties the candidates but leaves the mode, so AnswerResetCancelled can still test the
    // mode when OnClose calls it again.
    RepairState::Instance().Clear();
    CCtrlDialog::OnCancel();
}

int32_t CRepairWnd::OnButtonIcon(int32_t type) {
    if (type == kRepairCloseIcon) AnswerResetCancelled();
    return CCtrlDialog::OnButtonIcon(type);
}

void CRepairWnd::OnClose() {
    // A close from outside (close-all, logout) still answers the question.
    AnswerResetCancelled();
    if (resetBox_ != nullptr && IsMsgBoxOpen(resetBox_)) CloseMsgBox(resetBox_);
    // With the pointer gone, an answer that still arrives no longer matches in OnMessage and can't
    // send a choice for a closed window.
    resetBox_ = nullptr;
    // Goes out in each mode, also after a repair request or a reset choice was sent; it is
    // separate from the cancel above.
    SendRepairEnd();
    RepairState::Instance().Clear();
    CCtrlDialog::OnClose();
}

void CRepairWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const RepairState& state = RepairState::Instance();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    for (int32_t i = 0; i < repair::kRows; ++i) {
        const RepairRow& row = rows_[static_cast<size_t>(i)];
        const Rect band{abs.left + 24, abs.top + RowTop(i) - 2, abs.right - 24, abs.top + RowTop(i) + 38};
        // The frame is drawn before the key is tested, so empty rows keep their frame.
        if (set != nullptr) vanta::DrawPanelFrame(band.left, band.top, band.right, band.bottom, *set, false, activeColour);
        if (row.key < 0) continue;
        if (row.key == selected_) vanta::FillRect(band, 1.0f, kRepairSelectedFill);
        if (state.mode == repair::kModePotentialReset) continue;
        uint32_t serial = 0;
        state.SerialOf(row.key, &serial);
        const ItemRecord* item = RepairOwned(serial);
        int32_t a = 0, b = 0;
        if (item != nullptr) {
            const auto durability = static_cast<int16_t>(item->Words[0]);
            const auto max = static_cast<int16_t>(item->Words[1]);
            const int16_t base = item->Master != nullptr ? item->Master->maxDurability : 0;
            // Repair shows durability against the current maximum, maximum repair shows the
            // current maximum against the master's. With durability 20, maximum 80 and base 100
            // that is "20 / 80" or "80 / 100". An item that isn't owned shows "0 / 0".
            a = state.mode == repair::kModeMaxRepair ? max : durability;
            b = state.mode == repair::kModeMaxRepair ? base : max;
        }
        DrawRepairPair(band.left + 68, band.top + 13, a, b, 30, 36, 3);
    }
}

// ---- the pet repair window ----

CPetRepairWnd& CPetRepairWnd::Instance() {
    static CPetRepairWnd window;
    return window;
}

int32_t CPetRepairWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < repair::kRows; ++i) {
        CItemIcon& icon = icons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, Rect{15, RowTop(i), 51, RowTop(i) + 36}, this, kPetRepairIconId);
        icon.SetSkin(kRepairRowSkin);
        icon.SetDragEnabled(0);
    }
    bar_.Create(vanta::kStyleVisible, Rect{321, 25, 337, 295}, this, kPetRepairBarId);
    bar_.SetImages(kRepairBarSkin);
    bar_.page = repair::kRows;
    // A placeholder range; RefreshRows sets the real one when the count differs from rangeCount_,
    // which starts at the same 0.
    bar_.SetRange(0, 0);
    bar_.SetPos(0);
    rangeCount_ = 0;
    RepairButton(ok_, this, Rect{82, 302, 138, 318}, kIdOk, {857, 859, 858, 860, 861});
    RepairButton(cancel_, this, Rect{198, 302, 254, 318}, kIdCancel, {877, 879, 878, 880, 881});
    selected_ = -1;
    first_ = 0;
    ok_.EnableWindow(0);
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    // Fills the rows at once, because Update does so only when the bar differs from first_ and
    // both start at 0.
    RefreshRows();
    return created;
}

// Row i shows entry first_ + i. Rows past the end hide their icon, while an entry whose item isn't
// owned keeps its place with an empty icon, so that rows and entries stay in step for PressAt and
// DrawAlt.
void CPetRepairWnd::RefreshRows() {
    const std::vector<PetRepairEntry>& pets = RepairState::Instance().Pets();
    const auto count = static_cast<int32_t>(pets.size());
    for (int32_t i = 0; i < repair::kRows; ++i) {
        CItemIcon& icon = icons_[static_cast<size_t>(i)];
        const int32_t e = first_ + i;
        if (e >= count) {
            icon.SetItem(0, nullptr, 0);
            icon.ShowWindow(0);
            continue;
        }
        const ItemRecord* item = RepairOwned(pets[static_cast<size_t>(e)].serial);
        if (item != nullptr && item->Master != nullptr) {
            icon.SetItem(static_cast<int32_t>(item->Serial), item->Master, static_cast<int32_t>(item->Value1));
        } else {
            icon.SetItem(0, nullptr, 0);
        }
        icon.ShowWindow(1);
    }
    // The range is set again only when the count has changed, so scrolling alone leaves the bar's
    // range untouched.
    if (count != rangeCount_) {
        bar_.SetRange(0, count);
        rangeCount_ = count;
    }
}

int32_t CPetRepairWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && bar_.position != first_) {
        first_ = std::max(bar_.position, 0);
        RefreshRows();
    }
    return CCtrlDialog::Update();
}

int32_t CPetRepairWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    if (x < abs.left || x >= abs.right || y < abs.top || y >= abs.bottom) return 0;
    const auto count = static_cast<int32_t>(RepairState::Instance().Pets().size());
    const int32_t next = repair::PetWheelPosition(first_, delta, count);
    if (next == first_) return 1;
    // first_ and the bar are set together here, so the next Update finds no difference and doesn't
    // refill a second time.
    first_ = next;
    bar_.SetPos(first_);
    RefreshRows();
    return 1;
}

void CPetRepairWnd::PressAt(uint32_t message, int32_t x, int32_t y) {
    const auto count = static_cast<int32_t>(RepairState::Instance().Pets().size());
    const int32_t i = repair::RowAt(x, y, Width(), RowTop(0));
    if (i < 0) {
        selected_ = -1;
        ok_.EnableWindow(0);
        return;
    }
    const int32_t e = first_ + i;
    // The selection is an index into the pet list, not a row. A press below the last entry is
    // stored too, but leaves OK disabled: with 4 pets, row 5 gives index 5. A double click needs
    // no selection of its own, since Windows sends a plain button press before it.
    if (message == platform::WM_LBUTTONDOWN && e != selected_) {
        selected_ = e;
        ok_.EnableWindow(e < count ? 1 : 0);
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        OnOK();
    }
}

int32_t CPetRepairWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) PressAt(message, x, y);
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

void CPetRepairWnd::OnOK() {
    const RepairState& state = RepairState::Instance();
    const std::vector<PetRepairEntry>& pets = state.Pets();
    if (!IsVisible() || vanta::CCtrlBase::GetActiveWindow() != this) return;
    // Catches -1 (nothing chosen), -2 (choice already sent) and an index beyond the list.
    if (selected_ < 0 || selected_ >= static_cast<int32_t>(pets.size())) return;
    const PetRepairEntry& e = pets[static_cast<size_t>(selected_)];
    if (e.state == 4) {
        // Nothing is marked as sent when the choice could not go out.
        if (SendPetRepairChoice(static_cast<int32_t>(e.serial)) < 0) return;
        // -2 matches no entry, so nothing is highlighted, and it tells OnClose that no cancel is
        // needed.
        selected_ = -2;
        ok_.EnableWindow(0);
        // Title number 0 means one choice ends the dialog; with another number the list stays open
        // for further pets.
        if (state.PetTitleNumber() == 0) CCtrlDialog::OnOK();
        return;
    }
    // The pet can't be repaired in its state, so terms still on screen are withdrawn before the
    // reason is shown.
    if (IsPetRepairSetWndOpen()) CPetRepairSetWnd::Instance().Destroy();
    if (const char* key = repair::PetRefusalKey(e.state)) ShowRepairNotice(key);
}

void CPetRepairWnd::OnCancel() {
    // Cancel ends the choice also after a ready pet was sent (a list with a
    // title number stays open then).
    SendPetRepairChoice(kRepairCancelled);
    // Stops OnClose from sending the same cancel again.
    selected_ = -2;
    CCtrlDialog::OnCancel();
}

void CPetRepairWnd::OnClose() {
    // A value other than -2 means that no choice has gone out since the last selection, so the
    // server is told that the player left.
    if (selected_ != -2) SendPetRepairChoice(kRepairCancelled);
    selected_ = -2;
    CCtrlDialog::OnClose();
}

void CPetRepairWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const std::vector<PetRepairEntry>& pets = RepairState::Instance().Pets();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    CdxTexFont* font = vanta::GetTexFont(1);
    for (int32_t i = 0; i < repair::kRows; ++i) {
        const int32_t e = first_ + i;
        // Entries fill the rows from the top, so the first row without one ends the drawing;
        // unlike the item list, empty rows get no frame here.
        if (e >= static_cast<int32_t>(pets.size())) break;
        const PetRepairEntry& pet = pets[static_cast<size_t>(e)];
        const Rect band{abs.left + 8, abs.top + RowTop(i) - 3, abs.right - 20, abs.top + RowTop(i) + 39};
        if (set != nullptr) vanta::DrawPanelFrame(band.left, band.top, band.right, band.bottom, *set, false, activeColour);
        // The fill colour depends on the pet's state, so the highlight already shows whether OK
        // will send the pet or explain a refusal.
        if (e == selected_) vanta::FillRect(band, 1.0f, repair::PetStateFill(pet.state));
        const ItemRecord* item = RepairOwned(pet.serial);
        // Only the low 16 bits are used, read as a signed number; an item that isn't owned shows 0
        // for both values.
        const int32_t durability = item != nullptr ? static_cast<int16_t>(item->Words[0]) : 0;
        const int32_t max = item != nullptr ? static_cast<int16_t>(item->Words[1]) : 0;
        DrawRepairPair(band.left + 266, band.top + 14, durability, max, 20, 22, 2);
        if (font != nullptr && !pet.name.empty()) {
            font->DrawText(static_cast<float>(band.left + 50), static_cast<float>(band.top + 14), 1.0f,
                           repair::PetNameColour(pet.state), pet.name.c_str(), 0);
        }
    }
}

// ---- the pet repair terms ----

CPetRepairSetWnd& CPetRepairSetWnd::Instance() {
    static CPetRepairSetWnd window;
    return window;
}

int32_t CPetRepairSetWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateOkCancelButtons(ok_, cancel_, this, Rect{0, 0, 56, 16}, Rect{0, 0, 56, 16});
    // The buttons were created at the origin and get their real places here. The opener calls this
    // again after resizing an open window, as the places depend on its size.
    LayoutButtons();
    answered_ = false;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CPetRepairSetWnd::LayoutButtons() {
    const int32_t w = Width(), h = Height();
    // The width left beside two 56-pixel buttons is split into three equal gaps. At width 232 the
    // gap is 40, so OK covers 40 to 96 and Cancel 136 to 192, with 40 left on the right.
    const int32_t a = (w - 112) / 3;
    ok_.SetWindowPos(0, a, h - 22, 56, 16, vanta::kPlaceOnly);
    cancel_.SetWindowPos(0, 2 * a + 56, h - 22, 56, 16, vanta::kPlaceOnly);
}

void CPetRepairSetWnd::SetTerms(uint32_t key, std::u16string text) {
    key_ = key;
    text_ = std::move(text);
    // Opens the answer again: the window may be reused for a new offer after the previous one was
    // answered.
    answered_ = false;
}

void CPetRepairSetWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    if (CdxTexFont* font = vanta::GetTexFont(1); font != nullptr && !text_.empty()) {
        // Leaves 25 pixels at the top for the caption and 26 at the bottom for the buttons; the
        // opener sizes the window to match, so these insets must change together with its margins.
        Rect box{abs.left + 10, abs.top + 25, abs.right - 10, abs.bottom - 26};
        font->DrawTextRect(&box, 1.0f, kPetRepairTermsColour, text_.c_str(), 0);
    }
}

void CPetRepairSetWnd::Answer(uint8_t answer) {
    if (answered_) return;
    // Set before sending and whatever the result, so OnOK or OnCancel followed by OnClose sends a
    // single answer.
    answered_ = true;
    SendPetRepairAnswer(static_cast<int32_t>(key_), answer);
}

void CPetRepairSetWnd::OnOK() {
    Answer(1);
    if (IsPetRepairWndOpen()) {
        // The list's OnClose sends a cancel unless selected_ is -2, so ForgetChoice has to come
        // before Destroy; otherwise a cancel could follow the accepted terms.
        CPetRepairWnd::Instance().ForgetChoice();
        CPetRepairWnd::Instance().Destroy();
    }
    CCtrlDialog::OnOK();
}

void CPetRepairSetWnd::OnCancel() {
    Answer(0);
    CCtrlDialog::OnCancel();
}

void CPetRepairSetWnd::OnClose() {
    // Every offer gets exactly one answer: a close without one refuses.
    Answer(0);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenRepairWnd(int32_t mode) {
    CRepairWnd& w = CRepairWnd::Instance();
    // An open window is only refreshed and brought forward: the mode argument, the title and the
    // scroll range stay those of its creation.
    if (w.IsCreated()) {
        w.RefreshRows();
        w.Activate();
        return;
    }
    const char* key = RepairTitleKey(mode);
    const std::u16string title = key != nullptr ? RepairText(key) : std::u16string();
    if (!CreateCentredItemWindow(w, kRepairLayout, title, kRepairWndId, 220, 340)) return;
    // Stored only once the window exists, so a failed creation leaves the shared mode unchanged.
    RepairState::Instance().mode = mode;
    // shown_ starts at -1, so unless Update has already run this just clears the rows and their
    // placeholder keys. The first Update then fills them, with the mode already set.
    w.RefreshRows();
}

bool IsRepairWndOpen() { return CRepairWnd::Instance().IsCreated(); }

void CloseRepairWnd() {
    if (IsRepairWndOpen()) CRepairWnd::Instance().Destroy();
}

void OpenPetRepairWnd(uint32_t titleNumber) {
    CPetRepairWnd& w = CPetRepairWnd::Instance();
    if (w.IsCreated()) {
        w.RefreshRows();
        w.Activate();
        return;
    }
    // The title number picks the text key, so it affects the title only when the window is
    // created.
    const std::u16string title = LookupTextF("GAME_REPAIR_TITLE_PET_%u", titleNumber);
    CreateCentredItemWindow(w, kPetRepairLayout, title, kPetRepairWndId, 345, 326);
}

bool IsPetRepairWndOpen() { return CPetRepairWnd::Instance().IsCreated(); }

void SetPetRepairList(uint32_t titleNumber, const std::vector<uint32_t>& serials,
                      const std::vector<std::u16string>& names, const std::vector<uint32_t>& flags) {
    // Must come before the opening, since both creating the window and refreshing an open one read
    // the pet list.
    RepairState::Instance().SetPets(titleNumber, serials, names, flags);
    OpenPetRepairWnd(titleNumber);
}

void OpenPetRepairSetWnd(uint32_t key, const std::vector<uint16_t>& values) {
    CPetRepairSetWnd& w = CPetRepairSetWnd::Instance();
    std::u16string text = repair::PetTermsText(values);
    platform::Size extent{};
    // Without a font the extent stays 0 by 0 and the window is just its margins.
    if (CdxTexFont* font = vanta::GetTexFont(1)) extent = font->GetTextExtent(text.c_str());
    // The margins cover the text insets of DrawAlt with a little to spare: a text of 200 by 60
    // gives a window of 232 by 112 and a text box of 212 by 61.
    const Rect size{0, 0, extent.cx + 32, extent.cy + 52};
    // The key is looked up as a pet's serial; if the list has no such entry the caption is empty.
    const std::u16string caption = RepairState::Instance().PetName(key);
    if (w.IsCreated()) {
        w.SetText(caption.c_str());
        // Keep the place only to the size: the window is centred below.
        w.SetWindowPos(0, 0, 0, size.Width(), size.Height(), vanta::kSizeOnly);
        w.LayoutButtons();
    } else {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        if (!w.Create(caption.c_str(), kPetRepairSetStyle, size, desktop, kPetRepairSetWndId)) return;
    }
    w.CenterWindow();
    // Comes after the window is created or resized, so a failed creation changes no terms. The
    // text is moved away here and must not be used below.
    w.SetTerms(key, std::move(text));
}

bool IsPetRepairSetWndOpen() { return CPetRepairSetWnd::Instance().IsCreated(); }

void CloseRepairWindows() {
    CloseRepairWnd();
    // The terms go before the list, so an open offer is refused before the list sends its own
    // cancel.
    if (IsPetRepairSetWndOpen()) CPetRepairSetWnd::Instance().Destroy();
    if (IsPetRepairWndOpen()) CPetRepairWnd::Instance().Destroy();
}

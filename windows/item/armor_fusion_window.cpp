/*
 * Runs both fusion dialogs from opening to answer. An opener fills the lists in a rules singleton
 * (ArmorFusionState or DemArmorFusionState) and then opens or resets its window, so Build has to
 * come before the window. The window itself keeps only the two chosen serials, the pending flag
 * and the scroll positions last drawn. A press on a column icon reaches Choose, which rebuilds the
 * right list when the left choice changes, and Refresh then redraws everything from the lists and
 * serials. OK leads to Send, in the plain window by way of Confirm, and the answer comes back
 * through OnArmorFusionAnswer, which logs it and closes the window.
 */
#include "windows/item/armor_fusion_window.h"

#include <algorithm>

#include "core/fs/client_log.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/help_page.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

using namespace armor_fusion;

constexpr int32_t kFusionOkId = 1, kFusionCancelId = 2;
constexpr int32_t kFusionLeftBarId = 3201, kFusionRightBarId = 3202;
constexpr int32_t kFusionChosenFirst = 3215;
constexpr int32_t kFusionSlotSkin = 1082, kFusionChosenSkin = 1084;
constexpr int32_t kFusionSeparator = 1079;
// The limits on the fused item's name in the chat line: 127 characters for the plain fusion, 64
// for the DEM one.
constexpr int32_t kFusionNameChars = 127, kDemFusionNameChars = 64;
constexpr uint32_t kFusionStyle = vanta::kStyleVisible | vanta::kStyleCaption;
constexpr uint32_t kFusionBrown = 0xFF86411F, kFusionWarningRed = 0xFFFF0033;
constexpr char kFusionSection[] = "ArmorFusion";

// One placement serves both windows, so a position remembered when one closes is also where the
// other opens.
WindowPlacement& RememberedFusionPlace() {
    static WindowPlacement place(kFusionSection);
    return place;
}

// The key goes in as an argument of "%s", so a percent sign in it would not be taken as
// formatting.
std::u16string FusionText(const char* key) { return LookupTextF("%s", key); }

// The images go in the order SetImages takes its three, then the focus image, then the disabled
// one.
void FusionButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                  std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Each label gets the window's own id as control id, so labels can't be told apart by id, only
// through their members. When the font isn't available the label keeps the one it was created
// with.
void FusionLabel(vanta::CStatic& label, vanta::CCtrlBase* parent, const Rect& r, const std::u16string& text,
                 int32_t font, uint32_t colour) {
    label.Create(vanta::kStyleVisible, text.c_str(), r, parent, kArmorFusionWindowId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) label.SetFont(f);
    label.textColour = colour;
}

// The chat line of a fusion's answer: 0 names the fused item, -1..-9 and
// -30 have their texts, other codes say nothing.
void LogFusionAnswer(const char* family, int8_t result, const ItemMasterRecord* fused, size_t nameChars) {
    std::u16string line;
    if (result == 0) {
        // Without a remembered item there is nothing to name, so even a success adds no line.
        if (fused == nullptr) return;
        const std::u16string name = fused->name.substr(0, nameChars);
        line = FillTextArguments(LookupTextF("%s_ERR_0", family), {TextArgument::Text(name.c_str())}, 255);
    } else if ((result <= -1 && result >= -9) || result == -30) {
        // The code is negated to form the key: -3 for the family GAME_ARMOR_FUSION looks up
        // GAME_ARMOR_FUSION_ERR_3, and -30 looks up GAME_ARMOR_FUSION_ERR_30.
        line = LookupTextF("%s_ERR_%d", family, -result);
    } else {
        return;
    }
    AddLogMessage(0, line.c_str());
}

// Opens (or resets) one of the two windows at the remembered place.
template <typename Window>
void OpenFusionWindow(Window& w, const char* titleKey) {
    // An open window is reused. ResetState leaves the chosen serials alone and Refresh looks them
    // up again, so the choices survive a second opening while the lists are new.
    if (w.IsCreated()) {
        w.Activate();
        w.ResetState();
        w.Refresh();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHANGE_BEW"), u"BASE");
    WindowPlacement& p = RememberedFusionPlace();
    // The layout box may lack a size; 445 x 256 then stands in, each dimension on its own.
    const int32_t cx = base.cx > 0 ? base.cx : 445, cy = base.cy > 0 ? base.cy : 256;
    if (!w.Create(FusionText(titleKey).c_str(), kFusionStyle, p.OpenRect(base.px, base.py, cx, cy), desktop,
                  kArmorFusionWindowId)) {
        return;
    }
    p.Track(&w);
    // Refresh does nothing before the window is created, so the first fill of the columns is asked
    // for here.
    w.Refresh();
}

// The serials a column lists, top row first, as a line of the client log
// ("fusion looks: 1190 1202 1201"), so that what a row holds can be told.
void LogFusionColumn(const char* column, const std::vector<ItemRecord>& list) {
    // The whole list is written, including records the column's filter hides, so a serial's place
    // in this line can be further along than its row on screen.
    std::string line = std::string("fusion ") + column + ":";
    for (const ItemRecord& r : list) line += " " + std::to_string(r.Serial);
    WriteClientLogF(1, 0, "%s\n", line.c_str());
}

}  // namespace

// ---- icons ----

CArmorFusionIcon::CArmorFusionIcon() { dragEnabled = 0; }

int32_t CArmorFusionIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The window hears of the press before CItemIcon handles it. Choose may refill this same icon
    // through Refresh, so the base class then works on the icon's new content.
    if (message == platform::WM_LBUTTONDOWN && parent != nullptr) {
        int64_t answered = 0;
        parent->OnMessage(kArmorFusionIconPressed, static_cast<uint64_t>(id), 0, &answered);
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

// ---- what both windows share ----

void ArmorFusionWndBase::CreateCommon(const Rect& okRect, const Rect& cancelRect, const char* leftKey,
                                      const char* rightKey) {
    FusionButton(ok_, this, okRect, kFusionOkId, {857, 859, 858, 860, 861});
    FusionButton(cancel_, this, cancelRect, kFusionCancelId, {862, 864, 863, 865, 866});
    // Row k starts at y = 41 + 40k and is 36 high, so the last row (k = 4) spans 201 to 237 and
    // ends level with the scroll bars. Ids run up from the column's first id in row order; Choose
    // relies on this to turn an id back into a row.
    for (int32_t k = 0; k < kArmorFusionRows; ++k) {
        for (const bool isLeft : {true, false}) {
            CArmorFusionIcon& icon = (isLeft ? left_ : right_)[static_cast<size_t>(k)];
            const int32_t x = isLeft ? 10 : 77;
            icon.Create(vanta::kStyleVisible, Rect{x, 41 + 40 * k, x + 36, 77 + 40 * k}, this,
                        (isLeft ? kArmorFusionLookFirst : kArmorFusionAbilityFirst) + k);
            icon.SetSkin(kFusionSlotSkin);
            icon.SetDragEnabled(0);
            icon.RegisterToolTip();
        }
    }
    leftBar_.Create(vanta::kStyleVisible, Rect{53, 41, 69, 237}, this, kFusionLeftBarId);
    rightBar_.Create(vanta::kStyleVisible, Rect{117, 41, 133, 237}, this, kFusionRightBarId);
    // A page is the five rows visible at once, and the ranges set in Refresh are counted in items
    // too, so one scroll step is one item.
    leftBar_.page = rightBar_.page = kArmorFusionRows;
    FusionLabel(texts_[0], this, Rect{5, 25, 55, 39}, FusionText(leftKey), 1, kFusionBrown);
    FusionLabel(texts_[1], this, Rect{70, 25, 120, 41}, FusionText(rightKey), 1, kFusionBrown);
    // An invisible control of no size, handed to the message boxes in CArmorFusionWnd::Confirm as
    // the one to answer.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kArmorFusionWindowId);
}

// The count may be at most 3, the size of chosen_ and names_, and both rectangle arrays need that
// many entries.
void ArmorFusionWndBase::CreateChosen(int32_t count, const Rect* iconRects, const Rect* labelRects) {
    for (int32_t k = 0; k < count; ++k) {
        CItemIcon& icon = chosen_[static_cast<size_t>(k)];
        icon.Create(vanta::kStyleVisible, iconRects[k], this, kFusionChosenFirst + k);
        icon.SetSkin(kFusionSlotSkin);
        icon.SetDragEnabled(0);
        FusionLabel(names_[static_cast<size_t>(k)], this, labelRects[k], u"", 2, kFusionBrown);
    }
}

// The item is looked up by serial on each call and no record is kept, so an item that has since
// left the bags empties its slot. Serials below 1 mean no choice. The result tells ShowChoice
// whether both the item and its master were found.
bool ArmorFusionWndBase::ShowOwned(int32_t k, int32_t serial) {
    const ItemRecord* r = serial >= 1 ? CItemManager::Instance().FindItem(serial) : nullptr;
    if (r == nullptr || r->Master == nullptr) {
        ClearChosen(k);
        return false;
    }
    CItemIcon& icon = chosen_[static_cast<size_t>(k)];
    icon.SetItem(serial, r->Master, LookItemIdOf(*r));
    icon.badgeValue = r->Count;
    names_[static_cast<size_t>(k)].SetText(r->Master->name.c_str());
    return true;
}

// The checks for created controls let this run on a slot that a window never made, such as the
// third one in the DEM window.
void ArmorFusionWndBase::ClearChosen(int32_t k) {
    CItemIcon& icon = chosen_[static_cast<size_t>(k)];
    if (icon.IsCreated()) icon.SetItem(0, nullptr, 0);
    icon.badgeValue = 0;
    if (names_[static_cast<size_t>(k)].IsCreated()) names_[static_cast<size_t>(k)].SetText(u"");
}

// The position counts shown items, not list indexes. With the list A, hidden, B, C and position 1,
// the first loop stops just after A, the second passes over the hidden one, and the rows get B and
// C; the other three are emptied.
void ArmorFusionWndBase::FillColumn(std::array<CArmorFusionIcon, kArmorFusionRows>& icons,
                                    const std::vector<ItemRecord>& list, int32_t position, bool isLeft) {
    size_t at = 0;
    for (int32_t skipped = 0; at < list.size() && skipped < position; ++at) {
        if (isLeft ? LeftShown(list[at]) : RightShown(list[at])) ++skipped;
    }
    for (CArmorFusionIcon& icon : icons) {
        while (at < list.size() && !(isLeft ? LeftShown(list[at]) : RightShown(list[at]))) ++at;
        if (at < list.size()) {
            const ItemRecord& r = list[at++];
            icon.SetItem(static_cast<int32_t>(r.Serial), r.Master, LookItemIdOf(r));
            icon.count = r.Count;
            icon.badgeValue = r.Count;
        } else {
            icon.SetItem(0, nullptr, 0);
            icon.count = 1;
            icon.badgeValue = 0;
        }
    }
}

// Brings the whole window in line with the lists, the serials and the pending flag, so code that
// changes one of these calls this afterwards. The scroll positions are noted here, and Update and
// ScrollLeft compare against them to see whether a redraw is due.
void ArmorFusionWndBase::Refresh() {
    if (!IsCreated()) return;
    FillColumn(left_, LeftList(), leftBar_.position, true);
    FillColumn(right_, RightList(), rightBar_.position, false);
    ShowChoice();
    leftBar_.SetRange(0, LeftRange());
    rightBar_.SetRange(0, RightRange());
    lastLeft_ = leftBar_.position;
    lastRight_ = rightBar_.position;
    // The same condition as in Send: both choices made and no request under way.
    ok_.EnableWindow(leftSerial_ >= 1 && rightSerial_ >= 1 && !pending_ ? 1 : 0);
    for (CArmorFusionIcon& icon : left_) {
        // Emptied rows are set to serial 0, which is also the value of leftSerial_ when nothing is
        // chosen. Without the content test they would be marked as chosen.
        icon.SetSkin(icon.hasContent && icon.serial == leftSerial_ ? kFusionChosenSkin : kFusionSlotSkin);
    }
    const bool abilities = !RightList().empty();
    for (CArmorFusionIcon& icon : right_) {
        icon.SetSkin(abilities && icon.hasContent && icon.serial == rightSerial_ ? kFusionChosenSkin : kFusionSlotSkin);
    }
    // The step text depends on the right choice alone; choosing another look sets rightSerial_ to
    // 0 and so brings the earlier text back.
    step_.SetText(FusionText(StepKey(rightSerial_ >= 1)).c_str());
}

// Leaves leftSerial_ and rightSerial_ as they are and doesn't touch OK, whose state Refresh works
// out. It uses the bars and Cancel, so OnCreate calls it only after CreateCommon.
void ArmorFusionWndBase::ResetState() {
    pending_ = false;
    // The DEM window creates only two of the three names, hence the check.
    for (vanta::CStatic& name : names_) {
        if (name.IsCreated()) name.SetText(u"");
    }
    cancel_.EnableWindow(1);
    leftBar_.SetPos(0);
    rightBar_.SetPos(0);
    lastLeft_ = lastRight_ = 0;
    // ArmorFusionState::Build empties the ability list, so it has to be made again for a look that
    // is still chosen.
    RebuildRightList();
    LogFusionColumn("looks", LeftList());
}

// Works out the row from the id: 3207 is left row 2 (3207 - 3205), 3212 is right row 1. Presses
// are ignored while a request is pending, so the choices can't drift from what was sent.
void ArmorFusionWndBase::Choose(int32_t iconId) {
    if (pending_) return;
    if (iconId >= kArmorFusionLookFirst && iconId < kArmorFusionLookFirst + kArmorFusionRows) {
        const CArmorFusionIcon& icon = left_[static_cast<size_t>(iconId - kArmorFusionLookFirst)];
        // Pressing an empty row drops the choice; -1 counts as none, like 0, since the tests ask
        // for at least 1.
        leftSerial_ = icon.hasContent ? icon.serial : -1;
        // The item chosen before may not be able to take the new look, so the right choice is
        // dropped before its list is rebuilt.
        rightSerial_ = 0;
        RebuildRightList();
        LogFusionColumn("items", RightList());
        Refresh();
    } else if (iconId >= kArmorFusionAbilityFirst && iconId < kArmorFusionAbilityFirst + kArmorFusionRows) {
        const CArmorFusionIcon& icon = right_[static_cast<size_t>(iconId - kArmorFusionAbilityFirst)];
        rightSerial_ = icon.hasContent ? icon.serial : -1;
        Refresh();
    }
}

void ArmorFusionWndBase::ScrollLeft(int32_t position) {
    leftBar_.SetPos(position);
    // The bar's own position is compared, not the one asked for, so a request that doesn't move it
    // costs no redraw.
    if (leftBar_.position != lastLeft_) Refresh();
}

void ArmorFusionWndBase::Send() {
    if (leftSerial_ < 1 || rightSerial_ < 1 || pending_) return;
    // A request that did not go out leaves the window as it was.
    SendRequest();
    if (!pending_) return;
    // Both buttons stay off until the answer closes the window or the server opens it again, which
    // runs ResetState and Refresh.
    ok_.EnableWindow(0);
    cancel_.EnableWindow(0);
}

// Scroll bar movement is noticed by polling here. A move made while the window is hidden or
// inactive isn't lost: the noted positions stay old, so the redraw comes once the window is
// visible and active.
int32_t ArmorFusionWndBase::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this &&
        (leftBar_.position != lastLeft_ || rightBar_.position != lastRight_)) {
        Refresh();
    }
    return CCtrlDialog::Update();
}

int32_t ArmorFusionWndBase::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kArmorFusionIconPressed) {
        Choose(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The window objects are static and outlive a close, so the choices and the pending flag are
// cleared here. The position is saved before the base class closes the window, and the close
// message goes out whether the player cancelled or an answer came.
void ArmorFusionWndBase::OnClose() {
    WindowPlacement& p = RememberedFusionPlace();
    p.Remember(rect.left, rect.top);
    leftSerial_ = rightSerial_ = 0;
    pending_ = false;
    SendArmorFusionClose();
    CCtrlDialog::OnClose();
}

void ArmorFusionWndBase::DrawAlt() {
    CCtrlDialog::DrawAlt();
    vanta::ImageRecord image{};
    // The separator keeps its own width but is stretched to 236 high; without its texture the
    // window is simply drawn without it.
    if (vanta::GetImage(kFusionSeparator, &image) && image.texture != nullptr) {
        const Rect abs = GetAbsRect();
        vanta::DrawImageStretched(image, abs.left + 135, abs.top + 17, abs.left + 135 + image.width,
                                  abs.top + 17 + 236, 1.0f, 0xFFFFFFFF);
    }
}

// ---- the armor fusion window ----

CArmorFusionWnd& CArmorFusionWnd::Instance() {
    static CArmorFusionWnd window;
    return window;
}

int32_t CArmorFusionWnd::OnCreate() {
    // Automatic focus is held off while the controls are made and has to be resumed before
    // returning, so an early return added in between would leave it suspended.
    vanta::SuspendAutoFocus();
    leftSerial_ = rightSerial_ = 0;
    CreateCommon(Rect{285, 211, 341, 227}, Rect{375, 211, 431, 227}, "GAME_ARMOR_FUSION_LOOK_AT",
                 "GAME_ARMOR_FUSION_ABILITY");
    // The help picture (the look shop's, 56 x 16) at its own size, where the
    // 122 x 37 control would stretch it.
    FusionButton(help_, this, Rect{140, 211, 196, 227}, kArmorFusionHelpId, {3396, 3398, 3397, 3399, 3396});
    // Slot 0 shows the look item, slot 1 the item that takes the look, slot 2 the preview of the
    // result.
    const Rect icons[3] = {Rect{140, 21, 176, 57}, Rect{140, 76, 176, 112}, Rect{140, 151, 176, 187}};
    const Rect labels[3] = {Rect{190, 21, 440, 57}, Rect{190, 76, 440, 112}, Rect{190, 151, 440, 187}};
    CreateChosen(3, icons, labels);
    FusionLabel(texts_[2], this, Rect{220, 60, 320, 76}, FusionText("GAME_ARMOR_FUSION_TEXT1"), 2, kFusionBrown);
    FusionLabel(texts_[3], this, Rect{130, 135, 230, 151}, FusionText("GAME_ARMOR_FUSION_TEXT4"), 2, kFusionBrown);
    FusionLabel(step_, this, Rect{220, 115, 320, 131}, u"", 2, kFusionBrown);
    FusionLabel(warning_, this, Rect{130, 190, 430, 206}, FusionText("GAME_ARMOR_FUSION_TEXT5"), 2, kFusionWarningRed);
    warning_.ShowWindow(0);
    ResetState();
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

const std::vector<ItemRecord>& CArmorFusionWnd::LeftList() const { return ArmorFusionState::Instance().lookList; }
const std::vector<ItemRecord>& CArmorFusionWnd::RightList() const { return ArmorFusionState::Instance().abilityList; }
int32_t CArmorFusionWnd::LeftRange() const { return static_cast<int32_t>(LeftList().size()); }
int32_t CArmorFusionWnd::RightRange() const { return static_cast<int32_t>(RightList().size()); }
void CArmorFusionWnd::RebuildRightList() { ArmorFusionState::Instance().BuildAbilityList(leftSerial_); }

const char* CArmorFusionWnd::StepKey(bool abilityChosen) const {
    return abilityChosen ? "GAME_ARMOR_FUSION_TEXT3" : "GAME_ARMOR_FUSION_TEXT2";
}

void CArmorFusionWnd::ShowChoice() {
    const bool hasLook = ShowOwned(0, leftSerial_);
    const bool hasAbility = ShowOwned(1, rightSerial_);
    const CItemManager& items = CItemManager::Instance();
    // The preview needs both items. When one is missing, the old result and its warning must go
    // too.
    if (!hasLook || !hasAbility) {
        ClearChosen(2);
        warning_.ShowWindow(0);
        return;
    }
    // ShowOwned found both items and their masters just above, so the pointers can be followed
    // without another null test.
    const ItemRecord& look = *items.FindItem(leftSerial_);
    const ItemRecord& ability = *items.FindItem(rightSerial_);
    CItemIcon& result = chosen_[2];
    // The preview is the ability item wearing the look the other item gives. If the look item, say
    // id 500, itself carries look 700, the preview shows 700, not 500. The warning below compares
    // against the master of that same look.
    result.SetItem(rightSerial_, ability.Master, GivenLookIdOf(look));
    result.badgeValue = ability.Count;
    names_[2].SetText(ability.Master->name.c_str());
    warning_.ShowWindow(FusionChangesRequirements(*ability.Master, *GivenLookOf(look)) ? 1 : 0);
}

void CArmorFusionWnd::OnOK() {
    // Tested here as well as in Send, because the confirmations come before Send and shouldn't
    // appear without two choices.
    if (leftSerial_ < 1 || rightSerial_ < 1 || pending_) return;
    Confirm(1);
}

// Shows at most one box per call and returns; its OK calls this again with the next step. For a
// reinforced partner item as the look, and an ability item that needs no trouble warning,
// Confirm(1) shows the reinforce box, Confirm(3) the partner box and Confirm(4) sends. The items
// are looked up anew each time, since the bags may change while a box is open.
void CArmorFusionWnd::Confirm(int32_t step) {
    const CItemManager& items = CItemManager::Instance();
    const ItemRecord* look = items.FindItem(leftSerial_);
    const ItemRecord* ability = items.FindItem(rightSerial_);
    // This check concerns the ability item: one that has durability but no repair item. The two
    // checks after it look at the look item.
    if (step <= 1 && ability != nullptr && ability->Master != nullptr && ability->Master->maxDurability >= 1 &&
        ability->Master->repairItemId <= 0) {
        ShowMsgBox(nullptr, FusionText("GAME_ARMOR_FUSION_TROUBLE_WARNING").c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_,
                   kArmorFusionTroubleAnswer);
        return;
    }
    // One box covers several things the look item may carry: a reinforce level above 0, instance
    // bit 8 or 12, or a first value above 0 when read as signed.
    if (step <= 2 && look != nullptr &&
        (ReinforceLevelOf(*look) > 0 || (look->ItemFlags & (kInstanceBit8 | kInstanceBit12)) != 0 ||
         static_cast<int32_t>(look->Values[0]) > 0)) {
        ShowMsgBox2(nullptr, nullptr, FusionText("GAME_ARMOR_FUSION_REINFORCE_WARNING").c_str(), true, kMsgBoxOkCancel, 0,
                    0, 0, &relay_, kArmorFusionReinforceAnswer);
        return;
    }
    if (step <= 3 && look != nullptr && (look->ItemFlags & kPartnerItem) != 0) {
        ShowMsgBox2(nullptr, nullptr, FusionText("GAME_ARMOR_FUSION_REINFORCE_WARNING2").c_str(), true, kMsgBoxOkCancel,
                    0, 0, 0, &relay_, kArmorFusionPartnerAnswer);
        return;
    }
    Send();
}

void CArmorFusionWnd::SendRequest() {
    const ItemRecord* ability = CItemManager::Instance().FindItem(rightSerial_);
    // A negative return means nothing went out; pending_ then stays false, which tells Send to
    // leave the buttons alone. The master is noted only for a request that was sent, so that the
    // answer can name the item.
    if (SendArmorFusion(leftSerial_, rightSerial_) < 0) return;
    ArmorFusionState::Instance().fusedMaster = ability != nullptr ? ability->Master : nullptr;
    pending_ = true;
}

int32_t CArmorFusionWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Each box was given its own answer id, and that id picks the step to go on from. Box answers
    // are taken here and not passed to the base class.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        switch (static_cast<int32_t>(wParam)) {
            case kArmorFusionTroubleAnswer: Confirm(2); break;
            case kArmorFusionReinforceAnswer: Confirm(3); break;
            case kArmorFusionPartnerAnswer: Confirm(4); break;
            default: break;  // Cancel leaves the window as it was
        }
        return 1;
    }
    return ArmorFusionWndBase::OnMessage(message, wParam, lParam, result);
}

int32_t CArmorFusionWnd::OnCommand(int32_t command) {
    if (command == kArmorFusionHelpId) {
        ToggleHelpPageOf("GAME_OPEN_FUSION_URL_GAMEHELP_JPN");
        return 1;
    }
    return ArmorFusionWndBase::OnCommand(command);
}

// ---- the DEM part fusion window ----

CDemArmorFusionWnd& CDemArmorFusionWnd::Instance() {
    static CDemArmorFusionWnd window;
    return window;
}

int32_t CDemArmorFusionWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    leftSerial_ = rightSerial_ = 0;
    CreateCommon(Rect{196, 216, 252, 232}, Rect{299, 216, 355, 232}, "GAME_DEM_ARMOR_FUSION_LOOK_AT",
                 "GAME_DEM_ARMOR_FUSION_ABILITY");
    // Two slots only, the part and the item it goes onto, since this window has no preview.
    const Rect icons[2] = {Rect{140, 41, 176, 77}, Rect{140, 121, 176, 157}};
    const Rect labels[2] = {Rect{180, 41, 430, 77}, Rect{180, 121, 430, 157}};
    CreateChosen(2, icons, labels);
    chosen_[0].EnableWindow(0);
    chosen_[1].EnableWindow(0);
    FusionLabel(texts_[2], this, Rect{220, 90, 320, 106}, FusionText("GAME_DEM_ARMOR_FUSION_TEXT1"), 2, kFusionBrown);
    FusionLabel(step_, this, Rect{220, 160, 320, 176}, u"", 2, kFusionBrown);
    ResetState();
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

const std::vector<ItemRecord>& CDemArmorFusionWnd::LeftList() const { return DemArmorFusionState::Instance().partList; }
const std::vector<ItemRecord>& CDemArmorFusionWnd::RightList() const {
    return DemArmorFusionState::Instance().abilityList;
}

// Joint symbols (kind 81) aren't shown in the part column, so they are taken off the scroll range:
// 8 records with 2 joint symbols give 6.
int32_t CDemArmorFusionWnd::LeftRange() const {
    const std::vector<ItemRecord>& list = LeftList();
    const auto joints = std::count_if(list.begin(), list.end(), [](const ItemRecord& r) {
        return r.Master != nullptr && r.Master->kind == kJointSymbolKind;
    });
    return static_cast<int32_t>(list.size()) - static_cast<int32_t>(joints);
}

int32_t CDemArmorFusionWnd::RightRange() const {
    const std::vector<ItemRecord>& list = RightList();
    int32_t range = static_cast<int32_t>(list.size());
    for (const ItemRecord& r : list) {
        if (r.Master != nullptr && r.Master->kind == kJointSymbolKind) --range;
        if (!DemFusionAbilityShown(r)) --range;
    }
    // An item that is both a joint symbol and hidden takes off two. A list of one such item would
    // come to -1, so the range is held at 0.
    return std::max(range, 0);
}

void CDemArmorFusionWnd::RebuildRightList() {
    // Unlike the plain window, this builds nothing until the window exists.
    if (IsCreated()) DemArmorFusionState::Instance().BuildAbilityList(leftSerial_);
}

const char* CDemArmorFusionWnd::StepKey(bool abilityChosen) const {
    return abilityChosen ? "GAME_DEM_ARMOR_FUSION_TEXT3" : "GAME_DEM_ARMOR_FUSION_TEXT2";
}

void CDemArmorFusionWnd::ShowChoice() {
    // Nothing else depends on both items being present, so the results of the lookups aren't used.
    ShowOwned(0, leftSerial_);
    ShowOwned(1, rightSerial_);
}

// No confirmations here; Send itself checks the choices and the pending flag.
void CDemArmorFusionWnd::OnOK() { Send(); }

void CDemArmorFusionWnd::SendRequest() {
    const ItemRecord* ability = CItemManager::Instance().FindItem(rightSerial_);
    if (SendDemArmorFusion(leftSerial_, rightSerial_) < 0) return;
    DemArmorFusionState::Instance().fusedMaster = ability != nullptr ? ability->Master : nullptr;
    pending_ = true;
}

// ---- openers and answers ----

void OpenArmorFusionWnd() {
    // The item noted for an earlier request is forgotten first, so a success can't be reported
    // under its name. The lists are built before the window opens because creating or resetting it
    // already reads them.
    ArmorFusionState& st = ArmorFusionState::Instance();
    st.fusedMaster = nullptr;
    st.Build();
    OpenFusionWindow(CArmorFusionWnd::Instance(), "GAME_ARMOR_FUSION_TITLE");
}

void OpenDemArmorFusionWnd() {
    DemArmorFusionState& st = DemArmorFusionState::Instance();
    st.fusedMaster = nullptr;
    st.Build();
    OpenFusionWindow(CDemArmorFusionWnd::Instance(), "GAME_DEM_ARMOR_FUSION_TITLE");
}

void CloseArmorFusionWnd() {
    CArmorFusionWnd& w = CArmorFusionWnd::Instance();
    // Closing a window that isn't open does nothing, so an answer may arrive after the player has
    // closed it.
    if (w.IsCreated()) w.Destroy();
}

void CloseDemArmorFusionWnd() {
    CDemArmorFusionWnd& w = CDemArmorFusionWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsArmorFusionWndOpen() { return CArmorFusionWnd::Instance().IsCreated(); }
bool IsDemArmorFusionWndOpen() { return CDemArmorFusionWnd::Instance().IsCreated(); }

// The window closes on whatever code arrives, refusals and codes without a text included, so
// another try needs the server to open it again.
void ArmorFusionState::OnResult(int8_t result) {
    LogFusionAnswer("GAME_ARMOR_FUSION", result, fusedMaster, kFusionNameChars);
    CloseArmorFusionWnd();
}

void DemArmorFusionState::OnResult(int8_t result) {
    LogFusionAnswer("GAME_DEM_ARMOR_FUSION", result, fusedMaster, kDemFusionNameChars);
    CloseDemArmorFusionWnd();
}

void OnArmorFusionAnswer(int8_t result) {
    // The answer doesn't say which fusion it belongs to, so the open window decides. With neither
    // window open it goes to the plain fusion's state, which still logs it.
    if (IsDemArmorFusionWndOpen()) {
        DemArmorFusionState::Instance().OnResult(result);
    } else {
        ArmorFusionState::Instance().OnResult(result);
    }
}

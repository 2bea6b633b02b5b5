/*
 * Shows the synthesis in progress as scrolling rows and turns clicks into changes of the shared
 * synthesis state. OpenSyntheDlg fills that state before creating the window, because the layout
 * depends on its modes. RefreshRows copies the visible entries into slots and sets up the
 * controls, and DrawAlt paints texts and frames from those slots, so a change of state shows only
 * after a refresh. Confirming sends the chosen entries and then destroys the window. OnClose
 * clears the state and tells the server that the synthesis has ended; openings that fail before a
 * window exists send that notice themselves.
 */
#include "windows/item/synthesis_window.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "services/window_wheel.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/recipe_window.h"

using vanta::Rect;

namespace {

constexpr int32_t kSyntheOkId = 1, kSyntheCancelId = 2;
constexpr int32_t kSyntheWarningId = 16;
constexpr int32_t kSyntheIconSize = 36;
constexpr int32_t kSyntheMaterialX[4] = {10, 90, 170, 250};
constexpr int32_t kSyntheToolX = 346;
// A row's count area, against the row's bottom, and where its buttons begin.
constexpr Rect kSyntheCountArea{415, -37, 480, 1};
constexpr int32_t kSyntheMoreLeft = 441;
constexpr int32_t kSyntheMostRequested = 100;
constexpr int32_t kSyntheJudgedOnly = 1, kSyntheJudgedSound = 3;
constexpr uint32_t kSyntheBrown = 0xFF86411F, kSyntheDarkBrown = 0xFF5A280F, kSyntheRed = 0xFFFF0000;
constexpr uint32_t kSyntheWarningRed = 0xFFFF0033, kSyntheSilver = 0xFFC0C0C0;
constexpr uint32_t kSyntheStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kSyntheIgnoreLeft = 0x10;

// The key is passed as an argument and not as the format itself, so a percent sign in it is not
// read as a format code.
std::u16string SyntheText(const char* key) { return LookupTextF("%s", key); }

// Rows are 49 pixels apart and measured from their bottom edge: 75, 124, 173 and so on. Icons,
// buttons and texts of a row are placed relative to this value.
int32_t SlotBottom(int32_t s) { return 75 + 49 * s; }

bool PaidOrExperience(const SyntheState& st) { return st.paidMode != 0 || st.experienceMode != 0; }

// The recipe button's shift: 80 with either mode, 20 more in the experience mode.
int32_t RecipeShift(const SyntheState& st) {
    return (st.experienceMode != 0 ? 20 : 0) + (PaidOrExperience(st) ? 80 : 0);
}

// The control is created before its images are set. Row buttons start hidden, and RefreshRows
// shows them once their row has an entry.
void SyntheButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, std::array<int32_t, 5> images,
                  bool visible) {
    b.Create(visible ? vanta::kStyleVisible : 0, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Takes a rectangle relative to the window and moves it by the window's absolute corner. A missing
// font or an empty text draws nothing.
void SyntheDrawText(CdxTexFont* font, const Rect& abs, const Rect& r, uint32_t colour, const std::u16string& text,
                    uint32_t format) {
    if (font == nullptr || text.empty()) return;
    const Rect at{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom};
    font->DrawTextRect(&at, 1.0f, colour, text.c_str(), format);
}

std::u16string SyntheFormat(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(SyntheText(key), args, 255);
}

// Ends a synthesis for which no window was created. OnClose cannot send the close notice in that
// case, so it is sent here, right after the message box call.
void EndSynthesisAtOnce(const char* key) {
    ShowMsgBox(nullptr, SyntheText(key).c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    SendSynthesisClose();
}

}  // namespace

// ---- icons ----

CSyntheIcon::CSyntheIcon() { mouseFlags = kSyntheIgnoreLeft; }

// Puts the item's name and the monster's name on two lines, cut to 255 UTF-16 units. If either
// record is missing the text is empty.
std::u16string CSyntheIcon::VariantToolTip() const {
    const MonsterMasterRecord* monster = CMonsterContainer::Instance().Find(attachedItemId);
    if (monster == nullptr || master == nullptr) return {};
    std::u16string text = master->name + u"\n" + monster->name;
    if (text.size() > 255) text.resize(255);
    return text;
}

int32_t CSyntheIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // An icon without an attached id keeps the ordinary item tooltip.
    if (attachedItemId == 0) return CItemIcon::GetToolTip(key, request, extra);
    return AnswerToolTip(request, VariantToolTip());
}

// ---- the window ----

CSyntheDlg& CSyntheDlg::Instance() {
    static CSyntheDlg window;
    return window;
}

std::u16string CSyntheDlg::CountText(int32_t count) { return SyntheFormat("GAME_SYNTHE_COUNT", {TextArgument::Number(count)}); }

int32_t CSyntheDlg::OnCreate() {
    // Automatic focus stays suspended while the child controls are created; the matching resume
    // comes before the base class's OnCreate.
    vanta::SuspendAutoFocus();
    const SyntheState& st = GetSyntheState();
    const bool exp = st.experienceMode != 0;
    // The experience mode's warning line covers y 340 to 355, which buttons starting at 343 would
    // overlap. They move down by 20, the amount OpenSyntheDlg adds to the window's height.
    const int32_t okShiftX = exp ? 80 : 0, okShiftY = exp ? 20 : 0;
    SyntheButton(ok_, this, Rect{170 + okShiftX, 343 + okShiftY, 226 + okShiftX, 359 + okShiftY}, kSyntheOkId,
                 {857, 859, 858, 860, 861}, true);
    SyntheButton(cancel_, this, Rect{258 + okShiftX, 343 + okShiftY, 314 + okShiftX, 359 + okShiftY}, kSyntheCancelId,
                 {862, 864, 863, 865, 866}, true);
    // The bar stands 8 pixels right of the recipe buttons in each layout: their right edge is 519,
    // 599 or 619, and the bar starts at 527, 607 or 627. The experience mode is tested first
    // because the paid-or-experience test is true for it too.
    const Rect bar = exp ? Rect{627, 38, 643, 320} : PaidOrExperience(st) ? Rect{607, 38, 623, 320} : Rect{527, 38, 543, 320};
    scroll_.Create(vanta::kStyleVisible, bar, this, kSyntheScrollId);
    // A page is the number of rows shown at once.
    scroll_.page = kSyntheRows;
    warning_.Create(exp ? vanta::kStyleVisible : 0, SyntheText("GAME_SYNTHE_EXP_WARNING").c_str(), Rect{100, 340, 550, 355},
                    this, kSyntheWarningId);
    if (CdxTexFont* f = vanta::GetTexFont(1)) warning_.SetFont(f);
    warning_.textColour = kSyntheWarningRed;
    // The warning starts hidden even in the experience mode; RefreshRows shows it once a chosen
    // entry is out of range.
    warning_.ShowWindow(0);
    const int32_t d = RecipeShift(st);
    for (int32_t s = 0; s < kSyntheRows; ++s) {
        const int32_t b = SlotBottom(s);
        for (int32_t m = 0; m < 4; ++m) {
            // The material icons lie in one flat array, four to a row, so material 1 of row 2 is
            // at index 9.
            CSyntheIcon& icon = materials_[static_cast<size_t>(s * 4 + m)];
            icon.Create(0, Rect{kSyntheMaterialX[m], b - kSyntheIconSize, kSyntheMaterialX[m] + kSyntheIconSize, b}, this,
                        kSyntheIconId);
            icon.SetSkin(1082);
            icon.RegisterToolTip();
            icon.mouseFlags = kSyntheIgnoreLeft;  // a closed icon forgets it
        }
        CSyntheIcon& tool = tools_[static_cast<size_t>(s)];
        tool.Create(0, Rect{kSyntheToolX, b - kSyntheIconSize, kSyntheToolX + kSyntheIconSize, b}, this, kSyntheIconId);
        tool.SetSkin(1082);
        tool.RegisterToolTip();
        tool.mouseFlags = kSyntheIgnoreLeft;
        // The row number is added to the first id of each button group, and OnCommand subtracts it
        // again to find the row. The more button sits directly above the less button, with 2
        // pixels between them.
        SyntheButton(more_[static_cast<size_t>(s)], this, Rect{kSyntheMoreLeft, b - 27, 455, b - 19}, kSyntheMoreFirst + s,
                     {961, 964, 962, 961, 965}, false);
        SyntheButton(less_[static_cast<size_t>(s)], this, Rect{kSyntheMoreLeft, b - 17, 455, b - 9}, kSyntheLessFirst + s,
                     {966, 969, 967, 966, 970}, false);
        SyntheButton(recipe_[static_cast<size_t>(s)], this, Rect{466 + d, b - 36, 519 + d, b - 1}, kSyntheRecipeFirst + s,
                     {1273, 1275, 1274, 1276, 1277}, false);
    }
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CSyntheDlg::ScrollTo(int32_t position) {
    scroll_.SetPos(position);
    // The bar's own position is compared after the move, not the requested one, so the rows are
    // rebuilt only if the bar really moved.
    if (scroll_.position != lastScroll_) {
        lastScroll_ = scroll_.position;
        RefreshRows();
    }
}

// Setting the remembered position to 0 as well keeps this from looking like a scroll. The rows are
// not rebuilt here, so the caller has to refresh them afterwards.
void CSyntheDlg::ResetScroll(int32_t entries) {
    scroll_.SetRange(0, entries);
    scroll_.SetPos(0);
    lastScroll_ = 0;
}

// Has to run after each change of the state or the scroll position, as the slots hold copies. It
// does nothing until the window is created.
void CSyntheDlg::RefreshRows() {
    if (!IsCreated()) return;
    const SyntheState& st = GetSyntheState();
    const CItemManager& items = CItemManager::Instance();
    const auto count = static_cast<int32_t>(st.entries.size());
    const int32_t p = scroll_.position;
    for (int32_t s = 0; s < kSyntheRows; ++s) {
        Slot& slot = slots_[static_cast<size_t>(s)];
        // A row shows the entry at the scroll position plus its own number. With the bar at 3, row
        // 2 shows entry 5.
        const int32_t index = p + s;
        CSyntheIcon& tool = tools_[static_cast<size_t>(s)];
        if (index < 0 || index >= count) {
            // An emptied slot is no longer in use, so DrawAlt skips it and a recipe command for it
            // has no effect.
            slot = Slot{};
            for (int32_t m = 0; m < 4; ++m) {
                CSyntheIcon& icon = materials_[static_cast<size_t>(s * 4 + m)];
                icon.hasItem = false;
                icon.ShowWindow(0);
            }
            tool.ShowWindow(0);
            for (vanta::CButton* b : {&more_[static_cast<size_t>(s)], &less_[static_cast<size_t>(s)], &recipe_[static_cast<size_t>(s)]}) {
                b->ShowWindow(0);
            }
            continue;
        }
        const SyntheEntry& e = st.entries[static_cast<size_t>(index)];
        slot.inUse = true;
        for (int32_t m = 0; m < 4; ++m) {
            CSyntheIcon& icon = materials_[static_cast<size_t>(s * 4 + m)];
            const ItemMasterRecord* master = e.materials[static_cast<size_t>(m)];
            icon.SetItem(0, master, m == 0 ? e.variant : 0);
            icon.needed = e.needed[static_cast<size_t>(m)];
            icon.hasItem = master != nullptr;
            icon.badgeValue = 0;
            // The tint marks a material of which the bags hold less than a single synthesis needs.
            // With 3 needed and 2 held it is set, whatever count is chosen.
            icon.halfTint = master != nullptr && items.CountItem(master->id, kSyntheJudgedOnly, 0) < icon.needed ? 1 : 0;
            icon.ShowWindow(1);
            // What the chosen count takes in all: 2 needed and 3 chosen give 6, the number DrawAlt
            // writes beside the icon.
            slot.totals[static_cast<size_t>(m)] = icon.needed * e.chosen;
        }
        const bool toolMet = e.tool == nullptr || items.CountItem(e.tool->id, kSyntheJudgedOnly, 0) >= 1;
        tool.SetItem(0, e.tool, 0);
        tool.hasItem = e.tool != nullptr;
        // The tint counts with a different mode than the test above. A tool that only the first
        // mode counts leaves the buttons usable while its icon is tinted.
        tool.halfTint = e.tool != nullptr && items.CountItem(e.tool->id, kSyntheJudgedSound, 0) < 1 ? 1 : 0;
        tool.ShowWindow(1);
        // A maximum of 0 leaves nothing to step through, so both buttons are disabled.
        const bool changeable = toolMet && e.maximum > 0;
        more_[static_cast<size_t>(s)].ShowWindow(1);
        less_[static_cast<size_t>(s)].ShowWindow(1);
        more_[static_cast<size_t>(s)].EnableWindow(changeable ? 1 : 0);
        less_[static_cast<size_t>(s)].EnableWindow(changeable ? 1 : 0);
        slot.chosen = e.chosen;
        slot.fee = e.fee;
        slot.baseLevelState = e.baseLevelState;
        slot.jobLevelState = e.jobLevelState;
        slot.recipeId = e.recipeId;
        const RecipeRow* row = CItemRecipeContainer::Instance().Find(e.recipeId);
        // The recipe button needs the first product's master record; without one it is shown but
        // disabled.
        slot.product = row != nullptr ? CItemContainer::Instance().Find(row->productItemId[0]) : nullptr;
        if (row != nullptr) {
            slot.baseMin = row->levelMin;
            slot.baseMax = row->levelMax;
            slot.jobMin = row->jobLevelMin;
            slot.jobMax = row->jobLevelMax;
        }
        recipe_[static_cast<size_t>(s)].ShowWindow(1);
        recipe_[static_cast<size_t>(s)].EnableWindow(slot.product != nullptr ? 1 : 0);
    }
    ok_.EnableWindow(st.ChosenTotal() > 0 ? 1 : 0);
    totalFee_ = st.TotalFee();
    bool outOfRange = false;
    // Checks the whole list and not just the visible rows, since a chosen entry may be scrolled
    // out of sight. Levels above the range count as well as those below it.
    for (const SyntheEntry& e : st.entries) {
        if (e.chosen >= 1 && (e.baseLevelState != 0 || e.jobLevelState != 0)) outOfRange = true;
    }
    warning_.ShowWindow(st.experienceMode != 0 && outOfRange ? 1 : 0);
}

int32_t CSyntheDlg::OnCommand(int32_t command) {
    SyntheState& st = GetSyntheState();
    const int32_t p = scroll_.position;
    if (command >= kSyntheMoreFirst && command < kSyntheMoreFirst + kSyntheRows) {
        // With the bar at 4, the second row's button gives entry 5. ChangeCount ignores an index
        // past the end. The full refresh is needed because one count can change the maxima of
        // other entries.
        st.ChangeCount(p + command - kSyntheMoreFirst, 1, CurrentSynthePlayer());
        RefreshRows();
        return 1;
    }
    if (command >= kSyntheLessFirst && command < kSyntheLessFirst + kSyntheRows) {
        st.ChangeCount(p + command - kSyntheLessFirst, -1, CurrentSynthePlayer());
        RefreshRows();
        return 1;
    }
    if (command >= kSyntheRecipeFirst && command < kSyntheRecipeFirst + kSyntheRows) {
        // The recipe comes from the slot, so it is the one the row currently displays.
        const Slot& slot = slots_[static_cast<size_t>(command - kSyntheRecipeFirst)];
        if (slot.inUse && slot.product != nullptr) ShowRecipeWnd(slot.product, slot.recipeId, 1, -1, -1);
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

void CSyntheDlg::OnOK() {
    // Without an own player the confirmation is ignored and the window stays open.
    if (!CurrentSynthePlayer().present) return;
    // The request is built before the window is destroyed, because OnClose clears the entries it
    // is read from.
    const SyntheRequest r = GetSyntheState().Request();
    const auto n = static_cast<int32_t>(r.recipeIds.size());
    // More rows than the message holds are not sent; the synthesis still ends.
    if (n >= 1 && n <= kSyntheMostRequested) {
        SendSynthesis(r.recipeIds.data(), n, r.variants.data(), n, r.counts.data(), n);
    }
    Destroy();
}

void CSyntheDlg::OnCancel() { Destroy(); }

// Confirming, cancelling and closing from outside all go through Destroy. The window object is
// static and outlives its closing, so the slots are emptied for the next opening.
void CSyntheDlg::OnClose() {
    GetSyntheState().Clear();
    slots_ = {};
    SendSynthesisClose();
    CCtrlDialog::OnClose();
}

// Each frame: the wheel scrolls the rows while the window is active and the
// pointer is over it, and the rows follow the scroll bar however it moved.
int32_t CSyntheDlg::Update() {
    if (IsVisible() && WheelMovesBar(*this, scroll_, &lastScroll_)) RefreshRows();
    return CCtrlDialog::Update();
}

// The wheel message reaches the window through whichever of its controls has
// the focus, wherever the pointer is: the frame's update scrolls instead.
int32_t CSyntheDlg::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

void CSyntheDlg::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const SyntheState& st = GetSyntheState();
    const Rect abs = GetAbsRect();
    CdxTexFont* font = vanta::GetTexFont(1);
    vanta::ImageRecord image{};
    // Column heads: materials, tool, count.
    const int32_t heads[3][2] = {{639, 10}, {638, 346}, {637, 415}};
    for (const auto& h : heads) {
        if (vanta::GetImage(h[0], &image) && image.texture != nullptr) {
            vanta::DrawImageAt(image, abs.left + h[1], abs.top + 22, 1.0f, 0xFFFFFFFF);
        }
    }
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1);
    for (int32_t s = 0; s < kSyntheRows; ++s) {
        const Slot& slot = slots_[static_cast<size_t>(s)];
        if (!slot.inUse) continue;
        const int32_t b = SlotBottom(s);
        // Without the frame images only the panels are missing; the texts are still drawn.
        if (frames != nullptr) {
            vanta::DrawPanelFrame(abs.left + 9, abs.top + b - 37, abs.left + 339, abs.top + b, *frames, false, 0xFFFFFFFF);
            const Rect& c = kSyntheCountArea;
            vanta::DrawPanelFrame(abs.left + c.left, abs.top + b + c.top, abs.left + c.right, abs.top + b + c.bottom,
                                  *frames, false, 0xFFFFFFFF);
        }
        // Beside each material what the chosen count takes of it.
        for (int32_t m = 0; m < 4; ++m) {
            const CSyntheIcon& icon = materials_[static_cast<size_t>(s * 4 + m)];
            const int32_t total = slot.totals[static_cast<size_t>(m)];
            if (!icon.hasItem || total <= 0) continue;
            // Icons are 36 wide and 80 apart, which leaves 44 pixels between them. The first count
            // runs from 46 to 88, just short of the next icon at 90.
            const int32_t x = kSyntheMaterialX[m] + kSyntheIconSize;
            SyntheDrawText(font, abs, Rect{x, b - 26, x + 42, b - 10}, kSyntheBrown, CountText(total), vanta::kTextCentred);
        }
        // The chosen count stands in the count area left of the more and less buttons.
        SyntheDrawText(font, abs, Rect{kSyntheCountArea.left, b - 26, kSyntheMoreLeft, b - 10}, kSyntheBrown,
                       CountText(slot.chosen), vanta::kTextCentred);
        // Ends 4 pixels before the recipe button. In the paid mode the shift is 80, so the area
        // runs from 485 to 542 and the button starts at 546. With neither mode the area is not
        // used.
        const Rect area{485, b - 34, 466 + RecipeShift(st) - 4, b - 20};
        if (st.experienceMode != 0) {
            // Red marks only a level below the range. One above it stays brown, although it too
            // raises the warning.
            SyntheDrawText(font, abs, area, slot.baseLevelState == 1 ? kSyntheRed : kSyntheBrown,
                           SyntheFormat("GAME_SYNTHE_BASE_LV", {TextArgument::Number(slot.baseMin), TextArgument::Number(slot.baseMax)}),
                           0);
            SyntheDrawText(font, abs, Rect{area.left, area.top + 16, area.right, area.bottom + 16},
                           slot.jobLevelState == 1 ? kSyntheRed : kSyntheBrown,
                           SyntheFormat("GAME_SYNTHE_JOB_LV", {TextArgument::Number(slot.jobMin), TextArgument::Number(slot.jobMax)}),
                           0);
        } else if (st.paidMode != 0) {
            SyntheDrawText(font, abs, Rect{area.left, b - 26, area.right, b - 10}, kSyntheBrown,
                           SyntheFormat("GAME_SYNTHE_NEED_MONEY", {TextArgument::Number(slot.fee)}), vanta::kTextCentred);
        }
    }
    // The footer starts 8 pixels under the last row, so it moves with the number of rows.
    const int32_t below = SlotBottom(kSyntheRows - 1) + 8;
    if (st.experienceMode != 0) {
        SyntheDrawText(font, abs, Rect{10, below, 600, below + 14}, kSyntheSilver, SyntheText("GAME_SYNTHE_EXP_TITLE"), 0);
        SyntheDrawText(font, abs, Rect{10, below + 11, 600, below + 25}, kSyntheSilver, SyntheText("GAME_SYNTHE_EXP_TITLE2"), 0);
    } else if (st.paidMode != 0) {
        SyntheDrawText(font, abs, Rect{420, below, 520, below + 16}, kSyntheBrown,
                       SyntheFormat("GAME_SYNTHE_NEED_MONEY", {TextArgument::Number(totalFee_)}), vanta::kTextCentred);
        SyntheDrawText(font, abs, Rect{350, below, 420, below + 16}, kSyntheDarkBrown, SyntheText("GAME_SYNTHE_TOTAL_PRICE"), 0);
        if (vanta::GetImage(610, &image) && image.texture != nullptr) {
            vanta::DrawImageAt(image, abs.left + 524, abs.top + below, 1.0f, 0xFFFFFFFF);
        }
    }
}

void OpenSyntheDlg(int32_t skillId, int32_t skillLevel, int32_t paidMode, int32_t experienceMode) {
    CSyntheDlg& w = CSyntheDlg::Instance();
    // A window already open is only activated; its state stays and the new arguments are dropped.
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    // Reaching 100 owned items is already too many, and the synthesis ends before the state is
    // touched.
    if (CItemManager::Instance().CountOwnedItems() >= kSyntheBagLimit) {
        EndSynthesisAtOnce("GAME_SYNTHE_FULL_ITEM");
        return;
    }
    SyntheState& st = GetSyntheState();
    // Clearing comes before the four assignments, because it resets these fields too. BuildEntries
    // then reads the skill, its level and the paid mode.
    st.Clear();
    st.skillId = skillId;
    st.skillLevel = skillLevel;
    st.paidMode = paidMode;
    st.experienceMode = experienceMode;
    const SynthePlayer player = CurrentSynthePlayer();
    st.BuildEntries(player);
    if (st.entries.empty()) {
        st.Clear();
        EndSynthesisAtOnce("GAME_SYNTHE_HAVENT_ITEM");
        return;
    }
    // New entries have a maximum of 0, which would leave their buttons disabled without this step.
    st.RecalcMaxCounts(player);
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) {
        st.Clear();
        SendSynthesisClose();
        return;
    }
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_SYNTHESIS"), PaidOrExperience(st) ? u"BASE" : u"BASE2");
    // These sizes apply when the layout gives none. The defaults are 560 by 370, 640 by 370 with a
    // fee, and 660 by 390 in the experience mode after the 20 added below.
    int32_t cx = base.cx > 0 ? base.cx : (PaidOrExperience(st) ? 640 : 560);
    int32_t cy = base.cy > 0 ? base.cy : 370;
    if (experienceMode != 0) {
        cx += 20;
        cy += 20;
    }
    // If creation fails, the prepared state is dropped and the server is told, so no half-opened
    // synthesis remains.
    if (!w.Create(SyntheText("GAME_SYNTHE_TITLE").c_str(), kSyntheStyle, Rect{0, 0, cx, cy}, desktop, 0)) {
        st.Clear();
        SendSynthesisClose();
        return;
    }
    w.CenterWindow();
    // The scroll bar is created in OnCreate, so its range is set only now. The rows come last, as
    // they read the bar's position.
    w.ResetScroll(static_cast<int32_t>(st.entries.size()));
    w.RefreshRows();
}

void CloseSyntheDlg() {
    CSyntheDlg& w = CSyntheDlg::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsSyntheDlgOpen() { return CSyntheDlg::Instance().IsCreated(); }

// Levels affect the warning and the text colours but not the maxima, so no recalculation is
// needed. The states are updated even when no window is open, and without a player nothing
// changes.
void UpdateSyntheLevelStates() {
    const SynthePlayer player = CurrentSynthePlayer();
    if (!player.present) return;
    GetSyntheState().UpdateLevelStates(player);
    CSyntheDlg& w = CSyntheDlg::Instance();
    if (!w.IsCreated()) return;
    w.RefreshRows();
    w.Activate();
}

// The flying garden's making, equipment and permission windows.
#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/castle_state.h"
#include "ui/framework/image_button.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/garden/fly_garden_windows.h"

using vanta::Rect;

namespace {

// Builds three dialogs of the flying garden as single windows that are made on the desktop when
// opened and destroyed when closed. Each open function creates its window, or only brings an
// existing one to the front, and ties it to a placement that outlives it. OnCreate lays out the
// controls at fixed places. In the making and equipment windows Refresh then fills them from
// shared state: the conditions unpacked from the opening flags, or the garden's fitted parts. The
// permission window reads no such state and only switches its paired buttons.
constexpr uint32_t kGardenMakeStyle = 0x12C00000u;
constexpr uint32_t kGardenText = 0xFF86411F;
constexpr uint32_t kGardenGrey = 0xFF5F5F5F;
constexpr uint32_t kGardenGreen = 0xFF00AA00;
constexpr uint32_t kGardenDarkYellow = 0xFF666600;
// All six rows share these two ids, so an id tells an icon from a name but not which row it
// belongs to.
constexpr int32_t kGardenRowIconId = 3101, kGardenRowNameId = 3102;
constexpr uint32_t kGardenIgnoreLeft = 0x10, kGardenIgnoreRight = 0x4;
// Slot i gets this id plus i, so the eight slots run from 3111 to 3118.
constexpr int32_t kGardenEquipFirstId = 3111;

// The static is built on first use and lives to the end of the program, so the position survives
// the window being closed and made again.
WindowPlacement& MakePlace() {
    static WindowPlacement place{"FlyingGarden"};
    return place;
}
WindowPlacement& EquipPlace() {
    static WindowPlacement place{"FlyingGardenEQ"};
    return place;
}
WindowPlacement& PermissionPlace() {
    static WindowPlacement place{"FlyingGardenPM"};
    return place;
}

void GardenButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                  const std::array<int32_t, 5>& images, uint32_t style = vanta::kStyleVisible) {
    CreateImageButton(b, style, r, parent, id, images);
}

// A desktop object that exists but has not been created counts as none, so callers have a single
// null to test.
vanta::CCtrlBase* GardenDesktop() {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr && desktop->IsCreated() ? desktop : nullptr;
}

// The desktop a window is to be made on; null when the window exists (it is
// only activated) or there is no desktop.
vanta::CCtrlBase* GardenDesktopToCreate(CCtrlDialog& w) {
    if (!w.IsCreated()) return GardenDesktop();
    w.Activate();
    return nullptr;
}

// The end of a garden window's creation: drawn in the alternate pass, the
// automatic focus back, the dialog's own steps, no decorations, the content
// shown; the dialog's answer.
template <class Window>
int32_t FinishGardenWindowCreate(Window& w) {
    w.altDraw = 1;
    // Pairs with the SuspendAutoFocus at the start of the window's OnCreate. An early return
    // between the two would leave the automatic focus off.
    vanta::ResumeAutoFocus();
    // The qualified name calls the base class directly. A plain w.OnCreate() would run the
    // window's own OnCreate again, which calls this function, without end.
    const int32_t result = w.CCtrlDialog::OnCreate();
    // Cleared after the base step, so that nothing the dialog sets there remains.
    w.decorationFlags = 0;
    w.Refresh();
    return result;
}

}  // namespace

// ---- the making conditions ----

void SetFlyGardenConditions(std::array<uint8_t, FlyGardenState::kConditions>& c, uint32_t flags) {
    // Entries 0, 1, 8, 9 and 10 each copy the flag bit of their own number. Entries 2 to 7 are a
    // bar filled from the bottom, and clearing first removes an earlier, longer bar.
    c.fill(0);
    c[0] = flags & 1u;
    c[1] = (flags >> 1) & 1u;
    c[8] = (flags >> 8) & 1u;
    c[9] = (flags >> 9) & 1u;
    c[10] = (flags >> 10) & 1u;
    // Only the highest set bit from 7 down to 2 counts, and lower ones need not be set. With flags
    // 0x20 that is bit 5, so level is 5 and the four entries c[2] to c[5] become 1. Bit 7 fills
    // all six, and with none of these bits set the bar stays empty.
    int32_t level = 0;
    for (int32_t bit = 7; bit >= 2; --bit) {
        if ((flags >> bit) & 1u) {
            level = bit;
            break;
        }
    }
    for (int32_t i = 0; level >= 2 && i < level - 1; ++i) c[static_cast<size_t>(2 + i)] = 1;
}

// Counts the filled part of the bar, entries 2 to 7, giving 0 to 6.
int32_t FlyGardenStageCount(const std::array<uint8_t, FlyGardenState::kConditions>& c) {
    return static_cast<int32_t>(std::count_if(c.begin() + 2, c.begin() + 8, [](uint8_t b) { return b != 0; }));
}

// The rows follow the window from top to bottom, not the order of the conditions. Row 4 stands for
// the whole bar: it counts as met from the first stage on, and its item changes once all six are
// there. OnCreate and DrawAlt also treat index 4 specially, so the order must not change alone.
std::array<FlyGardenMakeRow, 6> FlyGardenMakeRows(const std::array<uint8_t, FlyGardenState::kConditions>& c) {
    const int32_t stages = FlyGardenStageCount(c);
    return {{{10027300, c[0] != 0},
             {10028900, c[9] != 0},
             {10027900, c[1] != 0},
             {10027600, c[10] != 0},
             {stages == 6 ? 10028100 : 10028000, stages > 0},
             {10028200, c[8] != 0}}};
}

// Adds up six values that must each be 0 or 1, which SetFlyGardenConditions guarantees. The bar is
// judged more strictly here than in its row: with five stages the row looks met, but the sum
// reaches 5 at most.
bool FlyGardenAllMet(const std::array<uint8_t, FlyGardenState::kConditions>& c) {
    const int32_t all = FlyGardenStageCount(c) == 6 ? 1 : 0;
    return all + c[8] + c[10] + c[1] + c[9] + c[0] == 6;
}

// ---- the making window ----

CFlyGardenWnd& CFlyGardenWnd::Instance() {
    static CFlyGardenWnd window;
    return window;
}

int32_t CFlyGardenWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    // The buttons are placed from the bottom edge because the height comes from the layout data,
    // while the rows below are counted from the top.
    const int32_t h = rect.bottom - rect.top;
    GardenButton(ok_, this, Rect{32, h - 23, 88, h - 7}, kIdOk, {857, 859, 858, 860, 861});
    GardenButton(cancel_, this, Rect{120, h - 23, 176, h - 7}, kIdCancel, {862, 864, 863, 865, 866});
    // Icons and names advance separately. The icon tops are 28, 78, 128, 178, 235 and 292, the
    // name tops 36, 86, 136, 186, 236 and 301. Row 4 is taller to leave room for the stage counter
    // that DrawAlt writes under its name.
    int32_t iconTop = 28, nameTop = 36;
    for (int32_t r = 0; r < kRows; ++r) {
        const auto k = static_cast<size_t>(r);
        if (r == 4) iconTop += 7;
        CItemIcon& icon = icons_[k];
        icon.Create(vanta::kStyleVisible, Rect{162, iconTop, 198, iconTop + 36}, this, kGardenRowIconId);
        icon.SetSkin(1082);
        icon.mouseFlags = kGardenIgnoreLeft;  // the pictures are not dragged
        vanta::CStatic& name = names_[k];
        // Made with no style, so hidden, and shown only after its font and format are set.
        name.Create(0, u"", Rect{12, nameTop, 151, nameTop + 36}, this, kGardenRowNameId);
        if (CdxTexFont* f = vanta::GetTexFont(2)) name.SetFont(f);
        name.textFormat = 0;
        name.ShowWindow(1);
        iconTop += r == 4 ? 57 : 50;
        nameTop += r == 4 ? 65 : 50;
    }
    return FinishGardenWindowCreate(*this);
}

void CFlyGardenWnd::Refresh() {
    // The controls exist only while the window does, so a call on a closed window does nothing.
    if (!IsCreated()) return;
    const auto& c = FlyGardenState::Instance().Conditions();
    const std::array<FlyGardenMakeRow, 6> rows = FlyGardenMakeRows(c);
    for (size_t r = 0; r < rows.size(); ++r) {
        const ItemMasterRecord* master = CItemContainer::Instance().Find(rows[r].itemId);
        // An item id without a master record is shown like an unmet condition, with an empty name,
        // so a gap in the item data does not stop the window.
        if (master != nullptr && rows[r].met) {
            icons_[r].SetItem(-1, master, 0);
            names_[r].SetText(master->name.c_str());
            names_[r].textColour = kGardenText;
        } else {
            icons_[r].SetItem(0, nullptr, 0);
            names_[r].SetText(master != nullptr ? master->name.c_str() : u"");
            names_[r].textColour = kGardenGrey;
        }
    }
    // OK depends on the conditions alone, not on whether the icons could be filled.
    ok_.EnableWindow(FlyGardenAllMet(c) ? 1 : 0);
}

void CFlyGardenWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    const Rect abs = GetAbsRect();
    if (set != nullptr) {
        // Row 4 is left out because its frame must also enclose the counter; it gets the fixed one
        // from 224 to 282 below. The others reach 4 pixels past their icon, so row 0 is framed
        // from 24 to 68.
        for (int32_t r : {0, 1, 2, 3, 5}) {
            const Rect& icon = icons_[static_cast<size_t>(r)].rect;
            vanta::DrawFrameImages(this, abs.left + 8, abs.top + icon.top - 4, abs.left + 202, abs.top + icon.bottom + 4,
                                   *set, frameColour, false, 0);
        }
        vanta::DrawFrameImages(this, abs.left + 8, abs.top + 224, abs.left + 202, abs.top + 282, *set, frameColour,
                               false, 0);
    }
    // Read from the shared state at each drawing, so the counter does not wait for a Refresh.
    const int32_t stages = FlyGardenStageCount(FlyGardenState::Instance().Conditions());
    if (CdxTexFont* f = vanta::GetTexFont(2)) {
        const std::u16string text = FillTextArguments(u"%d / 6", {TextArgument::Number(stages)});
        f->DrawText(static_cast<float>(abs.left + 68), static_cast<float>(abs.top + 260), 1.0f,
                    stages == 0 ? kGardenDarkYellow : kGardenGreen, text.c_str(), 0);
    }
}

void CFlyGardenWnd::OnClose() {
    // The position is taken before the base class closes the dialog, while the rectangle is still
    // the one on screen.
    MakePlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void OpenFlyGardenWnd(uint32_t flags) {
    // Stored before anything else, because both paths read it: an open window through Refresh, a
    // new one through its OnCreate.
    SetFlyGardenConditions(FlyGardenState::Instance().Conditions(), flags);
    CFlyGardenWnd& w = CFlyGardenWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        w.Refresh();
        return;
    }
    vanta::CCtrlBase* desktop = GardenDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_FLOATING_GARDEN"), u"BASE");
    WindowPlacement& place = MakePlace();
    if (w.Create(LookupTextF("%s", "GAME_FLYGARDEN_MAKE_WND").c_str(), kGardenMakeStyle,
                 place.OpenRect(base.px, base.py, base.cx, base.cy), desktop, CFlyGardenWnd::kWindowId) == 0) {
        return;
    }
    w.CenterWindow();
    place.Track(&w);
}

bool IsFlyGardenWndOpen() { return CFlyGardenWnd::Instance().IsCreated(); }

// ---- the equipment window ----

CFlyGardenEquipWnd& CFlyGardenEquipWnd::Instance() {
    static CFlyGardenEquipWnd window;
    return window;
}

int32_t CFlyGardenEquipWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    struct SlotPlace {
        Rect rect;
        int32_t skin;
    };
    // The order must match the item ids in GardenPartState, since Refresh pairs slot and part by
    // index alone.
    const SlotPlace slots[kSlots] = {{{45, 141, 81, 177}, 1935}, {{45, 179, 81, 215}, 1922},
                                     {{45, 103, 81, 139}, 1923}, {{45, 27, 81, 63}, 1924},
                                     {{64, 65, 100, 101}, 1930}, {{26, 65, 62, 101}, 1931},
                                     {{83, 123, 119, 159}, 1927}, {{7, 123, 43, 159}, 1928}};
    for (int32_t i = 0; i < kSlots; ++i) {
        CFlyGardenIcon& icon = icons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, slots[i].rect, this, kGardenEquipFirstId + i);
        icon.SetSkin(slots[i].skin);
        icon.mouseFlags = kGardenIgnoreRight;
    }
    return FinishGardenWindowCreate(*this);
}

void CFlyGardenEquipWnd::Refresh() {
    if (!IsCreated()) return;
    const GardenPartState& parts = GetGardenPartState();
    for (int32_t i = 0; i < kSlots; ++i) {
        CFlyGardenIcon& icon = icons_[static_cast<size_t>(i)];
        // Enabling and tint are reset for each slot before its item is set, so no marking from an
        // earlier state remains. A slot whose part has no master record ends up empty, with badge
        // 0.
        icon.EnableWindow(1);
        icon.halfTint = 0;
        const ItemMasterRecord* master = CItemContainer::Instance().Find(parts.itemIds[static_cast<size_t>(i)]);
        icon.SetItem(master != nullptr ? -1 : 0, master, 0);
        icon.badgeValue = master != nullptr ? 1 : 0;
    }
}

void CFlyGardenEquipWnd::OnClose() {
    EquipPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void OpenFlyGardenEquipWnd() {
    CFlyGardenEquipWnd& w = CFlyGardenEquipWnd::Instance();
    vanta::CCtrlBase* desktop = GardenDesktopToCreate(w);
    if (desktop == nullptr) return;
    WindowPlacement& place = EquipPlace();
    // Reading with kUnread as the default shows whether a position was ever saved. Without one the
    // window is made at 0, 0 and then centred; a saved one is used as it is.
    place.Read(WindowPlacement::kUnread, WindowPlacement::kUnread);
    const int32_t x = place.x == WindowPlacement::kUnread ? 0 : place.x, y = place.y == WindowPlacement::kUnread ? 0 : place.y;
    if (w.Create(LookupTextF("%s", "GAME_FLYGARDEN_EQUIP_WND").c_str(), kGardenMakeStyle, Rect{x, y, x + 128, y + 222},
                 desktop, CFlyGardenEquipWnd::kWindowId) == 0) {
        return;
    }
    if (place.y == WindowPlacement::kUnread) w.CenterWindow();
    place.Track(&w);
}

void ShowFlyGardenEquipWnd() {
    // Opening only activates a window that already exists, so the refresh that follows is what
    // brings its slots up to date.
    OpenFlyGardenEquipWnd();
    CFlyGardenEquipWnd::Instance().Refresh();
}

void CloseFlyGardenEquipWnd() {
    CFlyGardenEquipWnd& w = CFlyGardenEquipWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

// Needs no check of its own, as Refresh returns at once when the window is closed.
void RefreshFlyGardenEquipWnd() { CFlyGardenEquipWnd::Instance().Refresh(); }

bool IsFlyGardenEquipWndOpen() { return CFlyGardenEquipWnd::Instance().IsCreated(); }

// ---- the permission window ----

CFlyGardenPermissionWnd& CFlyGardenPermissionWnd::Instance() {
    static CFlyGardenPermissionWnd window;
    return window;
}

int32_t CFlyGardenPermissionWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    GardenButton(ok_, this, Rect{48, 102, 104, 118}, kIdOk, {857, 859, 858, 860, 861});
    GardenButton(cancel_, this, Rect{125, 102, 181, 118}, kIdCancel, {862, 864, 863, 865, 866});
    // One label colour for each of the three rows.
    const uint32_t colours[3] = {0xFF5566BB, 0xFF55BB66, 0xFFBB6655};
    for (int32_t r = 0; r < 3; ++r) {
        const int32_t y = 23 * r;
        // The left buttons have ids 3121 to 3123 and the right ones 3124 to 3126, with rows 23
        // pixels apart. OnCommand works out row and side from these numbers, so both places must
        // change together.
        GardenButton(Choice(r, false), this, Rect{126, 25 + y, 166, 42 + y}, 3121 + r, {1006, 1008, 1007, 1006, 1006},
                     0x30000002u);
        GardenButton(Choice(r, true), this, Rect{176, 25 + y, 216, 42 + y}, 3124 + r, {1009, 1011, 1010, 1009, 1009},
                     0x30000002u);
        Choice(r, false).buttonType = vanta::kButtonToggle;
        Choice(r, true).buttonType = vanta::kButtonToggle;
        vanta::CStatic& label = labels_[static_cast<size_t>(r)];
        label.Create(vanta::kStyleVisible, LookupTextF("GAME_FLYGARDEN_ALL_%d", r).c_str(),
                     Rect{11, 24 + y, 120, 36 + y}, this, 1413 + r);
        if (CdxTexFont* f = vanta::GetTexFont(1)) label.SetFont(f);
        label.SetMargins(2, 0);
        label.textFormat = 4;
        label.textColour = colours[r];
    }
    // These steps stand here instead of FinishGardenWindowCreate, so the decoration flags stay as
    // the dialog sets them and no Refresh is called.
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

int32_t CFlyGardenPermissionWnd::OnCommand(int32_t id) {
    // The two buttons of a row exclude each other: the pressed one is set and its partner cleared.
    // Id 3125 gives (3125 - 3121) % 3 = 1 and the right side, so in row 1 the right button goes on
    // and the left one off. Other ids, OK and Cancel among them, go on to the dialog.
    if (id >= 3121 && id <= 3126) {
        const int32_t row = (id - 3121) % 3;
        const bool right = id >= 3124;
        Choice(row, right).SetImageState(1);
        Choice(row, !right).SetImageState(0);
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

void CFlyGardenPermissionWnd::OnClose() {
    PermissionPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void OpenFlyGardenPermissionWnd() {
    CFlyGardenPermissionWnd& w = CFlyGardenPermissionWnd::Instance();
    vanta::CCtrlBase* desktop = GardenDesktopToCreate(w);
    if (desktop == nullptr) return;
    WindowPlacement& place = PermissionPlace();
    // The fixed places in OnCreate are laid out for this size of 230 by 128. The placement follows
    // the window only when Create succeeded, which a result other than 0 tells.
    if (w.Create(LookupTextF("%s", "GAME_FLYGARDEN_PERMISSION_WND").c_str(), kGardenMakeStyle,
                 place.OpenRect(300, 200, 230, 128), desktop, CFlyGardenPermissionWnd::kWindowId) != 0) {
        place.Track(&w);
    }
}

bool IsFlyGardenPermissionWndOpen() { return CFlyGardenPermissionWnd::Instance().IsCreated(); }

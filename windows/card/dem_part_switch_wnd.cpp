// The DEM part switch window: its controls draw the part lists, the worn
// parts' totals and the preview of the part switch model.
#include "windows/card/dem_part_switch_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/dem_part_switch_view.h"
#include "windows/card/iris_card_images.h"

using vanta::Rect;

namespace {

constexpr uint32_t kPartSwitchWhite = 0xFFFFFFFF;
constexpr uint32_t kPartSwitchRed = 0xFFFF0000;
constexpr uint32_t kPartSwitchRight = 0x80;
constexpr uint32_t kPartSwitchScroll = 277;
constexpr uint32_t kPartSwitchColourKey = 0xFFFF00FF;
// Only the first row's boxes come from the layout; later rows are shifted by this step, so the
// third row sits 118 lower.
constexpr int32_t kPartSwitchRowStep = 59;
constexpr int32_t kPartSwitchColumnStep = 108;
constexpr int32_t kPartSwitchValueStep = 10;
constexpr int32_t kPartSwitchCloseOrder = 153;
// Shared by all 56 labels and values of the grid, so the id can't tell one from another.
constexpr int32_t kPartSwitchTotalId = 16;
constexpr float kPartSwitchTurnRate = 2.0f;
constexpr float kPartSwitchPitch = 0.17453292f;
constexpr float kPartSwitchHeight = 80.0f;
constexpr const char* kPartSwitchBackground = "data/sprite/interface/dem/winBG_parts_setup.bmp";

WindowParamId PartSwitchLayout() { return WindowParamDoc::FindWindowId(u"UI_DEMCUSTOM"); }

Rect PartSwitchPart(const char16_t* part, int32_t dx = 0, int32_t dy = 0) {
    Rect r{};
    GetLayoutRect(&r, PartSwitchLayout(), part);
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The five images are the three for SetImages, then the focused and the disabled one. Buttons
// without special pictures for those two repeat their first image.
void PartSwitchButton(vanta::CButton& b, vanta::CCtrlBase* parent, const char16_t* part, int32_t id,
                      std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible, PartSwitchPart(part), parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void PartSwitchStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, uint32_t format,
                      int32_t id, int32_t mode = 1) {
    s.Create(vanta::kStyleVisible, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textFormat = format;
    s.textColour = kPartSwitchWhite;
    s.mode = mode;
    // The cut names draw without inner margins, so a line fits the row.
    if (mode != 1) s.SetMargins(0, 0);
}

std::u16string PartSwitchNumber(int32_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

std::u16string PartSwitchText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

// The value grid: column 0 holds values 0..9, columns 1 and 2 nine each.
Rect PartSwitchGridCell(const Rect& first, int32_t value) {
    // Value 21 goes to column 2, row 2, which is 216 right of and 20 below the first cell; value
    // 18 goes to column 1, row 8.
    const int32_t column = value < 10 ? 0 : value < 19 ? 1 : 2;
    const int32_t row = value < 10 ? value : value < 19 ? value - 10 : value - 19;
    const int32_t dx = kPartSwitchColumnStep * column, dy = kPartSwitchValueStep * row;
    return Rect{first.left + dx, first.top + dy, first.right + dx, first.bottom + dy};
}

// DemPartTotals skips null entries and serial 0, so empty slots need no filter here. The pointers
// come from the item manager and are used at once rather than stored.
std::vector<const ItemRecord*> WornDemParts() {
    std::vector<const ItemRecord*> worn;
    for (int32_t slot = 0; slot < kDemPartSlots; ++slot) worn.push_back(CItemManager::Instance().GetExtraSlot(slot));
    return worn;
}

}  // namespace

CDEMPartSwitchWnd& CDEMPartSwitchWnd::Instance() {
    static CDEMPartSwitchWnd window;
    return window;
}

int32_t CDEMPartSwitchWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    background_ = std::make_unique<CTextureFile>();
    if (background_->Open(kPartSwitchBackground)) {
        background_->SetColorKey(kPartSwitchColourKey);
    } else {
        // Without the picture the window still opens; DrawAlt skips a null background.
        background_.reset();
    }
    PartSwitchButton(left_, this, u"LBUTTON", kLeftTurn, {2409, 2412, 2410, 2411, 2413});
    PartSwitchButton(right_, this, u"RBUTTON", kRightTurn, {2414, 2417, 2415, 2416, 2418});
    PartSwitchButton(remove_, this, u"REMOVEBTN", kRemove, {2420, 2423, 2421, 2422, 2424});
    PartSwitchButton(kindUp_, this, u"SWITCHBTNUP", kKindUp, {2023, 2025, 2024, 2023, 2023});
    PartSwitchButton(kindDown_, this, u"SWITCHBTNDOWN", kKindDown, {2028, 2030, 2029, 2028, 2028});
    PartSwitchButton(kindMenu_, this, u"DROPLISTBTN", kKindMenu, {2003, 2006, 2004, 2005, 2007});
    PartSwitchStatic(kindName_, this, PartSwitchPart(u"PARTKINDNAME"), 1, 0, kKindName);
    kindName_.SetText(LookupTextF("GAME_PARTSSWITCH_0").c_str());
    for (int32_t i = 0; i < kRows; ++i) {
        const auto k = static_cast<size_t>(i);
        const int32_t dy = kPartSwitchRowStep * i;
        // Icons and "no part" pictures are created with style 0 because FillRows decides per row
        // which of them to show; the texts are created visible and simply stay empty.
        noPartLeft_[k].Create(0, PartSwitchPart(u"DEMNOITEM_ICON_L", 0, dy), this, kFirstNoPartLeft + i);
        noPartLeft_[k].SetImage(2425);
        noPartRight_[k].Create(0, PartSwitchPart(u"DEMNOITEM_ICON_R", 0, dy), this, kFirstNoPartRight + i);
        noPartRight_[k].SetImage(2426);
        icons_[k].Create(0, PartSwitchPart(u"ITEMICON", 0, dy), this, kFirstIcon + i);
        icons_[k].SetSkin(1082);
        icons_[k].RegisterToolTip();
        PartSwitchStatic(names_[k], this, PartSwitchPart(u"PARTNAME", 0, dy), 2, 0, kFirstName + i, 3);
        PartSwitchStatic(levelLabels_[k], this, PartSwitchPart(u"CANEQNUM", 0, dy), 1, 0, kFirstLevelLabel + i);
        PartSwitchStatic(levels_[k], this, PartSwitchPart(u"CANEQLV", 0, dy), 1, kPartSwitchRight, kFirstLevel + i);
    }
    bar_.Create(vanta::kStyleVisible, PartSwitchPart(u"SCRBAR"), this, kScrollBar);
    bar_.SetImages(97);
    bar_.page = kRows;
    const Rect labelCell = PartSwitchPart(u"EQSTATENAME"), valueCell = PartSwitchPart(u"EQSTATENUM");
    for (int32_t v = 0; v < kDemPartTotals; ++v) {
        const auto k = static_cast<size_t>(v);
        PartSwitchStatic(totalLabels_[k], this, PartSwitchGridCell(labelCell, v), 0, 0, kPartSwitchTotalId);
        totalLabels_[k].SetText(LookupTextF("GAME_DEMFORM_STATIC_%d", v).c_str());
        PartSwitchStatic(totals_[k], this, PartSwitchGridCell(valueCell, v), 0, kPartSwitchRight, kPartSwitchTotalId);
    }
    preview_ = PartSwitchPart(u"DEMMDLTEX");
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();

    // This first setup creates the render target and aims as if no character were loaded, unless
    // one already is. AimCamera repeats it below, once the character has been requested and its
    // form can be checked.
    const CCamera prepared = PrepareDemPreviewCamera(kPartSwitchPitch, kPartSwitchHeight);
    SetupDemPreview(prepared, preview_.Width(), preview_.Height(), false);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreatePartsLookChara(false);
    // The window object is reused, so the kind and menu state of an earlier opening are cleared
    // before the lists are shown.
    kind_ = 0;
    menuOpen_ = false;
    lists_ = BuildDemPartLists(CItemManager::Instance());
    Refresh();
    ShowTotals();
    AimCamera();
    // The hook lets item changes reach the window. It captures nothing and looks the window up
    // again, so a call while it is closed does nothing; OnClose removes it.
    GetItemWindowHooks().refreshDemPartSwitch = [] {
        if (IsDemPartSwitchWndOpen()) CDEMPartSwitchWnd::Instance().RebuildFromItems();
    };
    altDraw = 1;
    return created;
}

// Without a loaded character the camera keeps its last setup, since its aim depends on the
// character's form.
void CDEMPartSwitchWnd::AimCamera() {
    if (FindDemPreviewChara() == nullptr) return;
    SetupDemPreview(PrepareDemPreviewCamera(kPartSwitchPitch, kPartSwitchHeight), preview_.Width(), preview_.Height(),
                    false);
}

void CDEMPartSwitchWnd::RebuildFromItems() {
    if (!IsCreated()) return;
    lists_ = BuildDemPartLists(CItemManager::Instance());
    // Refresh goes back to the top, so the position is saved first. Scroll then clamps it: at
    // position 3 of kRows + 3 entries, losing one entry gives position 2.
    const int32_t keep = position_;
    Refresh();
    Scroll(keep);
    ShowTotals();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreatePartsLookChara(true);
    AimCamera();
}

void CDEMPartSwitchWnd::SelectKind(int32_t kind) {
    // Other methods index lists_ with kind_ unchecked, so a kind outside 0..5 has to be dropped
    // here.
    if (kind < 0 || kind >= kDemPartKinds) return;
    kind_ = kind;
    Refresh();
}

// Shows the current kind from the top. The position is set to 0 before ClearRows, which reads it
// to decide whether the first row is the "no part" row.
void CDEMPartSwitchWnd::Refresh() {
    position_ = 0;
    bar_.SetRange(0, static_cast<int32_t>(lists_[static_cast<size_t>(kind_)].size()));
    bar_.page = kRows;
    bar_.SetPos(0);
    ClearRows();
    FillRows();
    UpdateRemoveButton();
    ShowKindName();
}

// Moves the list to a row that leaves the page full where possible. A list of kRows entries or
// fewer stays at 0. The clamped position is written back to the bar, so that OnMessage sees no
// difference and doesn't scroll again.
void CDEMPartSwitchWnd::Scroll(int32_t position) {
    const int32_t size = static_cast<int32_t>(lists_[static_cast<size_t>(kind_)].size());
    position_ = std::clamp(position, 0, std::max(0, size - kRows));
    bar_.SetPos(position_);
    ClearRows();
    FillRows();
    ShowKindName();
}

void CDEMPartSwitchWnd::ShowKindName() { kindName_.SetText(LookupTextF("GAME_PARTSSWITCH_%d", kind_).c_str()); }

// Empties each row down to its tooltip, so that nothing of a longer list stays when a shorter one
// follows.
void CDEMPartSwitchWnd::ClearRows() {
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t i = 0; i < kRows; ++i) {
        const auto k = static_cast<size_t>(i);
        icons_[k].SetItem(0, nullptr, 0);
        icons_[k].ShowWindow(0);
        names_[k].SetText(u"");
        levelLabels_[k].SetText(u"");
        levels_[k].SetText(u"");
        noPartLeft_[k].ShowWindow(0);
        noPartRight_[k].ShowWindow(0);
        // A row's tooltip names its part; an empty row has none.
        if (tips != nullptr) tips->DelTool(this, kFirstNameTip + i);
    }
    // The first entry is the "no part" row: its name says so and the remove
    // button stands beside it.
    if (position_ == 0) {
        remove_.ShowWindow(1);
        names_[0].SetText(LookupTextF("GAME_PARTSSWITCH_NOEQUIP").c_str());
    } else {
        remove_.ShowWindow(0);
    }
}

void CDEMPartSwitchWnd::FillRows() {
    const DemPartList& list = lists_[static_cast<size_t>(kind_)];
    const int32_t size = static_cast<int32_t>(list.size());
    // Without an own player the level counts as 0, so a part that asks for level 1 or more is red.
    const int32_t ownLevel = OwnPlayerExists() ? GetOwnPlayerInfo().base.level : 0;
    vanta::CToolTip* tips = GetDesktop() != nullptr ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t i = 0; i < kRows && position_ + i < size; ++i) {
        const auto k = static_cast<size_t>(i);
        const ItemRecord& r = list[static_cast<size_t>(position_ + i)];
        // The "no part" entry has item id 0 and keeps the name ClearRows gave it, so ClearRows has
        // to run first.
        if (r.ItemId == 0) continue;
        const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(r.ItemId));
        icons_[k].SetItem(static_cast<int32_t>(r.Serial), master, static_cast<int32_t>(r.Value0));
        icons_[k].ShowWindow(1);
        const std::u16string name = r.CustomName[0] != 0 ? std::u16string(r.CustomName)
                                    : master != nullptr     ? master->name
                                                            : std::u16string();
        names_[k].SetText(name.c_str());
        levelLabels_[k].SetText(LookupTextF("GAME_ITEM_EQUIP_POSSIBLE_LV").c_str());
        const int32_t level = DemPartRequiredLevel(r);
        levels_[k].SetText(PartSwitchNumber(level).c_str());
        // A part of exactly the own level stays white: at level 80, 80 is white and 81 red. The
        // colour is set either way, since the row may have been red before.
        levels_[k].textColour = level > ownLevel ? kPartSwitchRed : kPartSwitchWhite;
        if (tips != nullptr) {
            const Rect rect = names_[k].rect;
            tips->DelTool(this, kFirstNameTip + i);
            tips->AddTool(this, name.c_str(), &rect, kFirstNameTip + i);
        }
    }
    // Starting from size works without position_, because Scroll keeps short lists at 0. With only
    // the "no part" entry, rows 1 and up show both pictures.
    for (int32_t i = size; i < kRows; ++i) {
        noPartLeft_[static_cast<size_t>(i)].ShowWindow(1);
        noPartRight_[static_cast<size_t>(i)].ShowWindow(1);
    }
}

// The button depends on the kind and the worn part, not on the scroll position, so Refresh calls
// this and Scroll doesn't. ClearRows decides whether the button is visible.
void CDEMPartSwitchWnd::UpdateRemoveButton() {
    remove_.EnableWindow(
        DemPartRemoveEnabled(kind_, CItemManager::Instance().GetExtraSlot(DemPartExtraSlot(kind_))) ? 1 : 0);
}

void CDEMPartSwitchWnd::ShowTotals() {
    const std::array<int32_t, kDemPartTotals> sums = DemPartTotals(WornDemParts());
    for (int32_t v = 0; v < kDemPartTotals; ++v) {
        totals_[static_cast<size_t>(v)].SetText(DemPartValueText(sums[static_cast<size_t>(v)]).c_str());
    }
}

std::u16string CDEMPartSwitchWnd::RowName(int32_t row) const { return PartSwitchText(names_[static_cast<size_t>(row)]); }
std::u16string CDEMPartSwitchWnd::RowLevel(int32_t row) const { return PartSwitchText(levels_[static_cast<size_t>(row)]); }
std::u16string CDEMPartSwitchWnd::KindName() const { return PartSwitchText(kindName_); }
std::u16string CDEMPartSwitchWnd::TotalText(int32_t value) const { return PartSwitchText(totals_[static_cast<size_t>(value)]); }
std::u16string CDEMPartSwitchWnd::TotalLabel(int32_t value) const {
    return PartSwitchText(totalLabels_[static_cast<size_t>(value)]);
}

void CDEMPartSwitchWnd::ToggleKindMenu() {
    if (menuOpen_) {
        menuOpen_ = false;
        ClosePopupMenus();
        menuItems_.clear();
        return;
    }
    menuItems_.clear();
    // The names in the menus' brown, readable on the light menu.
    for (int32_t k = 0; k < kDemPartKinds; ++k) {
        // Answers start at 1, so 0 names no kind: kind 3 is answer 4, and OnMessage subtracts the
        // 1 again.
        menuItems_.push_back(PopupMenuItem{GetDemPartKindName(k), kMenuItemColour, k + 1});
    }
    menuItems_.push_back(PopupMenuItem{});
    const Rect name = kindName_.GetAbsRect();
    // The flag takes the call's result, so a menu that didn't open leaves the button ready to open
    // one.
    menuOpen_ = ShowPopupMenuWithTarget(name.left + 5, name.top + 27, menuItems_.data(), this, &kindMenu_, kMenuAnswer, 1);
}

int32_t CDEMPartSwitchWnd::OnCommand(int32_t command) {
    switch (command) {
        case kKindUp:
            SelectKind(PreviousDemPartKind(kind_));
            return 1;
        case kKindDown:
            SelectKind(NextDemPartKind(kind_));
            return 1;
        case kKindMenu:
            ToggleKindMenu();
            return 1;
        case kRemove: {
            const ItemRecord* worn = CItemManager::Instance().GetExtraSlot(DemPartExtraSlot(kind_));
            // The request carries the worn part's serial; the rows and totals stay as they are
            // until the hook calls RebuildFromItems. The button state is checked as well because
            // slot 4 may hold a part of the other kind.
            if (worn != nullptr && worn->Serial != 0 && remove_.IsEnabled()) {
                SendDemPartSwitch(static_cast<int32_t>(worn->Serial));
            }
            return 1;
        }
        default:
            return CCtrlDialog::OnCommand(command);
    }
}

// Handles the kind menu's answer and the scroll bar. An answer is taken only while menuOpen_ is
// set, and a choice outside 1..6 closes the menu but keeps the kind.
int32_t CDEMPartSwitchWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMenuAnswer && menuOpen_) {
        const auto item = static_cast<int32_t>(wParam);
        menuOpen_ = false;
        menuItems_.clear();
        if (item >= 1 && item <= kDemPartKinds) SelectKind(item - 1);
        return 1;
    }
    if (message == kPartSwitchScroll && IsCreated() && bar_.position != position_) {
        Scroll(bar_.position);
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The flag stays set when the popup closes without an answer, and ToggleKindMenu would then take
// the next press for a close. While the popup is still open the flag is kept, so that press does
// close it.
int32_t CDEMPartSwitchWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // A press anywhere lets the next press of the menu button open it again.
    if (message == platform::WM_LBUTTONDOWN && menuOpen_ && !IsPopupMenuOpen()) menuOpen_ = false;
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CDEMPartSwitchWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y) || !IsVisible()) return 0;
    // One wheel step of 120 moves one row: 120 goes up one, -240 down two, and 60 gives 0. Scroll
    // stops it at both ends.
    Scroll(position_ - delta / 120);
    return 1;
}

int32_t CDEMPartSwitchWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    // Scaling by the frame time keeps the turning speed independent of the frame rate. The two
    // buttons turn in opposite directions, so both together cancel out.
    const float step = GetFrameDeltaTime() * kPartSwitchTurnRate;
    if (right_.GetCheck() == 1) RotateDemPreviewChara(-step);
    if (left_.GetCheck() == 1) RotateDemPreviewChara(step);
    return CCtrlDialog::Update();
}

void CDEMPartSwitchWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    // In a 640 x 444 window this leaves 16 above and 1 on each other side.
    if (background_) DrawIrisCardTexture(background_.get(), abs.left + 1, abs.top + 16, 638, 427);
    // The preview is drawn last to lie over the background; its rectangle is relative to the
    // window and is moved to its screen position here.
    DrawDemPreview(Rect{abs.left + preview_.left, abs.top + preview_.top, abs.left + preview_.right, abs.top + preview_.bottom},
                   false);
}

// Gives back what the open window held: the preview, the item hook, the menu, the background, the
// tooltips and the lists. Only then is the close message sent, and the base dialog's part comes
// last.
void CDEMPartSwitchWnd::OnClose() {
    DemPartsLookPreviewView().Target().Release();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleaseWindowChara(kDemPartsPreviewChara);
    GetItemWindowHooks().refreshDemPartSwitch = nullptr;
    if (menuOpen_) ClosePopupMenus();
    menuOpen_ = false;
    menuItems_.clear();
    background_.reset();
    if (vanta::CCtrlDesktop* desktop = GetDesktop(); desktop != nullptr && desktop->ToolTip() != nullptr) {
        // The tools were added with this window as their owner, so they are removed along with it.
        desktop->ToolTip()->DelAllTools(this);
    }
    lists_ = DemPartLists{};
    SendDemPartSwitchClose();
    CCtrlDialog::OnClose();
}

// Registers the window the first time it is opened and not again, so repeated openings leave one
// entry. The entry's functions look the window up when called, so they also work while it is
// closed.
void OpenDemPartSwitchWnd() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        GameWindowEntry entry;
        entry.name = "CDEMPartSwitchWnd";
        entry.close = CloseDemPartSwitchWnd;
        entry.isOpen = IsDemPartSwitchWndOpen;
        entry.closeOrder = kPartSwitchCloseOrder;
        entry.fieldCloseOrder = kPartSwitchCloseOrder;
        RegisterGameWindow(std::move(entry));
    }
    OpenDemCustomDialog(CDEMPartSwitchWnd::Instance(), "GAME_DEMCUSTOM_WNDCAPTION", CDEMPartSwitchWnd::kWindowId);
}

void CloseDemPartSwitchWnd() {
    // A second close finds the window no longer created and does nothing.
    if (IsDemPartSwitchWndOpen()) CDEMPartSwitchWnd::Instance().Destroy();
}

bool IsDemPartSwitchWndOpen() { return CDEMPartSwitchWnd::Instance().IsCreated(); }

// The furniture list window and its icon window.
#include "windows/garden/furniture_list_wnd.h"

#include <algorithm>
#include <cstdio>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/text/text_arguments.h"
#include "data/guide_farm_tables.h"
#include "field/castle_lists.h"
#include "field/field_map.h"
#include "field/furniture_report.h"
#include "game/right_menu_commands.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

// Lists the furniture standing on the current field in a scrolling window of six rows, and keeps a
// small icon window whose double click toggles that list. Rebuild takes a snapshot from the
// character manager into entries_, then FillRows copies the slice that starts at the scroll bar's
// position into a fixed set of row controls. Hover, right click and tooltips turn a row back into
// an entry by adding the same scroll position. Both windows are static objects that are created
// and destroyed repeatedly, with their screen places held in separate static placements. The
// registration function at the end must run before other code can reach these windows through the
// action names or the refresh hook.
constexpr const char16_t* kFurnListLayout = u"UI_FURNITURELIST_WND";
constexpr const char* kFurnListSection = "FurnitureListWin";
constexpr const char* kFurnIconSection = "FurnitureListIconWin";
constexpr uint32_t kFurnListStyle = 0x12C00000u;
constexpr uint32_t kFurnIconStyle = 0x10C00000u;
constexpr int32_t kFurnListId = 11300;
constexpr int32_t kFurnTextId = 16;
// Tooltip keys run from here, one for each row: row 0 has 11301 and row 5 has 11306. GetToolTip
// subtracts this base to find the row again.
constexpr int32_t kFurnToolTipFirst = 11301;
constexpr int32_t kFurnIconSprite = 3202;
constexpr int32_t kFurnLineSprite = 1078;
constexpr uint32_t kFurnDarkened = 0x80000000u;
constexpr uint32_t kFurnHoverFocused = 0xC00000FFu;
constexpr uint32_t kFurnHover = 0x800000FFu;

// Built on the first call and then shared by the openers, the close handler, the move function and
// the reset, so they all work on the same remembered position.
WindowPlacement& ListPlace() {
    static WindowPlacement place(kFurnListSection);
    return place;
}
WindowPlacement& IconPlace() {
    static WindowPlacement place(kFurnIconSection);
    return place;
}

// The rectangle starts zeroed, so a part that the lookup leaves unfilled gives an empty box and
// not random coordinates.
Rect FurnBox(const char16_t* part) {
    Rect r{};
    GetLayoutRect(&r, WindowParamDoc::FindWindowId(kFurnListLayout), part);
    return r;
}

// The layout describes only the first row; this vertical distance places the others. If the
// parameter is not filled in, the step stays 0 and the rows lie on top of each other.
int32_t FurnRowStep() {
    int32_t step = 0;
    GetWindowParamInt(&step, WindowParamDoc::FindWindowId(kFurnListLayout), u"STC_NAME/CODE[@KEY='addy']");
    return step;
}

// Asked afresh on each use and not stored, so a rebuild after a map change follows the new map.
int32_t FurnMapKind() { return MapKindOfId(CFieldMap::Instance().GetCurrentMapId()); }
// These kinds get the owner column and the STC_NAME2 box for the names.
bool FurnCastleKind(int32_t kind) { return kind == 12 || kind == 13; }

// A text of the list: the names, owners and count start at the left, the
// "none" text is centred.
void FurnText(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, int32_t mode,
              uint32_t align = 0) {
    s.Create(0, u"", r, parent, kFurnTextId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textFormat = align;
    s.mode = mode;
    s.SetMargins(2, 1);  // a 16-pixel row still holds a line with the ellipsis
    s.textColour = CFurnitureListWnd::kShownColour;
}

// The picture is stretched to the given rectangle whatever its own size; an image without a
// texture draws nothing.
void FurnDrawSprite(int32_t id, const Rect& to) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(id, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, to.left, to.top, to.right, to.bottom, 1.0f, 0xFFFFFFFF);
    }
}

}  // namespace

// ---- entries ----

std::vector<FurnitureListEntry> CollectFurnitureListEntries() {
    // Two lists filled in one pass keep the map's order inside each group. Pieces 3 (shown), 5
    // (hidden) and 8 (shown) come out as 3, 8, 5.
    std::vector<FurnitureListEntry> shown, hidden;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return shown;
    for (const auto& [id, chara] : manager->Map(CCharacterManager::kFurniture)) {
        const auto* f = dynamic_cast<const CFurniture*>(chara.get());
        // Leaves out anything that is not furniture, has no positive id, has no name or is no
        // longer live. The positive id matters later, because FillRows skips other entries while
        // the row lookups do not.
        if (f == nullptr || f->GetObjectIdSigned() <= 0 || f->GetName().empty() || !f->IsLive()) continue;
        // The entry holds values and no pointer to the piece, so it stays readable after the piece
        // is gone, but it can be out of date until the next Rebuild.
        FurnitureListEntry e{f->GetObjectIdSigned(), f->GetValues().itemId, f->GetName(), !f->IsHidden()};
        (e.shown ? shown : hidden).push_back(std::move(e));
    }
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    return shown;
}

std::u16string FurnitureListName(const FurnitureListEntry& entry) {
    const std::optional<CastleExpansionEntry> expansion = CastleExpansionList::Instance().CopyEntry(entry.objectId);
    // Only the first expansion id decides the name. Without an expansion, or when its id has no
    // table row, the code falls through to the entry's own name.
    if (expansion && expansion->expansionCount > 0) {
        if (const ExpansionRecord* row = CExpansionContainer::Instance().Find(expansion->expansionIds[0])) {
            return row->name;
        }
    }
    return entry.name;
}

// ---- the row icon ----

void CFurnitureListItemIcon::Draw() {
    CItemIcon::Draw();
    // Painted after the base class so that it covers the picture. The visibility test keeps a
    // hidden row's icon from leaving a dark square.
    if (shown == 0 && IsVisible()) vanta::FillRect(GetAbsRect(), 1.0f, kFurnDarkened);
}

// ---- the list window ----

CFurnitureListWnd& CFurnitureListWnd::Instance() {
    static CFurnitureListWnd window;
    return window;
}

int32_t CFurnitureListWnd::OnCreate() {
    // The child controls are created between this call and ResumeAutoFocus below; a new early
    // return in between would leave auto focus suspended.
    vanta::SuspendAutoFocus();
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    const int32_t step = FurnRowStep();
    Rect name = FurnBox(u"STC_NAME"), owner = FurnBox(u"STC_OWNER"), icon = FurnBox(u"ICON"), row = FurnBox(u"RECT");
    // Moves a box down by one row. With a step of 40, a first top of 50 becomes 90 for the second
    // row and 130 for the third.
    const auto down = [step](Rect& r) {
        r.top += step;
        r.bottom += step;
    };
    for (int32_t r = 0; r < kRows; ++r) {
        const auto i = static_cast<size_t>(r);
        FurnText(names_[i], this, name, 1, 3);
        FurnText(owners_[i], this, owner, 1, 3);
        icons_[i].Create(vanta::kStyleVisible, icon, this, kFurnListId);
        icons_[i].SetSkin(1082);
        // Hidden until FillRows gives it an item. FillRows changes only the visibility, so the
        // icon stays disabled.
        icons_[i].ShowWindow(0);
        icons_[i].EnableWindow(0);
        // Kept relative to the window, which is the form RowAt compares against.
        rows_[i] = row;
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        // The tool belongs to the window and covers the row's area, so the text is asked for
        // through GetToolTip with this key. Without a desktop tooltip control the rows simply have
        // none.
        if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->AddTool(this, nullptr, &row, kFurnToolTipFirst + r);
        down(name);
        down(owner);
        down(icon);
        down(row);
    }
    FurnText(none_, this, FurnBox(u"STC_NONE"), 2, 1, vanta::kTextCentred);
    none_.SetText(LookupTextF("%s", "GAME_FURNITURELIST_NONE").c_str());
    FurnText(count_, this, FurnBox(u"STC_NUM"), 2, 1);
    count_.ShowWindow(1);
    bar_.Create(vanta::kStyleVisible, FurnBox(u"SCR_BAR"), this, kFurnListId);
    bar_.SetImages(97);
    // One page equals the number of visible rows. The range stays empty here because the entry
    // count is known only once Rebuild has run.
    bar_.page = kRows;
    bar_.SetRange(0, 0);
    bar_.SetPos(0);
    lastPosition_ = 0;
    line_ = FurnBox(u"LINE");
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Comes last because it writes to the texts, icons and scroll bar created above.
    Rebuild();
    return result;
}

// Takes a new snapshot and brings every control into line with it. Entries are replaced even when
// the window is not created, but the controls are then left alone.
void CFurnitureListWnd::Rebuild() {
    entries_ = CollectFurnitureListEntries();
    if (!IsCreated()) return;
    const auto count = static_cast<int32_t>(entries_.size());
    bar_.SetRange(0, count);
    // Pulls the bar back when the list has become too short for its position. With 10 entries and
    // position 7, the last full page starts at 4, so the bar moves to 4; with 3 entries the
    // difference is -3 and the maximum makes it 0.
    if (count - kRows < bar_.position) {
        bar_.SetPos(std::max(count - kRows, 0));
        bar_.ClampPos();
        bar_.UpdateThumb();
    }
    none_.ShowWindow(entries_.empty() ? 1 : 0);
    count_.SetText(FillTextArguments(LookupTextF("%s", "GAME_FURNITURELIST_NUM"), {TextArgument::Number(count)}).c_str());
    const int32_t kind = FurnMapKind();
    // OnCreate always lays the names out at STC_NAME, so castle maps need this move to the other
    // box. On any other map kind the names stay where they are.
    const char16_t* box = kind == 9 || kind == 10 ? u"STC_NAME" : FurnCastleKind(kind) ? u"STC_NAME2" : nullptr;
    if (box != nullptr) {
        Rect r = FurnBox(box);
        const int32_t step = FurnRowStep();
        for (vanta::CStatic& s : names_) {
            s.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
            r.top += step;
            r.bottom += step;
        }
    }
    // Must follow the correction of the bar, since the first entry drawn is taken from its
    // position.
    FillRows();
}

// Fills the row controls from the entries at the scroll position onward, then hides the rows that
// are left over. It reads entries_ only and never collects anew.
void CFurnitureListWnd::FillRows() {
    const bool castle = FurnCastleKind(FurnMapKind());
    size_t row = 0;
    for (size_t i = static_cast<size_t>(std::max(bar_.position, 0)); i < entries_.size() && row < kRows; ++i) {
        const FurnitureListEntry& e = entries_[i];
        // Skipping an entry would shift the rows after it, while the hover, menu and tooltip code
        // assume that row r shows entry position + r. The collector's own id check keeps the two
        // in step.
        if (e.objectId < 1) continue;
        const uint32_t colour = e.shown ? kShownColour : kHiddenColour;
        names_[row].SetText(FurnitureListName(e).c_str());
        names_[row].textColour = colour;
        names_[row].ShowWindow(1);
        icons_[row].SetItemId(e.objectId, e.itemId, 0);
        icons_[row].ShowWindow(1);
        // Read by the icon's Draw to decide whether to darken the picture.
        icons_[row].shown = e.shown ? 1 : 0;
        if (castle) {
            owners_[row].SetText(GetRingOwnerLabel(e.objectId).c_str());
            owners_[row].textColour = colour;
            owners_[row].ShowWindow(1);
        } else {
            owners_[row].ShowWindow(0);
        }
        ++row;
    }
    // With 8 entries and position 2 all six rows are used; with 4 entries at position 0, rows 4
    // and 5 are cleared here. Resetting the icon's flag keeps old darkening from staying with an
    // empty row.
    for (; row < kRows; ++row) {
        names_[row].ShowWindow(0);
        owners_[row].ShowWindow(0);
        icons_[row].ShowWindow(0);
        icons_[row].shown = 1;
    }
    // Marks this position as drawn, so Update does not fill the rows again until the bar moves.
    lastPosition_ = bar_.position;
}

int32_t CFurnitureListWnd::RowAt(int32_t x, int32_t y) const {
    for (int32_t r = 0; r < kRows; ++r) {
        const Rect& b = rows_[static_cast<size_t>(r)];
        // Right and bottom edges are excluded, so a point on the edge shared by two rows belongs
        // to the lower one only.
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return r;
    }
    return -1;
}

void CFurnitureListWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    platform::Point mouse{};
    GetMousePos(&mouse);
    // The mouse position is on the screen, so the window's origin is subtracted first.
    const int32_t row = RowAt(mouse.x - abs.left, mouse.y - abs.top);
    // The entry check keeps the highlight off rows below the end of the list.
    if (row >= 0 && static_cast<size_t>(row + bar_.position) < entries_.size()) {
        const Rect& b = rows_[static_cast<size_t>(row)];
        const bool focused = vanta::CCtrlBase::GetFocus() == this;
        vanta::FillRect(Rect{abs.left + b.left, abs.top + b.top, abs.left + b.right, abs.top + b.bottom}, 1.0f,
                        focused ? kFurnHoverFocused : kFurnHover);
    }
    FurnDrawSprite(kFurnLineSprite,
                   Rect{abs.left + line_.left, abs.top + line_.top, abs.left + line_.right, abs.top + line_.bottom});
}

int32_t CFurnitureListWnd::Update() {
    // Catches scroll bar movement that did not come through OnMouseWheel, such as a drag of the
    // thumb.
    if (bar_.position != lastPosition_) FillRows();
    return CCtrlDialog::Update();
}

int32_t CFurnitureListWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (vanta::CCtrlBase::GetActiveWindow() != this || !ContainsPoint(x, y)) return 0;
    // One wheel notch is 120 and an upward turn is positive, hence the minus sign: 240 scrolls
    // back by two entries. The integer division drops anything smaller than a notch.
    bar_.Scroll(-(delta / 120));
    if (bar_.position != lastPosition_) FillRows();
    return 1;
}

int32_t CFurnitureListWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != platform::WM_RBUTTONDOWN) return 1;
    const int32_t row = RowAt(x, y);
    if (row < 0) return 1;
    // Empty rows still have a rectangle, so the sum may lie past the last entry and is checked
    // before use.
    const size_t at = static_cast<size_t>(row + bar_.position);
    if (at < entries_.size() && entries_[at].objectId >= 0) ShowFurnitureListMenu(entries_[at].objectId);
    return 1;
}

int32_t CFurnitureListWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kFurnToolTipFirst || key >= kFurnToolTipFirst + kRows) return CCtrlDialog::GetToolTip(key, request, extra);
    const size_t at = static_cast<size_t>(key - kFurnToolTipFirst + bar_.position);
    if (at >= entries_.size() || request == nullptr) return 0;
    // The request receives a bare pointer to this text, so the string must outlive the call. The
    // next tooltip request on the same thread overwrites it.
    thread_local std::u16string text;
    text = FurnitureListName(entries_[at]).substr(0, 127);
    if (text.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

void CFurnitureListWnd::OnClose() {
    // The window object outlives its closing, so the snapshot is dropped here; the next OnCreate
    // collects a new one through Rebuild.
    entries_.clear();
    ListPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- the icon window ----

CFurnitureListIcon& CFurnitureListIcon::Instance() {
    static CFurnitureListIcon window;
    return window;
}

void CFurnitureListIcon::DrawAlt() {
    const Rect abs = GetAbsRect();
    FurnDrawSprite(kFurnIconSprite, Rect{abs.left, abs.top, abs.left + 32, abs.top + 32});
}

int32_t CFurnitureListIcon::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    // Other messages, single clicks included, are reported as handled without any effect.
    if (message == platform::WM_LBUTTONDBLCLK) {
        if (IsFurnitureListOpen()) {
            CloseFurnitureListWnd();
        } else {
            OpenFurnitureListWnd();
        }
    }
    return 1;
}

void CFurnitureListIcon::OnClose() {
    IconPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenFurnitureListIconWnd() {
    CFurnitureListIcon& w = CFurnitureListIcon::Instance();
    if (w.IsCreated()) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    if (w.Create(u"", kFurnIconStyle, IconPlace().OpenRect(396, 75, 32, 32), desktop, kFurnListId) == 0) return;
    IconPlace().Track(&w);
    // Equal to the window's height, so the whole icon counts as caption. These three fields are
    // set after Create because this class has no OnCreate of its own to do it.
    w.captionHeight = 32;
    w.decorationFlags = 0;
    w.altDraw = 1;
}

void CloseFurnitureListIconWnd() {
    CFurnitureListIcon& w = CFurnitureListIcon::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFurnitureListIconOpen() { return CFurnitureListIcon::Instance().IsCreated(); }

// Opening an open icon and closing a closed one do nothing, so this may be called for every map
// change, even between two maps that both show it.
void RefreshFurnitureListIconForMapKind(int32_t mapKind) {
    if (mapKind == 9 || mapKind == 10 || FurnCastleKind(mapKind)) {
        OpenFurnitureListIconWnd();
    } else {
        CloseFurnitureListIconWnd();
    }
}

void OpenFurnitureListWnd() {
    CFurnitureListWnd& w = CFurnitureListWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kFurnListLayout), u"BASE");
    if (w.Create(LookupTextF("%s", "GAME_FURNITURELIST_TITLE").c_str(), kFurnListStyle, ListPlace().OpenRect(base),
                 desktop, kFurnListId) == 0) {
        return;
    }
    ListPlace().Track(&w);
    // Runs only after a new window was created, not when an open one is merely activated.
    ReportHiddenFurniture();
}

void CloseFurnitureListWnd() {
    CFurnitureListWnd& w = CFurnitureListWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFurnitureListOpen() { return CFurnitureListWnd::Instance().IsCreated(); }

void MoveFurnitureListWnd(int32_t x, int32_t y) {
    WindowPlacement& place = ListPlace();
    // A coordinate left at -1 keeps the place the window would open at.
    if (place.Unread()) {
        // Loads the stored position first, with the layout's as default, so that a coordinate
        // passed as -1 has a value to keep. With a stored y of 75, a call with 200 and -1 gives
        // 200, 75.
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kFurnListLayout), u"BASE");
        place.Read(base.px, base.py);
    }
    if (x != -1) place.x = x;
    if (y != -1) place.y = y;
    CFurnitureListWnd& w = CFurnitureListWnd::Instance();
    if (x >= 0 && w.IsCreated()) w.SetWindowPos(0, place.x, place.y, 0, 0, vanta::kPlaceOnly | 0x1);
}

void RefreshFurnitureListWnd() {
    // A closed list needs no refresh, because opening it collects the entries anew.
    if (IsFurnitureListOpen()) CFurnitureListWnd::Instance().Rebuild();
}

void ResetFurnitureListPlaces() {
    ListPlace().Forget();
    IconPlace().Forget();
}

void RegisterFurnitureListWindows() {
    // Lets the character manager refresh the list without knowing this window.
    CCharaMngForCli::FurnitureWindows().refreshList = RefreshFurnitureListWnd;
    RegisterWindowAction("OpenFurnitureListWnd", OpenFurnitureListWnd);
    RegisterWindowAction("CloseFurnitureListWnd", CloseFurnitureListWnd);
    RegisterWindowAction("RefreshFurnitureListIcon", [] { RefreshFurnitureListIconForMapKind(FurnMapKind()); });
    const std::pair<const char*, void (*)()> windows[] = {{"CFurnitureListWnd", CloseFurnitureListWnd},
                                                         {"CFurnitureListIcon", CloseFurnitureListIconWnd}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The close function doubles as the key that tells the two windows apart, so a third table
        // row would need its own case here.
        entry.isOpen = close == CloseFurnitureListWnd ? std::function<bool()>(IsFurnitureListOpen)
                                                      : std::function<bool()>(IsFurnitureListIconOpen);
        entry.blocksActions = [] { return false; };
        entry.closeOrder = window_order::kItemDetail + 6;
        entry.fieldCloseOrder = window_order::kItemDetail + 6;
        RegisterGameWindow(std::move(entry));
    }
}

/*
 * Runs two linked windows: a paged catalogue of five item rows, and a status window for one chosen
 * entry. Button, key and menu input goes through TransCatalogPager, which decides whether a page
 * request may go out. Requests clear CTransCatalogManager, and ShowPage later fills the rows from
 * it. Picking a row copies its entry into CTransStatusWnd::chosen and asks for its status, and
 * OnTransStatusAnswer then opens and fills the status window. Each window is a single static
 * object that is created and destroyed repeatedly, so OnCreate has to reset the state left from
 * the previous opening.
 */
#include "windows/status/trans_windows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "field/map_services.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"
#include "windows/status/status_statics.h"

using vanta::Rect;

namespace {

constexpr const char* kCatalogSection = "TransCatalogWin";
constexpr const char* kStatusSection = "TransStatusWin";
constexpr uint32_t kTransWndStyle = 0x12C00000;
constexpr uint32_t kTransButtonStyle = 0x30000000;
constexpr int32_t kTransLineSprite = 1078;
constexpr int32_t kPlaceColour = 82;
constexpr int32_t kStatusTextId = 16;
// Tooltip keys share one number space in GetToolTip: rows take 5 to 9, the map name 20 and the
// whole window kTransCatalogWndId. With more than fifteen rows the row keys would run into the map
// name's key.
constexpr int32_t kMapNameTipKey = 20;
constexpr int32_t kRowTipKeyFirst = 5;
constexpr int32_t kCatalogArrowUp = 0x26;
constexpr int32_t kCatalogArrowDown = 0x28;
constexpr int32_t kCatalogEnterKey = 13;
constexpr uint32_t kCatalogBandFocused = 0xC00000FF;
constexpr uint32_t kCatalogBandUnfocused = 0x800000FF;
constexpr int32_t kCatalogTipWidth = 181;
constexpr int32_t kCatalogTipLines = 3;
constexpr int32_t kTargetMarkerEffect = 1804;
constexpr int32_t kTargetMarkerMs = 5000;
constexpr uint32_t kAlignLeft = 0;
constexpr uint32_t kAlignCentre = 0x20;
// Counted in calls of HoldArrow, one per frame. The difference between the two values is the
// repeat interval, the first value the initial wait.
constexpr int32_t kArrowRepeatStart = 10;
constexpr int32_t kArrowRepeatBack = 5;

// Built on first use, and the same object serves opening, tracking, resetting and saving, so the
// four agree on one remembered position.
WindowPlacement& CatalogPlace() {
    static WindowPlacement place(kCatalogSection);
    return place;
}
WindowPlacement& StatusPlace() {
    static WindowPlacement place(kStatusSection);
    return place;
}

WindowParamId CatalogLayout() { return WindowParamDoc::FindWindowId(u"UI_TRANSCATALOGWND"); }
WindowParamId StatusLayout() { return WindowParamDoc::FindWindowId(u"UI_TRANSSTATUSWND"); }

Rect TransPart(WindowParamId layout, const char16_t* part) {
    Rect r;
    GetLayoutRect(&r, layout, part);
    return r;
}

// Gives 0 when the look-up writes nothing. Callers that use the result as a row step must cope
// with 0, as RowAt and the catalogue's Draw do.
int32_t TransParam(WindowParamId layout, const char16_t* path) {
    int32_t v = 0;
    GetWindowParamInt(&v, layout, path);
    return v;
}

// A text part widened by 14 pixels and moved up-left by 4, as the catalogue's
// name statics sit.
Rect WidenedTextRect(Rect r) { return Rect{r.left - 4, r.top - 4, r.right + 10, r.bottom - 4}; }

Rect MovedDown(Rect r, int32_t dy) { return Rect{r.left, r.top + dy, r.right, r.bottom + dy}; }

// Widening char by char is enough because std::to_string yields just digits and a minus sign.
std::u16string TransNumber(int32_t value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

void TransStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const char16_t* text, int32_t id,
                 int32_t fontSlot, uint32_t align, int32_t mode) {
    CreateStatusStatic(s, parent, r, text, id, fontSlot, align, mode, 0);
}

// The image order is normal, pressed, hover, focus, disabled. The place button passes 2003, 2006,
// 2004, 2005, 2003, so it looks the same disabled as at rest.
void TransButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t normal,
                 int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.Create(kTransButtonStyle, r, parent, id);
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

// Null while there is no desktop, so callers test the result before they register or remove tools.
vanta::CToolTip* DesktopToolTip() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->ToolTip() : nullptr;
}

std::u16string CurrentMapName() { return GetMapNameById(GetCurrentMapId()); }

// The text in at most `lines` lines of at most `width` pixels of the font;
// the rest is dropped.
std::u16string WrapIntoLines(const std::u16string& text, int32_t width, int32_t lines) {
    // Without the font nothing can be measured, and the text comes back whole and unbroken,
    // whatever the line limit.
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return text;
    std::u16string out;
    size_t at = 0;
    for (int32_t line = 0; line < lines && at < text.size(); ++line) {
        const std::u16string rest = text.substr(at);
        // The minimum of 1 keeps the loop moving when not even one character fits the width. For
        // ten characters of which four fit a line, three lines give 4, 4 and 2, while a limit of
        // two lines keeps eight and drops the last two.
        const int32_t n = std::max(font->CountFittingChars(rest.c_str(), width), 1);  // at least one a line
        if (line > 0) out += u'\n';
        out += rest.substr(0, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
    }
    return out;
}

void DrawFrameAround(vanta::CCtrlBase* owner, int32_t set, const Rect& abs) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set))
        vanta::DrawFrameImages(owner, abs.left, abs.top, abs.right, abs.bottom, *frames, 0xFFFFFFFF, false, 0);
}

// The keyboard focus is on the window or on one of its controls.
bool CatalogueHoldsFocus(vanta::CCtrlBase& window) {
    // Comparing the focus control's window covers focus on a child such as the page edit. Draw
    // picks the selection band's colour by this.
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    return focus != nullptr && focus->WindowOf() == &window;
}

// Layout rectangles are relative to the window, while the drawing calls here take absolute ones.
// The window's position is read at each call, so a moved window needs no update of its stored
// rectangles.
Rect AbsOf(const vanta::CCtrlBase& window, const Rect& r) {
    const Rect a = window.GetAbsRect();
    return Rect{a.left + r.left, a.top + r.top, a.left + r.right, a.top + r.bottom};
}

void DrawLineImage(const vanta::CCtrlBase& window, const vanta::ImageRecord& image, const Rect& line) {
    if (!image.texture || line.Width() <= 0) return;
    const Rect r = AbsOf(window, line);
    vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
}

// Has to run while the window still has its rectangle, which is why both OnClose methods call it
// before the base class closes the dialog.
void SaveTransPlace(vanta::CCtrlBase& window, WindowPlacement& place) {
    Rect r;
    window.GetRect(&r);
    place.Remember(r.left, r.top);
}

// The catalogue's default place: its right edge the layout's distance from
// the screen's right, at the base box's top.
platform::Point CatalogDefaultPlace() {
    const LayoutBox base = GetLayoutBox(CatalogLayout(), u"BASE");
    int32_t fromRight = 0;
    GetWindowParamInt(&fromRight, CatalogLayout(), u"BASE/CODE[@KEY='winrightfromscrright']");
    // Without a desktop the base box's own right edge stands in for the screen's. With a desktop
    // right edge of 1024, a distance of 20 and a width of 300, the window's left edge is 1024 - 20
    // - 300 = 704.
    int32_t right = base.px + base.cx;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) right = desktop->rect.right;
    return platform::Point{right - fromRight - base.cx, base.py};
}

}  // namespace

// ---- the rules ----

bool TransCatalogPager::First() {
    if (requestPending) return false;
    page = 1;
    return true;
}

// Page 0 is what the request carries for the last page, as its number is left to the answer:
// PageShown replaces the 0 with the page received. This is the one place where page leaves the
// range 1 to kTransCatalogMaxPage before an answer arrives.
bool TransCatalogPager::Last() {
    if (requestPending) return false;
    page = 0;
    return true;
}

bool TransCatalogPager::Step(int32_t direction) {
    if (requestPending) return false;
    // Each step moves the number at once but starts the delay again, so a quick run of clicks ends
    // in one request. Three clicks on next from page 4 show 5, 6 and 7, and just page 7 is asked
    // for, half a second after the last click. At page 1 a step back stays at 1 and still arms the
    // request.
    page = std::clamp(page + direction, 1, kTransCatalogMaxPage);
    pageStepDelay = kStepDelay;
    return true;
}

void TransCatalogPager::SetPage(int32_t typed) {
    // A negative number leaves the page as it was; 0 becomes 1 and 999 becomes 400. The pending
    // flag is not looked at, unlike in the button methods.
    if (typed >= 0) page = std::clamp(typed, 1, kTransCatalogMaxPage);
}

void TransCatalogPager::ChoosePlace(int32_t place) {
    // An index outside the places keeps the current one, which also makes placeIndex a valid index
    // into placeNames_ for the caller.
    if (place >= 0 && place < kTransCatalogPlaces) placeIndex = place;
    page = 1;
}

// Reports the end of the delay exactly once, since the delay is set to 0 on that frame and 0 means
// nothing is armed. With frames of 0.2 seconds a delay of 0.5 goes to 0.3, 0.1 and then below 0,
// so the third call returns true.
bool TransCatalogPager::Tick(float seconds) {
    bool due = false;
    if (pageStepDelay > 0) {
        pageStepDelay -= seconds;
        due = pageStepDelay <= 0;
        if (due) pageStepDelay = 0;
    }
    if (pickCooldown > 0) pickCooldown -= seconds;
    return due;
}

// Testing and starting the cooldown are one step, so call this after the other checks have passed;
// a refused pick would otherwise cost the user the wait.
bool TransCatalogPager::TryPick() {
    if (pickCooldown > 0) return false;
    pickCooldown = kPickCooldown;
    return true;
}

// Ends the wait begun by BeginRequest, which frees the page buttons again. The selection is
// dropped because a row number from the old page would point at a different entry.
void TransCatalogPager::PageShown(int32_t receivedPage, int32_t entries) {
    page = receivedPage;
    requestPending = false;
    selectedRow = -1;
    // The first five entries show; a page never shows fewer rows than it has
    // entries up to five.
    rowsShown = std::clamp(entries, 0, kTransCatalogRows);
}

void TransCatalogPager::HoldArrow(bool up, int32_t entries) {
    // Each direction has its own counter. It is 0 on the first frame, so the row moves at once and
    // the counter becomes 1. On the eleventh call it is 10: the row moves and the counter falls
    // back to 5, then rises to 6. It reaches 10 again five calls later, so moves fall on calls 1,
    // 11, 16, 21.
    int32_t& repeat = up ? upRepeat : downRepeat;
    if (repeat == 0 || repeat >= kArrowRepeatStart) {
        if (up) {
            --selectedRow;
            // Wraps to the last filled row: with three entries, up from row 0 gives row 2. With no
            // entries the result is -1, meaning no selection.
            if (selectedRow < 0) selectedRow = std::min(entries - 1, kTransCatalogRows - 1);
        } else {
            ++selectedRow;
            // With no entries this still yields row 0, which is why Draw also checks the entry
            // count before it paints the band.
            if (selectedRow >= kTransCatalogRows || selectedRow >= entries) selectedRow = 0;
        }
        if (repeat >= kArrowRepeatStart) repeat = kArrowRepeatBack;
    }
    ++repeat;
}

int32_t TransCatalogPager::RowAt(int32_t x, int32_t y, const Rect& band, int32_t step) {
    // Both edges are inclusive, so a point on the lowest edge divides to 5 and the clamp brings it
    // back to row 4. With top 100 and step 40, y = 179 gives row 1 and y = 300 gives row 4. The
    // step test comes first to keep the division away from 0.
    if (step <= 0 || x < band.left || x > band.right || y < band.top || y > band.top + kTransCatalogRows * step)
        return -1;
    return std::clamp((y - band.top) / step, 0, kTransCatalogRows - 1);
}

std::u16string TransStatusRow::Text() const {
    return pair ? TransNumber(value) + u"-" + TransNumber(second) : TransNumber(value);
}

TransStatusRows BuildTransStatusRows(int8_t v, const std::vector<uint32_t>& w, const std::vector<int16_t>& s) {
    // Reads past the end of the short array give 0, and a row whose value is 0 is hidden by Shown.
    // An array of eight values therefore fills the two pairs and leaves rows 3 to 8 hidden.
    const auto at = [&s](size_t i) -> int32_t { return i < s.size() ? s[i] : 0; };
    TransStatusRows rows{};
    rows[0].value = v;
    rows[1] = TransStatusRow{at(0), at(3), true};
    rows[2] = TransStatusRow{at(6), at(7), true};
    for (size_t i = 0; i < 6; ++i) rows[3 + i].value = at(8 + i);
    for (size_t i = 0; i < 3; ++i) rows[9 + i].value = i < w.size() ? static_cast<int32_t>(w[i]) : 0;
    return rows;
}

// ---- the catalogue's controls ----

void CTransCatalogIcon::Use() {
    CTransCatalogWnd& window = CTransCatalogWnd::Instance();
    // The icon ids run upwards from kTransCatalogFirstIconId in row order, as set in
    // CTransCatalogWnd::OnCreate, so the difference is the row number. That numbering must stay
    // without gaps.
    if (window.IsCreated()) window.PickEntry(id - kTransCatalogFirstIconId);
}

int32_t CTransCatalogNumEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Everything but Enter keeps its normal editing behaviour, so the typed number has no effect
    // on the pager until Enter is pressed.
    if (key != kCatalogEnterKey) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    CTransCatalogWnd::Instance().SetPage(GetEditInt(*this));
    return 0;
}

// ---- the catalogue ----

CTransCatalogWnd& CTransCatalogWnd::Instance() {
    static CTransCatalogWnd window;
    return window;
}

int32_t CTransCatalogWnd::OnCreate() {
    const WindowParamId layout = CatalogLayout();
    TransStatic(mapName_, this, WidenedTextRect(TransPart(layout, u"NAME")), CurrentMapName().c_str(),
                kTransCatalogWndId, 2, kAlignLeft, 3);
    pageEdit_.Create(vanta::kStyleVisible, vanta::kInputDigits, TransPart(layout, u"PAGE"), this, kTransCatalogWndId);
    // Three digits are enough for kTransCatalogMaxPage. Larger entries such as 999 still fit the
    // field and are brought down by the pager's SetPage.
    pageEdit_.SetLimitText(3);
    pageEdit_.textFormat = kAlignCentre;
    pageEdit_.SetFont(vanta::GetTexFont(2));
    pageEdit_.SetText(u"1");
    TransStatic(slash_, this, TransPart(layout, u"SLASH"), u"/", kTransCatalogWndId, 2, kAlignCentre, 1);
    TransStatic(maxPage_, this, TransPart(layout, u"MAXPAGE"), u"1", kTransCatalogWndId, 2, kAlignCentre, 1);
    maxPage_.SetText(TransNumber(kTransCatalogMaxPage).c_str());
    CreateStatusStatic(placeText_, this, TransPart(layout, u"DROP_STR"), u"", 0, 1, kAlignLeft, 3,
                       GetTextColor(kPlaceColour));
    TransButton(placeButton_, this, TransPart(layout, u"DROP_BTN"), kTransCatalogPlaceButtonId, 2003, 2006, 2004, 2005,
                2003);
    TransButton(firstPage_, this, TransPart(layout, u"BTN_LL"), kTransCatalogFirstPageId, 3173, 3175, 3174, 3173, 3173);
    TransButton(previousPage_, this, TransPart(layout, u"BTN_L"), kTransCatalogPreviousPageId, 2385, 2387, 2386, 2385,
                2385);
    TransButton(nextPage_, this, TransPart(layout, u"BTN_R"), kTransCatalogNextPageId, 2388, 2390, 2389, 2388, 2388);
    TransButton(lastPage_, this, TransPart(layout, u"BTN_RR"), kTransCatalogLastPageId, 3176, 3178, 3177, 3176, 3176);
    // The row step is kept as a member because hit testing, tooltips and the selection band must
    // use the same spacing as the controls placed below.
    rowStep_ = TransParam(layout, u"ICON/CODE[@KEY='addy']");
    const Rect icon = TransPart(layout, u"ICON");
    const Rect itemName = WidenedTextRect(TransPart(layout, u"OBJ_NAME"));
    const Rect ownerName = WidenedTextRect(TransPart(layout, u"OBJ_DETAIL"));
    for (int32_t i = 0; i < kTransCatalogRows; ++i) {
        Row& row = rows_[static_cast<size_t>(i)];
        const int32_t dy = i * rowStep_;
        row.icon.Create(vanta::kStyleVisible, MovedDown(icon, dy), this, kTransCatalogFirstIconId + i);
        row.icon.SetSkin(2493);
        row.icon.SetDragEnabled(0);
        row.icon.ShowWindow(0);
        row.itemRect = MovedDown(itemName, dy);
        row.ownerRect = MovedDown(ownerName, dy);
        TransStatic(row.itemName, this, row.itemRect, u"", kTransCatalogWndId, 1, kAlignLeft, 3);
        row.itemName.EnableWindow(0);
        TransStatic(row.ownerName, this, row.ownerRect, u"", kTransCatalogWndId, 2, kAlignLeft, 2);
    }
    band_ = TransPart(layout, u"SELECT_BOX");
    line_ = TransPart(layout, u"LINE");
    lineImage_ = vanta::ImageRecord{};
    vanta::LookupUiSpriteImage(kTransLineSprite, &lineImage_);
    // The window object survives closing, so the pager is renewed here: page 1, place 0, no
    // selection and nothing pending. The place text below is set to entry 0 to match.
    pager_ = TransCatalogPager{};
    for (int32_t i = 0; i < kTransCatalogPlaces; ++i)
        placeNames_[static_cast<size_t>(i)] = LookupTextF("GAME_POSSESS_PLACE_%d", i);
    placeText_.SetText(placeNames_[0].c_str());
    placeMenuOpen_ = false;
    if (vanta::CToolTip* tips = DesktopToolTip()) {
        Rect r;
        mapName_.GetRect(&r);
        tips->AddTool(this, nullptr, &r, kMapNameTipKey);
    }
    const int32_t created = CCtrlDialog::OnCreate();
    SetFocus();
    // Comes last because it sends the page and place of the pager reset above. The rows stay empty
    // until ShowPage is called.
    SendPageRequest();
    return created;
}

void CTransCatalogWnd::SendPageRequest() {
    // Marked pending before the send so that First, Last and Step refuse while the answer is
    // awaited. It also cancels an armed step, which would otherwise send a second request for the
    // same page.
    pager_.BeginRequest();
    CTransCatalogManager::Instance().Clear();
    // A request that could not go out leaves the buttons free to try again.
    if (SendTransCatalog(pager_.placeIndex, pager_.page) < 0) pager_.requestPending = false;
}

void CTransCatalogWnd::ShowPageNumber() { pageEdit_.SetText(TransNumber(pager_.page).c_str()); }

void CTransCatalogWnd::ShowPage(int32_t page) {
    const CTransCatalogManager& manager = CTransCatalogManager::Instance();
    // Must come before the rows are filled, as it sets rowsShown and the page number used below.
    pager_.PageShown(page, manager.Count());
    mapName_.SetText(CurrentMapName().c_str());
    ShowPageNumber();
    vanta::CToolTip* tips = DesktopToolTip();
    if (tips != nullptr) {
        // Removes the map name's tool along with the rows' tools, so all of them are registered
        // again here. Rows without an entry get no tool of their own.
        tips->DelAllTools(this);
        Rect r;
        mapName_.GetRect(&r);
        tips->AddTool(this, nullptr, &r, kMapNameTipKey);
    }
    for (int32_t i = 0; i < kTransCatalogRows; ++i) {
        Row& row = rows_[static_cast<size_t>(i)];
        // Every row is emptied first, so a page with fewer entries leaves no text or icon from the
        // page before.
        row.icon.SetItem(0, nullptr, 0);
        row.icon.ShowWindow(0);
        row.itemName.SetText(u"");
        row.ownerName.SetText(u"");
        const TransCatalogEntry* entry = i < pager_.rowsShown ? manager.EntryAt(i) : nullptr;
        if (entry == nullptr) continue;
        // A row whose item has no master record keeps its owner's text and
        // its place, so the rows below still show their entries.
        if (const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(entry->item.ItemId))) {
            row.icon.SetItem(static_cast<int32_t>(entry->item.Serial), master, static_cast<int32_t>(entry->item.Value1));
            row.icon.ShowWindow(1);
            row.itemName.SetText(master->name.c_str());
        }
        row.ownerName.SetText(entry->name.c_str());
        if (tips != nullptr) {
            // The tool covers the row's whole strip of the selection band, not just its icon, so
            // it matches the area that OnMouse accepts.
            const Rect band = MovedDown(Rect{band_.left, band_.top, band_.right, band_.top + rowStep_}, i * rowStep_);
            tips->AddTool(this, nullptr, &band, kRowTipKeyFirst + i);
        }
    }
    // The window's own tip covers the entire area and is added after the narrower ones that it
    // overlaps.
    if (tips != nullptr) {
        const Rect whole{0, 0, Width(), Height()};
        tips->AddTool(this, nullptr, &whole, kTransCatalogWndId);
    }
}

void CTransCatalogWnd::SetPage(int32_t typed) {
    pager_.SetPage(typed);
    ShowPageNumber();
    SendPageRequest();
}

// The entry is looked up between the two cooldown checks, so a double click on a row with no entry
// does not start the cooldown. The entry is copied because a later page request clears the manager
// that holds it.
void CTransCatalogWnd::PickEntry(int32_t row) {
    if (pager_.pickCooldown > 0) return;
    const TransCatalogEntry* entry = CTransCatalogManager::Instance().EntryAt(row);
    if (entry == nullptr || !pager_.TryPick()) return;
    CTransStatusWnd::Instance().chosen = *entry;
    SendTransStatus(entry->entryId, static_cast<int32_t>(entry->item.ItemId));
}

void CTransCatalogWnd::ClosePlaceMenu() {
    // ClosePopupMenus names no particular menu, so it is called just when this window's flag says
    // that its own menu is up.
    if (placeMenuOpen_) ClosePopupMenus();
    placeMenuOpen_ = false;
}

void CTransCatalogWnd::TogglePlaceMenu() {
    if (placeMenuOpen_) {
        ClosePlaceMenu();
        return;
    }
    for (int32_t i = 0; i < kTransCatalogPlaces; ++i) {
        // Menu values start at 1, so place 0 answers with 1; OnMessage takes the 1 off again.
        placeMenuItems_[static_cast<size_t>(i)] =
            PopupMenuItem{placeNames_[static_cast<size_t>(i)].c_str(), kPlaceColour, i + 1};
    }
    // The call below passes no count, so the empty item after the last place marks the end of the
    // list. The array has one element more than there are places for it.
    placeMenuItems_[kTransCatalogPlaces] = PopupMenuItem{};
    const Rect place = placeText_.GetAbsRect();
    // The flag takes the call's result, so a menu that did not open is not treated as open at the
    // next press of the button.
    placeMenuOpen_ = ShowPopupMenuWithTarget(place.left + 8, place.bottom + 8, placeMenuItems_.data(), this,
                                             &placeButton_, kTransCatalogPlaceMenuId, -1);
}

int32_t CTransCatalogWnd::OnCommand(int32_t command) {
    // First and last send at once and leave the number in the edit until the answer arrives.
    // Previous and next show the new number now and leave the sending to Update, once the pager's
    // delay has run out.
    switch (command) {
        case kTransCatalogFirstPageId:
            if (pager_.First()) SendPageRequest();
            break;
        case kTransCatalogLastPageId:
            if (pager_.Last()) SendPageRequest();
            break;
        case kTransCatalogPreviousPageId:
        case kTransCatalogNextPageId:
            if (pager_.Step(command == kTransCatalogNextPageId ? 1 : -1)) ShowPageNumber();
            break;
        case kTransCatalogPlaceButtonId:
            TogglePlaceMenu();
            break;
        default:
            return CCtrlDialog::OnCommand(command);
    }
    return 1;
}

int32_t CTransCatalogWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kTransCatalogPlaceMenuId) {
        const auto chosen = static_cast<int32_t>(wParam);
        // A cancelled menu answers -1 and is passed on unchanged, which keeps the place but still
        // goes to page 1. An answer of 3 selects place 2.
        pager_.ChoosePlace(chosen == -1 ? -1 : chosen - 1);
        placeText_.SetText(placeNames_[static_cast<size_t>(pager_.placeIndex)].c_str());
        placeText_.SetFocus();
        placeMenuOpen_ = false;  // the menu closed itself with its answer
        ShowPageNumber();
        SendPageRequest();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CTransCatalogWnd::Update() {
    const int32_t entries = CTransCatalogManager::Instance().Count();
    // A held arrow ends the frame's work here, before Tick, so the step delay and the pick
    // cooldown stand still as long as it is held. Up wins when both arrows are down.
    if (IsKeyDown(kCatalogArrowUp)) {
        pager_.HoldArrow(true, entries);
        return 1;
    }
    if (IsKeyDown(kCatalogArrowDown)) {
        pager_.HoldArrow(false, entries);
        return 1;
    }
    // Clearing both counters makes the next press move the selection immediately instead of
    // continuing an earlier repeat.
    pager_.ReleaseArrows();
    if (pager_.Tick(GetFrameDeltaTime())) SendPageRequest();
    return CCtrlDialog::Update();
}

int32_t CTransCatalogWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != platform::WM_LBUTTONDOWN && message != platform::WM_LBUTTONDBLCLK) return 1;
    const int32_t row = TransCatalogPager::RowAt(x, y, band_, rowStep_);
    if (row < 0) return 0;
    // Rows below the last entry swallow the click and leave the selection alone.
    if (row >= CTransCatalogManager::Instance().Count()) return 1;
    // In a double click the plain button-down message arrives first, so the row is already
    // selected by the time the second message picks it.
    if (message == platform::WM_LBUTTONDOWN) {
        pager_.selectedRow = row;
    } else {
        PickEntry(row);
    }
    return 1;
}

std::u16string CTransCatalogWnd::RowToolTip(int32_t row) const {
    const TransCatalogEntry* entry = CTransCatalogManager::Instance().EntryAt(row);
    if (entry == nullptr || row < 0 || row >= kTransCatalogRows) return u"";
    // The item name is taken from the row's control, so an item without a master record gives an
    // empty first line while the owner's text still appears.
    const char16_t* itemName = rows_[static_cast<size_t>(row)].itemName.GetText();
    return std::u16string(itemName != nullptr ? itemName : u"") + u"\n" + LookupTextF("GAME_POSSESS_ITEM") + u"\n" +
           WrapIntoLines(entry->name, kCatalogTipWidth, kCatalogTipLines);
}

int32_t CTransCatalogWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    // The request receives a bare pointer into this string, so the string has to outlive the call.
    // The pointer holds until the next tooltip is built on the same thread.
    thread_local std::u16string text;
    if (key == kMapNameTipKey) {
        text = CurrentMapName();
    } else if (key >= kRowTipKeyFirst && key < kRowTipKeyFirst + kTransCatalogRows) {
        text = RowToolTip(key - kRowTipKeyFirst);
    } else if (key == kTransCatalogWndId) {
        text = u"憑依カタログウィンドウ";
    } else {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    if (text.empty() || r == nullptr) return 0;
    r->text = text.c_str();
    return 1;
}

void CTransCatalogWnd::Draw() {
    CCtrlDialog::Draw();
    Rect place;
    placeText_.GetRect(&place);
    DrawFrameAround(this, 1, AbsOf(*this, Rect{place.left - 1, place.top - 1, place.right + 1, place.bottom + 1}));
    // A row step of 0 would give a band without height, and an empty list can still have a
    // selected row after the down arrow.
    if (pager_.selectedRow >= 0 && CTransCatalogManager::Instance().Count() > 0 && rowStep_ > 0) {
        const Rect band = MovedDown(Rect{band_.left, band_.top, band_.right, band_.top + rowStep_}, pager_.selectedRow * rowStep_);
        vanta::FillRect(AbsOf(*this, band), 1.0f, CatalogueHoldsFocus(*this) ? kCatalogBandFocused : kCatalogBandUnfocused);
    }
    // The page edit's frame: moved by (2, 2), 2 pixels out, 5 narrower on the right.
    Rect edit;
    pageEdit_.GetRect(&edit);
    DrawFrameAround(this, 2, AbsOf(*this, Rect{edit.left, edit.top, edit.right - 1, edit.bottom + 4}));
    DrawLineImage(*this, lineImage_, line_);
}

void CTransCatalogWnd::OnClose() {
    ClosePlaceMenu();
    // The tools are registered under this window's pointer, so they are taken out before the
    // dialog goes.
    if (vanta::CToolTip* tips = DesktopToolTip()) tips->DelAllTools(this);
    SaveTransPlace(*this, CatalogPlace());
    CCtrlDialog::OnClose();
}

// ---- the status window ----

CTransStatusWnd& CTransStatusWnd::Instance() {
    static CTransStatusWnd window;
    return window;
}

int32_t CTransStatusWnd::OnCreate() {
    const WindowParamId layout = StatusLayout();
    const int32_t step = TransParam(layout, u"STC_PARAM/CODE[@KEY='addy']");
    const Rect label = TransPart(layout, u"STC_PARAM");
    const Rect value = TransPart(layout, u"STC_NUM");
    for (int32_t i = 0; i < kTransStatusRows; ++i) {
        TransStatic(labels_[static_cast<size_t>(i)], this, MovedDown(label, i * step),
                    LookupTextF("GAME_TRANSSTATUSWND_PARAM%d", i).c_str(), kStatusTextId, 1, kAlignLeft, 1);
        TransStatic(values_[static_cast<size_t>(i)], this, MovedDown(value, i * step), u"", kStatusTextId, 1, kAlignLeft,
                    1);
    }
    TransStatic(info_, this, TransPart(layout, u"STC_INFO"), LookupTextF("GAME_TRANSSTATUSWND_INFO").c_str(),
                kStatusTextId, 0, kAlignLeft, 1);
    TransButton(update_, this, TransPart(layout, u"BTN_UPDATE"), kTransStatusUpdateId, 3168, 3171, 3169, 3168, 3168);
    // A control without size that is named as the receiver of the close confirmation in
    // OnButtonIcon. The answer is dealt with in OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    line_ = TransPart(layout, u"LINE");
    lineImage_ = vanta::ImageRecord{};
    vanta::LookupUiSpriteImage(kTransLineSprite, &lineImage_);
    // Reset for the same reason as the catalogue's pager: the object outlives the window, and an
    // old cooldown or box pointer must not carry over.
    updateCooldown_ = 0;
    closeBox_ = nullptr;
    return CCtrlDialog::OnCreate();
}

void CTransStatusWnd::SetStatus(const TransStatusRows& rows, int32_t cellX, int32_t cellY) {
    // The minimap is marked just if it is open at this moment, and the effect is given 5000 ms.
    // The field marker below does not depend on the map and is switched off in OnClose.
    if (IsMiniMapOpen()) {
        CMiniMap& map = CMiniMap::Instance();
        map.ClearMarkers();
        map.AddTimedEffect(kTargetMarkerEffect, cellX, cellY, kTargetMarkerMs, 0);
    }
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->SetGuideMarker3(1, cellX, cellY);
    // Uses chosen, so the caller must have stored the answered entry before calling SetStatus.
    CTransCatalogManager::Instance().SetCurrentTarget(chosen.entryId);
    for (int32_t i = 0; i < kTransStatusRows; ++i) {
        const TransStatusRow& row = rows[static_cast<size_t>(i)];
        vanta::CStatic& s = values_[static_cast<size_t>(i)];
        s.SetText(row.Text().c_str());
        s.ShowWindow(row.Shown() ? 1 : 0);
    }
}

int32_t CTransStatusWnd::OnCommand(int32_t command) {
    if (command != kTransStatusUpdateId) return CCtrlDialog::OnCommand(command);
    // A press during the cooldown is dropped but still counts as handled. This half second runs
    // apart from the catalogue's pick cooldown, though both use the same constant.
    if (updateCooldown_ <= 0) {
        updateCooldown_ = TransCatalogPager::kPickCooldown;
        SendTransStatus(chosen.entryId, static_cast<int32_t>(chosen.item.ItemId));
    }
    return 1;
}

int32_t CTransStatusWnd::Update() {
    if (updateCooldown_ > 0) updateCooldown_ -= GetFrameDeltaTime();
    return CCtrlDialog::Update();
}

int32_t CTransStatusWnd::OnButtonIcon(int32_t type) {
    if (type != vanta::kIconTypeClose) return CCtrlDialog::OnButtonIcon(type);
    // A second press of the close icon while the question is still open must not stack another box
    // on top of it.
    if (closeBox_ != nullptr && IsMsgBoxOpen(closeBox_)) return 1;
    closeBox_ = ShowMsgBox(nullptr, LookupTextF("GAME_TRANSSTATUSWND_CLOSE").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                           &relay_, kTransStatusCloseBoxId);
    return 1;
}

int32_t CTransStatusWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (IsCreated() && message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId &&
        (wParam == kTransStatusCloseBoxId || wParam == 2)) {
        // Forgotten before Destroy, so OnClose does not try to close a box that has already been
        // answered. The answer 2 ends here and leaves the window standing.
        closeBox_ = nullptr;
        if (wParam == kTransStatusCloseBoxId) Destroy();
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CTransStatusWnd::Draw() {
    CCtrlDialog::Draw();
    DrawLineImage(*this, lineImage_, line_);
}

void CTransStatusWnd::OnClose() {
    // The confirmation goes with the window (its answer has no one to reach).
    if (closeBox_ != nullptr && IsMsgBoxOpen(closeBox_)) CloseMsgBox(closeBox_);
    closeBox_ = nullptr;
    // Target 0 means that no entry is being followed; OnTransTargetItemRemoved does nothing in
    // that state.
    CTransCatalogManager::Instance().SetCurrentTarget(0);
    if (CCharaMngForCli* charas = CCharaMngForCli::Get()) charas->SetGuideMarker3(0, 0, 0);
    SaveTransPlace(*this, StatusPlace());
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenTransCatalogWnd() {
    CTransCatalogWnd& window = CTransCatalogWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (window.IsCreated() || desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(CatalogLayout(), u"BASE");
    const platform::Point fallback = CatalogDefaultPlace();
    if (window.Create(LookupTextF("GAME_TRANSCATALOGWND_TITLE").c_str(), kTransWndStyle,
                      CatalogPlace().OpenRect(fallback.x, fallback.y, base.cx, base.cy), desktop, kTransCatalogWndId)) {
        // Tracking starts just after a successful Create, so the placement is not tied to a window
        // that does not exist.
        CatalogPlace().Track(&window);
    }
}

void ToggleTransCatalogWnd() {
    if (!IsTransCatalogWndOpen()) {
        OpenTransCatalogWnd();
        return;
    }
    CloseTransWindows();
}

void CloseTransWindows() {
    if (IsTransCatalogWndOpen()) CTransCatalogWnd::Instance().Destroy();
    CloseTransStatusWnd();
}

// Destroys the window directly, without the question that the close icon asks. Answers with an
// error and the close-all entry rely on this.
void CloseTransStatusWnd() {
    if (IsTransStatusWndOpen()) CTransStatusWnd::Instance().Destroy();
}

void OpenTransStatusWnd() {
    CTransStatusWnd& window = CTransStatusWnd::Instance();
    if (window.IsCreated()) {
        // An open status window is kept and brought forward, so a new answer refreshes its values
        // in place, without closing and rebuilding it.
        window.Activate();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(StatusLayout(), u"BASE");
    if (window.Create(LookupTextF("GAME_TRANSSTATUSWND_TITLE").c_str(), kTransWndStyle, StatusPlace().OpenRect(base),
                      desktop, kTransCatalogWndId)) {
        StatusPlace().Track(&window);
    }
}

void ResetTransCatalogWndPos() {
    const platform::Point fallback = CatalogDefaultPlace();
    CTransCatalogWnd& window = CTransCatalogWnd::Instance();
    if (window.IsCreated()) {
        // An open window is moved right away, and its new position is saved when it closes. A
        // closed one has the default written into its placement below, ready for the next opening.
        window.SetWindowPos(0, fallback.x, fallback.y, 0, 0, vanta::kMoveOnly);
        return;
    }
    CatalogPlace().Keep(fallback.x, fallback.y);
}

void SaveTransCatalogWndVisible() { WriteSettingInt(kCatalogSection, "visible", IsTransCatalogWndOpen() ? 1 : 0); }

bool IsTransCatalogWndOpen() { return CTransCatalogWnd::Instance().IsCreated(); }
bool IsTransStatusWndOpen() { return CTransStatusWnd::Instance().IsCreated(); }

void OnTransStatusAnswer(int8_t result, int32_t entryId, int32_t itemId, const TransStatusRows& rows, int32_t cellX,
                         int32_t cellY) {
    if (result == -2 || result == -1) {
        CloseTransStatusWnd();
        // The number is printed with its sign, so a result of -1 looks up
        // "GAME_TRANSSTATUSWND_ERR-1".
        const std::u16string text = LookupTextF("GAME_TRANSSTATUSWND_ERR%d", result);
        if (result == -2) {
            AddLogMessage(0, text.c_str());
        } else {
            ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        }
        return;
    }
    // Other non-zero results change nothing, and a status window that is already open keeps its
    // values.
    if (result != 0) return;
    OpenTransStatusWnd();
    CTransStatusWnd& window = CTransStatusWnd::Instance();
    // Opening can fail, for example without a desktop, and there are then no controls to fill.
    if (!window.IsCreated()) return;
    // The whole entry is reset before the two ids are set, so no name or item data of an earlier
    // pick remains. The ids are what SetStatus and the update button need.
    window.chosen = TransCatalogEntry{};
    window.chosen.entryId = entryId;
    window.chosen.item.ItemId = static_cast<uint32_t>(itemId);
    window.SetStatus(rows, cellX, cellY);
}

void OnTransTargetItemRemoved(int32_t itemId) {
    const int32_t target = CTransCatalogManager::Instance().CurrentTarget();
    if (target == 0 || itemId != target) return;
    CloseTransStatusWnd();
    if (IsTransCatalogWndOpen()) CTransCatalogWnd::Instance().Destroy();
}

void RegisterTransWindows() {
    RegisterWindowAction("OpenTransCatalogWnd", OpenTransCatalogWnd);
    RegisterWindowAction("ToggleTransCatalogWnd", ToggleTransCatalogWnd);
    RegisterWindowAction("ResetTransCatalogWndPosition", ResetTransCatalogWndPos);
    RegisterWindowAction("SaveTransCatalogWndVisible", SaveTransCatalogWndVisible);
    GameWindowEntry entry;
    entry.name = "TransCatalogWnd";
    // The two windows are registered as one entry: it counts as open while either stands, and
    // closing it closes both.
    entry.close = CloseTransWindows;
    entry.isOpen = [] { return IsTransCatalogWndOpen() || IsTransStatusWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 110;
    RegisterGameWindow(std::move(entry));
}

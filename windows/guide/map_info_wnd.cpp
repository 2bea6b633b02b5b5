/*
 * Shows the map information list a page at a time, each row an icon with a name and a detail line,
 * and lets an icon select its mark on the minimap or start a route to it. The list has to be
 * filled through Add before opening, since an empty one refuses the window. OnCreate builds the
 * controls and fixes the page count; ShowPage fills texts, places and tips from the page number,
 * and turning a page calls it again. Icons hold list indexes, which are checked against the
 * current list at each use.
 */
#include "windows/guide/map_info_wnd.h"

#include <algorithm>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "field/field_map.h"
#include "field/world_node_manager.h"
#include "game/player_actions.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"

using vanta::Rect;

namespace {

constexpr const char* kMapInfoSection = "MapInfoWin";
constexpr int32_t kMapInfoRowStep = 40;
constexpr int32_t kMapInfoShift = 7;
constexpr int32_t kMapInfoSeparator = 1078;
constexpr size_t kMapInfoTextChars = 255;
constexpr size_t kMapInfoTipChars = 63;
// Must differ from the keys 0 to 2 * kMapInfoRows - 1, which belong to the rows' tips; GetToolTip
// tests this one first and would hide a row's text.
constexpr int32_t kMapInfoTitleTip = 20;

// One placement shared by opening, closing and the position reset, built on first use.
WindowPlacement& MapInfoRemembered() {
    static WindowPlacement place(kMapInfoSection);
    return place;
}

WindowParamId MapInfoLayout() { return WindowParamDoc::FindWindowId(u"UI_MAPINFORMATIONWND"); }

// The layout's box counts only with a positive width and height; otherwise the fallback is taken
// whole.
LayoutBox MapInfoPart(const char16_t* part, LayoutBox fallback) {
    const LayoutBox box = GetLayoutBox(MapInfoLayout(), part);
    return box.cx > 0 && box.cy > 0 ? box : fallback;
}

int32_t MapInfoInt(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, MapInfoLayout(), path) ? value : fallback;
}

// Lengths are in UTF-16 units: a text of 300 units keeps its first 255.
std::u16string MapInfoCut(const std::u16string& text) {
    return text.size() > kMapInfoTextChars ? text.substr(0, kMapInfoTextChars) : text;
}

std::u16string PageNumber(int32_t n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    // The digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16. The
    // longest 32-bit value takes 11 characters, which fits the buffer with its end mark.
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

Rect MapInfoPartRect(const char16_t* part, LayoutBox fallback) {
    const LayoutBox b = MapInfoPart(part, fallback);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// A text of the window; single-line ones are cut with the ellipsis.
void MapInfoStatic(vanta::CStatic& text, vanta::CCtrlBase* parent, const Rect& at, int32_t font,
                   const std::u16string& value, bool cut) {
    text.Create(vanta::kStyleVisible, value.c_str(), at, parent, 0);
    text.SetFont(vanta::GetTexFont(font));
    text.textColour = 0xFFFFFFFF;
    if (!cut) return;
    // One line, cut with the ellipsis: the box is one line high, so no
    // margin above the text.
    text.mode = 3;
    text.SetMargins(4, 0);
}

vanta::CToolTip* MapInfoTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->ToolTip() : nullptr;
}

CMyPlayerChara* MapInfoMe() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

}  // namespace

MapInfoList& MapInfoList::Instance() {
    static MapInfoList list;
    return list;
}

// The entry holds cut copies of the texts but only the id of the mark, so its icon data is looked
// up in the container again whenever it is shown. Id 0 and ids the container does not know add no
// row.
void MapInfoList::Add(int32_t id) {
    const MapInfoEntry* row = CMapObjIconContainer::Instance().Find(id);
    if (row == nullptr || id == 0) return;
    MapInfoListEntry e;
    e.name = MapInfoCut(row->name);
    e.detail = MapInfoCut(row->text);
    e.id = id;
    // Records which texts exist: 0 both, 1 only the name, 2 only the detail, 255 neither. ShowPage
    // uses it to shift a lone line.
    e.layout = !e.name.empty() && !e.detail.empty() ? 0 : !e.name.empty() ? 1 : !e.detail.empty() ? 2 : 255;
    entries_.push_back(std::move(e));
}

// Rounds up: with 8 rows a page, 17 entries would give 2 + 1 = 3 pages. An empty list still counts
// as one page, and the count stops at kMapInfoMaxPages however long the list is.
int32_t MapInfoPageCount(int32_t entries) {
    const int32_t pages = entries / kMapInfoRows + (entries % kMapInfoRows != 0 ? 1 : 0);
    return std::clamp(pages, 1, kMapInfoMaxPages);
}

// Pages count from 1. The result is what remains after the earlier pages, held between none and a
// full page: with 8 rows and 17 entries, page 3 would give 17 - 16 = 1, and page 4 would give -7
// and so 0.
int32_t MapInfoRowsOnPage(int32_t entries, int32_t page) {
    const int32_t first = (page - 1) * kMapInfoRows;
    return std::clamp(entries - first, 0, kMapInfoRows);
}

// Wraps at both ends: next on page 3 of 3 gives 1, and previous on page 1 gives 3. With a single
// page both directions stay on 1.
int32_t MapInfoTurnPage(int32_t page, int32_t pages, bool next) {
    if (next) return page + 1 > pages ? 1 : page + 1;
    return page - 1 <= 0 ? pages : page - 1;
}

// ---- icons ----

void CMapInfoIcon::Use() {
    // A hidden row has the index -1, and without an open minimap there is nothing to select the
    // mark on.
    if (!IsMiniMapOpen() || listIndex < 0) return;
    const auto& entries = MapInfoList::Instance().Entries();
    if (listIndex >= static_cast<int32_t>(entries.size())) return;
    MiniMapState& state = MiniMapState::Instance();
    // The highlight call below takes no id; the choice is left in the shared minimap state, so it
    // is written first.
    state.selectedMarkId = entries[static_cast<size_t>(listIndex)].id;
    // The blink starts afresh from now in its lit phase, so the selected mark does not begin in a
    // dark one.
    state.blinkMs = platform::TimeGetTime();
    state.blinkOn = true;
    CMiniMap::Instance().ClearMarkers();
    CMiniMap::Instance().HighlightSelectedMark();
}

// A double click selects the mark and a right press asks whether to start a route. Both act only
// while the information window is the active one; otherwise they go to the base icon like the
// other messages.
int32_t CMapInfoIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    const bool active = vanta::CCtrlBase::GetActiveWindow() == &CMapInformationWnd::Instance();
    if (message == platform::WM_LBUTTONDBLCLK && active) {
        Use();
        return 1;
    }
    if (message == platform::WM_RBUTTONDOWN && active) {
        const auto& entries = MapInfoList::Instance().Entries();
        if (listIndex < 0 || listIndex >= static_cast<int32_t>(entries.size())) return 1;
        // A route needs a map of kind 1 and at least one world node; elsewhere the player gets a
        // message instead of the question.
        if (MapKindOfId(CFieldMap::Instance().GetCurrentMapId()) == 1 && GetCharaWorld().GetNodeCount() > 0) {
            std::u16string text = LookupTextF("%s", "GAME_ROUTESEARCH_INFO_CONFIRM");
            // The name is put in by replacement rather than by formatting, so percent signs inside
            // it stay as they are. Only the first placeholder is filled, and a text without one is
            // shown unchanged.
            const size_t at = text.find(u"%s");
            if (at != std::u16string::npos) text.replace(at, 2, entries[static_cast<size_t>(listIndex)].name);
            // Nothing starts here: the answer arrives later as a WM_COMMAND, and OnMessage
            // compares it with the id passed last.
            ShowMsgBox(nullptr, text.c_str(), false, kMsgBoxOkCancel, 0, 0, 0, this, id);
        } else {
            LogMapText("GAME_ROUTESEARCH_ERROR3");
        }
        return 1;
    }
    return CMapObjIcon::OnMouse(message, x, y, wParam, lParam);
}

int32_t CMapInfoIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        // An answer that does not carry this icon's id starts no route, but it is still consumed.
        if (wParam != static_cast<uint64_t>(id)) return 1;
        const auto& entries = MapInfoList::Instance().Entries();
        // Time passes between question and answer: by then the minimap may be closed, the row
        // emptied or the list shortened.
        if (!IsMiniMapOpen() || entry == nullptr || listIndex < 0 ||
            listIndex >= static_cast<int32_t>(entries.size())) {
            return 1;
        }
        // The old route goes before the player is checked, so it is cleared even when the player
        // cannot move at the moment.
        CWorldNodeManager::Instance().ClearRoute();
        CMyPlayerChara* me = MapInfoMe();
        if (me == nullptr || !CanMyPlayerMove(me)) return 1;
        // The running search is stopped before RouteToMark asks for the new one.
        me->StopRouteSearch(true);
        CWorldNodeManager::Instance().PlayOwnCharaMarkerEffect(2);
        CMiniMap::Instance().RouteToMark(entries[static_cast<size_t>(listIndex)].id);
        return 1;
    }
    return CMapObjIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the window ----

CMapInformationWnd& CMapInformationWnd::Instance() {
    static CMapInformationWnd window;
    return window;
}

int32_t CMapInformationWnd::OnCreate() {
    const uint32_t style = vanta::kStyleVisible | vanta::kStyleTabStop;
    const LayoutBox btn = MapInfoPart(u"BTN", LayoutBox{150, 30, 16, 16});
    // addx is the distance between the left edges of the two buttons: by default the next button
    // starts at 150 + 60 = 210.
    const int32_t addx = MapInfoInt(u"BTN/CODE[@KEY='addx']", 60);
    prevButton.Create(style, Rect{btn.px, btn.py, btn.px + btn.cx, btn.py + btn.cy}, this, kMapInfoPrevId);
    prevButton.SetImages(937, 940, 938);
    prevButton.SetFocusAndDisabledImages(939, 941);
    nextButton.Create(style, Rect{btn.px + addx, btn.py, btn.px + addx + btn.cx, btn.py + btn.cy}, this, kMapInfoNextId);
    nextButton.SetImages(942, 945, 943);
    nextButton.SetFocusAndDisabledImages(944, 946);
    const LayoutBox icon = MapInfoPart(u"ICON", LayoutBox{12, 56, 32, 32});
    const int32_t addy = MapInfoInt(u"ICON/CODE[@KEY='addy']", kMapInfoRowStep);
    for (int32_t r = 0; r < kMapInfoRows; ++r) {
        CMapInfoIcon& i = icons[static_cast<size_t>(r)];
        // By default the first rows start at 56, 96 and 136. addy spaces the icons only; the text
        // rows step by kMapInfoRowStep.
        const int32_t top = icon.py + r * addy;
        i.Create(vanta::kStyleVisible, Rect{icon.px, top, icon.px + icon.cx, top + icon.cy}, this,
                 kMapInfoIconFirstId + r);
        i.SetSkin(2493);
    }
    const LayoutBox nameBox = MapInfoPart(u"NAME", LayoutBox{12, 22, 200, 14});
    // The box is moved 4 to the left, and the side margin of 4 given to cut texts brings the text
    // back to the layout's x.
    const Rect title{nameBox.px - 4, nameBox.py - 4, nameBox.px - 4 + nameBox.cx, nameBox.py - 4 + nameBox.cy};
    MapInfoStatic(mapName, this, title, 2, MapInfoCut(MiniMapState::Instance().mapName), true);
    if (vanta::CToolTip* tips = MapInfoTips()) tips->AddTool(this, nullptr, &title, kMapInfoTitleTip);
    MapInfoStatic(pageText, this, MapInfoPartRect(u"PAGE", LayoutBox{168, 378, 20, 14}), 2, u"1", false);
    MapInfoStatic(slashText, this, MapInfoPartRect(u"SLASH", LayoutBox{190, 378, 10, 14}), 2, u"/", false);
    MapInfoStatic(pageCountText, this, MapInfoPartRect(u"MAXPAGE", LayoutBox{200, 378, 26, 14}), 2, u"", false);
    for (int32_t r = 0; r < kMapInfoRows; ++r) {
        // The places given here are provisional, as the shifts may still be those of an earlier
        // opening; ShowPage sets them anew and moves the texts.
        MapInfoStatic(nameTexts[static_cast<size_t>(r)], this, RowNameRect(r), 0, u"", true);
        MapInfoStatic(detailTexts[static_cast<size_t>(r)], this, RowDetailRect(r), 0, u"", true);
        detailTexts[static_cast<size_t>(r)].textColour = 0xFFC0C0C0;
    }
    // The count is taken once per opening. ShowPage reads the list again at each turn but does not
    // count the pages again.
    pages_ = MapInfoPageCount(static_cast<int32_t>(MapInfoList::Instance().Entries().size()));
    page_ = 1;
    // With a single page both directions lead back to it, so the buttons are turned off.
    if (pages_ == 1) {
        prevButton.EnableWindow(0);
        nextButton.EnableWindow(0);
    }
    pageCountText.SetText(PageNumber(pages_).c_str());
    // Comes after all the controls are created, since it fills, moves or hides them.
    ShowPage();
    return CCtrlDialog::OnCreate();
}

// Works in two passes over the rows. The first takes icons, texts and shifts from the list; the
// second places the text controls, because RowNameRect and RowDetailRect read the shifts the first
// one wrote. Rows past the end of the list are emptied first, so nothing of the previous page
// remains.
void CMapInformationWnd::ShowPage() {
    const auto& entries = MapInfoList::Instance().Entries();
    const int32_t total = static_cast<int32_t>(entries.size());
    rowsShown_ = MapInfoRowsOnPage(total, page_);
    const int32_t first = (page_ - 1) * kMapInfoRows;
    for (int32_t r = 0; r < kMapInfoRows; ++r) {
        const auto row = static_cast<size_t>(r);
        CMapInfoIcon& icon = icons[row];
        names_[row].clear();
        details_[row].clear();
        rowOffset_[row] = 0;
        if (r >= rowsShown_) {
            // With -1 neither the selection nor the route question does anything for this row.
            icon.listIndex = -1;
            icon.SetEntry(nullptr);
            icon.ShowWindow(0);
            continue;
        }
        const MapInfoListEntry& e = entries[static_cast<size_t>(first + r)];
        icon.listIndex = first + r;
        icon.SetEntry(CMapObjIconContainer::Instance().Find(e.id));
        icon.ShowWindow(1);
        // A lone name moves down by 7 and a lone detail up by 7, so either ends near the middle of
        // the row. With the default tops 54 and 70 in the first row they come to 61 and 63.
        switch (e.layout) {
            case 0:
                names_[row] = e.name;
                details_[row] = e.detail;
                break;
            case 1:
                names_[row] = e.name;
                rowOffset_[row] = kMapInfoShift;
                break;
            case 2:
                details_[row] = e.detail;
                rowOffset_[row] = -kMapInfoShift;
                break;
            default: break;
        }
    }
    mapName.SetText(MapInfoCut(MiniMapState::Instance().mapName).c_str());
    pageText.SetText(PageNumber(page_).c_str());
    for (int32_t r = 0; r < kMapInfoRows; ++r) {
        const auto row = static_cast<size_t>(r);
        const Rect name = RowNameRect(r), detail = RowDetailRect(r);
        nameTexts[row].SetText(names_[row].c_str());
        nameTexts[row].SetWindowPos(0, name.left, name.top, name.Width(), name.Height(), vanta::kPlaceOnly);
        detailTexts[row].SetText(details_[row].c_str());
        detailTexts[row].SetWindowPos(0, detail.left, detail.top, detail.Width(), detail.Height(), vanta::kPlaceOnly);
        // The tip regions are taken from the shifted rows, so they are set once the texts and
        // shifts are final.
        SetRowToolTips(r);
    }
    // The window's own region last, so that the rows' regions come first.
    if (vanta::CToolTip* tips = MapInfoTips()) {
        const Rect whole{0, 0, Width(), Height()};
        tips->AddTool(this, nullptr, &whole, kMapInfoCommand);
    }
}

// Relative to the window, shift included. By default a lone name in row 2 has its top at 58 - 4 +
// 40 * 2 + 7 = 141.
Rect CMapInformationWnd::RowNameRect(int32_t row) const {
    const LayoutBox name = MapInfoPart(u"OBJ_NAME", LayoutBox{52, 58, 170, 14});
    const int32_t top = name.py - 4 + kMapInfoRowStep * row + rowOffset_[static_cast<size_t>(row)];
    return Rect{name.px - 4, top, name.px - 4 + name.cx, top + name.cy};
}

Rect CMapInformationWnd::RowDetailRect(int32_t row) const {
    const LayoutBox detail = MapInfoPart(u"OBJ_DETAIL", LayoutBox{52, 74, 170, 14});
    const int32_t top = detail.py - 4 + kMapInfoRowStep * row + rowOffset_[static_cast<size_t>(row)];
    // The detail box is 14 wider than the layout says: by default it runs from 48 to 48 + 170 + 14
    // = 232.
    return Rect{detail.px - 4, top, detail.px - 4 + detail.cx + 14, top + detail.cy};
}

// Names use the row number as key and details the row number plus kMapInfoRows, the split
// GetToolTip undoes. A row without a text has its tool removed, or the region of the previous page
// would stay.
void CMapInformationWnd::SetRowToolTips(int32_t row) {
    vanta::CToolTip* tips = MapInfoTips();
    if (tips == nullptr) return;
    const auto r = static_cast<size_t>(row);
    if (row < rowsShown_ && !names_[r].empty()) {
        const Rect box = RowNameRect(row);
        tips->AddTool(this, nullptr, &box, row);
    } else {
        tips->DelTool(this, row);
    }
    if (row < rowsShown_ && !details_[r].empty()) {
        const Rect box = RowDetailRect(row);
        tips->AddTool(this, nullptr, &box, row + kMapInfoRows);
    } else {
        tips->DelTool(this, row + kMapInfoRows);
    }
}

int32_t CMapInformationWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr) return CCtrlDialog::GetToolTip(key, request, extra);
    if (key == kMapInfoTitleTip) {
        tip_ = MiniMapState::Instance().mapName;
    } else if (key >= 0 && key < 2 * kMapInfoRows) {
        // The remainder gives the row for both halves of the key range: with 8 rows, key 11 would
        // be the detail of row 3.
        const auto row = static_cast<size_t>(key % kMapInfoRows);
        tip_ = key < kMapInfoRows ? names_[row] : details_[row];
    } else if (key == kMapInfoCommand) {
        tip_ = u"マップインフォメーションウィンドウ";
    } else {
        tip_.clear();
    }
    // The text as a 64-character buffer holds it.
    if (tip_.size() > kMapInfoTipChars) tip_.resize(kMapInfoTipChars);
    // An empty text, from an unknown key or a blank row, leaves the answer to the base class.
    if (tip_.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    // tip_ is a member so that the pointer handed over stays valid after the return; the next
    // request overwrites it.
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

// Only the entries are let go. Each icon keeps its listIndex, by which ReloadIcons finds the entry
// again without turning the page.
void CMapInformationWnd::ReleaseIcons() {
    for (CMapInfoIcon& icon : icons) icon.SetEntry(nullptr);
}

void CMapInformationWnd::ReloadIcons() {
    const auto& entries = MapInfoList::Instance().Entries();
    for (CMapInfoIcon& icon : icons) {
        // Hidden rows have -1 and fail this test, so they stay without an entry, as do indexes
        // past the end of a list that has become shorter.
        const bool shown = icon.listIndex >= 0 && icon.listIndex < static_cast<int32_t>(entries.size());
        icon.SetEntry(shown ? CMapObjIconContainer::Instance().Find(entries[static_cast<size_t>(icon.listIndex)].id)
                            : nullptr);
    }
}

int32_t CMapInformationWnd::OnCommand(int32_t id) {
    if (id == kMapInfoPrevId || id == kMapInfoNextId) {
        page_ = MapInfoTurnPage(page_, pages_, id == kMapInfoNextId);
        ShowPage();
        return 1;
    }
    return 0;
}

void CMapInformationWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    const LayoutBox line = MapInfoPart(u"LINE", LayoutBox{8, 50, 220, 2});
    vanta::ImageRecord separator{};
    if (vanta::GetImage(kMapInfoSeparator, &separator)) {
        // The line's height is the layout's cy plus the picture's own height, so the default 2 is
        // added to the picture rather than replacing it.
        vanta::DrawImageStretched(separator, abs.left + line.px, abs.top + line.py, abs.left + line.px + line.cx,
                                  abs.top + line.py + line.cy + separator.height, 1.0f, 0xFFFFFFFF);
    }
}

void CMapInformationWnd::OnClose() {
    // The tools are registered for this window object, a static that lives on after closing, so
    // they are removed explicitly.
    if (vanta::CToolTip* tips = MapInfoTips()) tips->DelAllTools(this);
    // The place is read before the base class closes the window, while its rectangle is still the
    // one the player left.
    const Rect abs = GetAbsRect();
    MapInfoRemembered().Remember(abs.left, abs.top);
    CCtrlDialog::OnClose();
}

void OpenMapInfoWnd() {
    const auto& entries = MapInfoList::Instance().Entries();
    CMapInformationWnd& window = CMapInformationWnd::Instance();
    // An empty list also closes a window still open from an earlier list, so no old rows stay on
    // the screen.
    if (entries.empty()) {
        CloseMapInfoWnd();
        LogMapText("GAME_MAPNAVI_MAPINFOWND_ERR");
        return;
    }
    if (entries.front().id == 0) {
        LogMapText("GAME_MAPNAVI_MAPINFOWND_ERR");
        return;
    }
    if (window.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = MapInfoPart(u"BASE", LayoutBox{600, 300, 240, 400});
    WindowPlacement& place = MapInfoRemembered();
    const int32_t margin = MapInfoInt(u"BASE/CODE[@KEY='winrightfromscrright']", 10);
    // The default place is measured from the right edge and ignores the layout's px: on a desktop
    // 1024 wide the defaults give 1024 - 10 - 240 = 774.
    const Rect at = place.OpenRect(desktop->Width() - margin - base.cx, base.py, base.cx, base.cy);
    const std::u16string title = LookupTextF("%s", "GAME_MAPNAVI_MAPINFOWND_TITLE");
    // The placement follows the window only if creation succeeded.
    if (window.Create(title.c_str(), 0x12C00000, at, desktop, kMapInfoCommand)) place.Track(&window);
}

void CloseMapInfoWnd() {
    CMapInformationWnd& window = CMapInformationWnd::Instance();
    if (window.IsCreated()) window.Destroy();
}

bool IsMapInfoWndOpen() { return CMapInformationWnd::Instance().IsCreated(); }

void ToggleMapInfoWnd() {
    // Both row actions work on the minimap, so without it the window is neither opened nor closed
    // here.
    if (!IsMiniMapOpen()) return;
    if (IsMapInfoWndOpen()) {
        CloseMapInfoWnd();
    } else {
        OpenMapInfoWnd();
    }
    CMiniMap& map = CMiniMap::Instance();
    // Asked again after the toggle because opening can be refused. Only a window that is really
    // open changes the minimap, and only from style 0 while it is not the small map.
    if (IsMapInfoWndOpen() && MiniMapState::Instance().style == 0 && !map.IsSmallMap()) map.SetLargeStyle(1);
}

void ResetMapInfoWndPosition() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = MapInfoPart(u"BASE", LayoutBox{600, 300, 240, 400});
    const int32_t left = desktop->Width() - base.cx - MapInfoInt(u"BASE/CODE[@KEY='winrightfromscrright']", 10);
    CMapInformationWnd& window = CMapInformationWnd::Instance();
    if (window.IsCreated()) {
        // With kMoveOnly the zeros are not a new size; the window keeps its own.
        window.SetWindowPos(0, left, base.py, 0, 0, vanta::kMoveOnly);
        return;
    }
    // A closed window cannot be moved, so the default place is kept for its next opening.
    MapInfoRemembered().Keep(left, base.py);
}

// Writes the state at the moment of the call, so it has to run before the windows are closed;
// afterwards it would store 0.
void SaveMapInfoWndVisibility() { WriteSettingInt(kMapInfoSection, "visible", IsMapInfoWndOpen() ? 1 : 0); }

void RegisterMapInfoWindow() {
    GameWindowEntry entry;
    entry.name = "MapInfoWin";
    entry.close = CloseMapInfoWnd;
    entry.isOpen = IsMapInfoWndOpen;
    entry.closeOrder = 209;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleMapInfoWnd", ToggleMapInfoWnd);
    RegisterWindowAction("ResetMapInfoWndPosition", ResetMapInfoWndPosition);
    RegisterWindowAction("SaveMapInfoWndVisibility", SaveMapInfoWndVisibility);
    // The first hook releases the icons' entries and the second fetches them again. Both skip a
    // closed window, whose icons get their entries from ShowPage when it next opens.
    SetDeviceResourceHooks(DeviceResourceOwner::kMapInformationWnd,
                           DeviceResourceHooks{[] {
                                                   if (IsMapInfoWndOpen()) CMapInformationWnd::Instance().ReleaseIcons();
                                               },
                                               [] {
                                                   if (IsMapInfoWndOpen()) CMapInformationWnd::Instance().ReloadIcons();
                                               }});
}

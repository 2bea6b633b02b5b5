/*
 * Runs the on-screen shortcut menu: a toggle button, a bar that slides open to one side of it, row
 * buttons on the bar, and popups listing a row's entries. A row click goes from OnCommand to
 * OpenRowPopup; a chosen entry closes the popup chain and returns to the window as
 * kDialogResultMessage, which OnMessage hands to RunAction. At most one top popup is held, and
 * each popup owns its child. The Update methods advance the slide, the popup animation and the
 * blink, and the Draw methods show the result. The closed state and the side are kept in the
 * client options.
 */
#include "ui/framework/shortcut_menu_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/web_links.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/monster_npc_tables.h"
#include "field/map_services.h"
#include "game/golem_shop_state.h"
#include "game/member_lists.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/game_entry_state.h"
#include "session/game_send.h"
#include "ui/framework/help_page.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr const char* kShortcutMenuWndSection = "ShortcutMenuWin";
// Indexes into the client's option values: nonzero at the first means the bar is closed, nonzero
// at the second puts the bar to the right of the toggle.
constexpr int32_t kMenuClosedOption = 31;
constexpr int32_t kMenuSideOption = 32;
constexpr int32_t kMarkSprite = ShortcutMenuData::kMarkSprite;
constexpr int32_t kArrowSprite = 125;
// Actions 0 to 47 map to sprites 3262 to 3309 and sub-menus 0 to 2 to 3310 to 3312. A sub-menu
// with a higher index has no icon.
constexpr int32_t kFirstActionIcon = 3262, kFirstSubMenuIcon = 3310, kLastIcon = 3312;
constexpr uint32_t kHoverFill = 0xE0CBC9CA;
constexpr int32_t kEntryColour = 82;
constexpr float kKeepOpenSeconds = 0.5f;
// The most one frame adds to a popup's away time: on a slow machine a single
// long frame would otherwise close a sub-menu whose row the pointer rests on
// (its parent resets the timer only once a frame), so the pointer must be
// seen away for several frames too.
constexpr float kKeepOpenFrameCap = 0.1f;

// The window's place, read from "ShortcutMenuWin" on the first opening and
// kept for the next game entry within the process.
WindowPlacement& ShortcutMenuPlacement() {
    static WindowPlacement placement(kShortcutMenuWndSection);
    return placement;
}

int32_t& MenuOption(int32_t index) { return GetClientSettings().block.OptionValues[index]; }

std::unique_ptr<CShortcutPopupMenu>& GlobalPopup() {
    static std::unique_ptr<CShortcutPopupMenu> popup;
    return popup;
}

// Without a desktop this is an empty rectangle at the default position, so the placement code can
// use the result without a null test.
vanta::Rect DesktopRect() {
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop ? desktop->GetAbsRect() : vanta::Rect{};
}

// Scales the alpha byte and leaves the colour bits: 0xFFFFFFFF at 0.5 becomes 0x7FFFFFFF. The
// clamp keeps the alpha within one byte.
uint32_t WithOpacity(uint32_t argb, float opacity) {
    const auto a = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * static_cast<float>(argb >> 24));
    return (a << 24) | (argb & 0x00FFFFFF);
}

void DrawSprite(int32_t sprite, const vanta::Rect& r, float opacity) {
    vanta::ImageRecord image;
    if (vanta::GetImage(sprite, &image)) {
        vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, WithOpacity(0xFFFFFFFF, opacity));
    }
}

// Runs a window family's toggle, or its close routine when it is open.
void CloseOr(const char* family, const std::function<void()>& otherwise) {
    if (IsGameWindowOpen(family)) {
        CloseGameWindow(family);
    } else {
        otherwise();
    }
}

}  // namespace

// ---- dragging ----

bool MenuDragState::Track(uint32_t message, int32_t x, int32_t y) {
    if (message == platform::WM_LBUTTONDOWN) {
        state = 1;
        press = vanta::Point{x, y};
    } else if (message == platform::WM_LBUTTONUP) {
        state = 0;
    } else if (message == platform::WM_MOUSEMOVE && state == 1 &&
               (std::abs(x - press.x) > 3 || std::abs(y - press.y) >= 4)) {
        state = 2;
        return true;
    }
    return false;
}

namespace {

// Starts moving the menu window with the mouse from a point of a child control.
void StartMenuMove(vanta::CCtrlBase* child, int32_t x, int32_t y) {
    CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
    // The offsets are the negated pointer position inside the menu window, so the window keeps its
    // place under the pointer. With the child at 200, the window at 100 and x at 10, offsetX is
    // -110.
    const vanta::Rect c = child->GetAbsRect(), w = wnd.GetAbsRect();
    vanta::DragData drag;
    drag.offsetX = -(c.left - w.left + x);
    drag.offsetY = -(c.top - w.top + y);
    vanta::SetCtrlCapture(&wnd, &drag, vanta::kCaptureMove);
}

}  // namespace

int32_t CShortcutMenuBtn::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    drag.Track(message, x, y);
    return vanta::CButton::OnMouse(message, x, y, wParam, lParam);
}

void CShortcutMenuBtn::OnMouseMove(uint32_t keys, int32_t x, int32_t y) {
    if (drag.Track(platform::WM_MOUSEMOVE, x, y)) StartMenuMove(this, x, y);
    vanta::CButton::OnMouseMove(keys, x, y);
}

void CShortcutMenuBtn::Draw() {
    vanta::CButton::Draw();
    const ShortcutMenuData& data = ShortcutMenuData::Instance();
    // The row buttons that normally carry the marks are hidden while the bar is closed, so the
    // toggle shows one mark on behalf of all the rows.
    if (!CShortcutMenuWnd::Instance().BarClosed() || data.rowMask == 0) return;
    const vanta::Rect a = GetAbsRect();
    DrawSprite(kMarkSprite, vanta::Rect{a.left, a.top, a.left + 24, a.top + 24}, data.blinkOpacity);
}

int32_t CDragPicBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    drag.Track(message, x, y);
    return 1;
}

void CDragPicBox::OnMouseMove(uint32_t, int32_t x, int32_t y) {
    if (drag.Track(platform::WM_MOUSEMOVE, x, y)) StartMenuMove(this, x, y);
}

// Each row has a pair of sprites, plain then highlighted: row 0 uses 3241 and 3242, row 1 uses
// 3243 and 3244. OpenRowPopup puts the second one in every state while the row's popup is open,
// and this undoes it.
void CShortcutMenuListBtn::SetNormalLook() {
    SetImages(3241 + 2 * row, 3241 + 2 * row, 3242 + 2 * row);
    SetFocusAndDisabledImages(3241 + 2 * row, -1);
    selected = 0;
}

void CShortcutMenuListBtn::Draw() {
    vanta::CButton::Draw();
    const ShortcutMenuData& data = ShortcutMenuData::Instance();
    // No mark while the row's own popup is open, since the entries there show their marks
    // themselves. The row mask has 32 bits, so the row test must come before the shift.
    if (selected || CShortcutMenuWnd::Instance().BarClosed() || row >= 32 || !(data.rowMask >> row & 1)) return;
    const vanta::Rect a = GetAbsRect();
    DrawSprite(kMarkSprite, vanta::Rect{a.left - 10, a.top - 10, a.left + 14, a.top + 14}, data.blinkOpacity);
}

// ---- the popup ----

bool CShortcutPopupMenu::Open(int32_t x, int32_t y, std::vector<ShortcutPopupEntry> list, vanta::CCtrlBase* own,
                              int32_t grow, int32_t lvl, int32_t id, vanta::CCtrlBase* button) {
    if (list.empty()) return false;
    CdxTexFont* font = vanta::GetUIState().fonts[3];
    int32_t widest = 0;
    for (const ShortcutPopupEntry& e : list) {
        if (font) widest = std::max(widest, font->GetTextExtent(e.text.c_str()).cx);
    }
    const auto n = static_cast<int32_t>(list.size());
    // The frame reaches 8 pixels beyond the rows on each side, so x and y give the corner of the
    // first row and not of the window.
    vanta::Rect r{x - 8, y - 8, x + widest + 8 + (lvl == 0 ? 40 : 0), y + kRowHeight * n + 8};
    const vanta::Rect d = DesktopRect();
    // Right and bottom are pulled in first, left and top last, so a popup larger than the desktop
    // still shows its first rows.
    r.Offset(std::min(0, d.right - r.right), std::min(0, d.bottom - r.bottom));
    r.Offset(std::max(0, d.left - r.left), std::max(0, d.top - r.top));
    entries = std::move(list);
    owner = own;
    level = lvl;
    popupId = id;
    listButton = button;
    if (!Create(u"", vanta::kStyleVisible, r, vanta::CCtrlBase::GetDesktop(), id)) return false;
    // One record per entry even where no icon is loaded; Draw tests the texture. Only the top
    // level shows icons, and ids outside the icon range are skipped.
    icons.assign(entries.size(), vanta::ImageRecord{});
    for (size_t i = 0; i < entries.size() && level == 0; ++i) {
        const int32_t sprite = entries[i].isSub ? kFirstSubMenuIcon + entries[i].id : kFirstActionIcon + entries[i].id;
        if (sprite >= kFirstActionIcon && sprite <= kLastIcon) vanta::GetImage(sprite, &icons[i]);
    }
    vanta::GetImage(kArrowSprite, &arrow);
    hovered = -1;
    keepOpen = true;
    direction = grow;
    // The final place must be saved before the window is squashed to zero height, because Animate
    // grows it back from fullRect.
    fullRect = rect;
    if (direction == 0 || direction == 1) {
        phase = 1;
        animTime = 0;
        frameOpacity = 0;
        textOpacity = 0;
        const int32_t edge = direction == 0 ? rect.bottom : rect.top;
        SetWindowPos(0, rect.left, edge, rect.Width(), 0, vanta::kPlaceOnly);
    }
    return true;
}

// Phase 1 grows the frame, phase 2 fades the text in, and phase 0 is at rest. The end of the
// growth sets the exact final rectangle rather than trusting the rounded height of the last step.
void CShortcutPopupMenu::Animate(float seconds) {
    if (phase == 1) {
        animTime += seconds;
        if (animTime >= kGrowSeconds) {
            SetWindowPos(0, fullRect.left, fullRect.top, fullRect.Width(), fullRect.Height(), vanta::kPlaceOnly);
            frameOpacity = 1.0f;
            phase = 2;
            animTime = 0;
            return;
        }
        const float k = std::pow(0.01f, 1.0f / kGrowSeconds);
        // Fast start, slow end: the share is 1 - 0.01^(t / kGrowSeconds) + 0.01. It is 0.01 at the
        // start, 0.91 at half time and 1 at the end, where the added 0.01 makes up for what the
        // power leaves.
        const float f = std::min(1.0f, 1.0f - std::pow(k, animTime) + 0.01f);
        const auto h = static_cast<int32_t>(static_cast<float>(fullRect.Height()) * f);
        // Growing upwards needs a new top in each step so that the bottom edge stays still.
        const int32_t top = direction == 0 ? fullRect.bottom - h : fullRect.top;
        SetWindowPos(0, fullRect.left, top, fullRect.Width(), h, vanta::kPlaceOnly);
        frameOpacity = f;
    } else if (phase == 2) {
        animTime += seconds;
        textOpacity = std::min(1.0f, animTime / kFadeSeconds);
        if (animTime >= kFadeSeconds) phase = 0;
    }
}

// Asks down the chain, so a popup stays while the pointer is in a sub-menu below it, although its
// own away time has run out.
bool CShortcutPopupMenu::IsKeptOpen() const { return keepOpen || (child && child->IsKeptOpen()); }

void CShortcutPopupMenu::CloseChild() {
    if (!child) return;
    child->Destroy();
    child.reset();
    childRow = -1;
}

// Replaces the open sub-menu. If the index has no sub-menu or the new popup fails to open, no
// child remains, and Update tries again while the pointer rests on the row.
void CShortcutPopupMenu::OpenSubMenu(int32_t row, int32_t subMenu) {
    CloseChild();
    const std::vector<ShortcutMenuEntry>* source = ShortcutMenuData::Instance().SubMenu(subMenu);
    if (!source) return;
    // Unlike a row's popup, a sub-menu lists its actions without the IsListed filter, so RunAction
    // must cope with an action that is not available at the moment.
    std::vector<ShortcutPopupEntry> list = CShortcutMenuWnd::ListedEntries(*source, false);
    const auto n = static_cast<int32_t>(list.size());
    const vanta::Rect d = DesktopRect();
    const int32_t rowTop = rect.top + kRowHeight * row;
    int32_t y = 20;
    // With enough room above, the list ends level with the hovered row: three entries start two
    // row heights above rowTop.
    if (rowTop - kRowHeight * n > 20) {
        y = rowTop - kRowHeight * n + kRowHeight;
    } else if (rowTop + kRowHeight * n > d.bottom) {
        y = rowTop;
    }
    auto next = std::make_unique<CShortcutPopupMenu>();
    next->parentPopup = this;
    // Owner, id and list button are passed down unchanged, so a choice at any depth reports to the
    // same window with the same tag.
    if (!next->Open(rect.right, y, std::move(list), owner, -1, level + 1, popupId, listButton)) return;
    // Open has already pushed the popup back inside the desktop, so touching the right edge means
    // it may cover its parent. It then moves to the parent's left if it fits there; otherwise it
    // stays.
    if (next->rect.right >= d.right) {
        const int32_t width = next->Width();
        if (rect.left - width >= d.left) next->SetWindowPos(0, rect.left - width, next->rect.top, 0, 0, vanta::kMoveOnly);
    }
    child = std::move(next);
    childRow = row;
}

// Takes a y relative to the popup. The 8-pixel borders at top and bottom belong to no row and give
// -1.
int32_t CShortcutPopupMenu::RowAt(int32_t localY) const {
    if (localY < 8 || localY >= Height() - 8) return -1;
    const int32_t row = (localY - 8) / kRowHeight;
    return row < static_cast<int32_t>(entries.size()) ? row : -1;
}

int32_t CShortcutPopupMenu::Update() {
    Animate(GetFrameDeltaTime());
    // No row reacts to the pointer while the frame grows, since the rows are not drawn yet.
    if (phase == 1) return CCtrlDialog::Update();
    const vanta::Point mouse = vanta::GetCursorClientPos();
    const vanta::Rect a = GetAbsRect();
    if (a.Contains(mouse)) {
        hoverTime = 0;
        keepOpen = true;
        hovered = RowAt(mouse.y - a.top);
        if (hovered >= 0 && entries[static_cast<size_t>(hovered)].isSub) {
            // The pointer rests on the parent, so the child would count it as away and close. The
            // reset keeps the child open as long as its row is hovered; over another row the
            // child's time runs on.
            if (child) child->ResetHoverTimer();
            if (!child || childRow != hovered) OpenSubMenu(hovered, entries[static_cast<size_t>(hovered)].id);
        }
    } else {
        // With the cap at 0.1 and the limit at 0.5 seconds, the pointer must be away for at least
        // five frames, even if one of them took a full second.
        hoverTime += std::min(GetFrameDeltaTime(), kKeepOpenFrameCap);
        if (hoverTime > kKeepOpenSeconds) keepOpen = false;
        hovered = -1;
    }
    // Each popup closes its child here, never itself, so its own object is not destroyed in the
    // middle of its Update.
    if (child && !child->IsKeptOpen()) CloseChild();
    return CCtrlDialog::Update();
}

void CShortcutPopupMenu::Draw() {
    // The base class draws with frameColour, so the faded value is lent to it and then put back.
    // Without the restore the opacity would be multiplied in again on the next frame.
    const uint32_t colour = frameColour;
    frameColour = WithOpacity(colour, frameOpacity);
    CCtrlDialog::Draw();
    frameColour = colour;
    if (phase == 1) return;
    const vanta::Rect a = GetAbsRect();
    if (hovered >= 0) {
        vanta::FillRect(vanta::Rect{a.left + 4, a.top + 8 + kRowHeight * hovered, a.right - 4,
                                    a.top + 38 + kRowHeight * hovered},
                        1.0f, kHoverFill);
    }
    const ShortcutMenuData& data = ShortcutMenuData::Instance();
    CdxTexFont* font = vanta::GetUIState().fonts[3];
    for (size_t i = 0; i < entries.size(); ++i) {
        const ShortcutPopupEntry& e = entries[i];
        const int32_t top = a.top + 8 + kRowHeight * static_cast<int32_t>(i);
        if (i < icons.size() && icons[i].texture) {
            vanta::DrawImageStretched(icons[i], a.left + 8, top, a.left + 38, top + 30, 1.0f,
                                      WithOpacity(0xFFFFFFFF, textOpacity));
        }
        // A sub-menu row loses its mark while its list is showing, because the marked action is
        // then visible itself. With the pointer inside the child no row is hovered here, so
        // childRow tells which row is open.
        const bool subShown = e.isSub && (hovered == static_cast<int32_t>(i) || (hovered < 0 && childRow == static_cast<int32_t>(i)));
        if (data.IsEntryMarked({e.isSub, e.id}) && !subShown) {
            DrawSprite(kMarkSprite, vanta::Rect{a.left - 2, top - 5, a.left + 22, top + 19}, data.blinkOpacity);
        }
        if (font) {
            const int32_t x = a.left + 8 + (level == 0 ? 30 : 0);
            const int32_t h = font->GetTextExtent(e.text.c_str()).cy;
            font->DrawText(static_cast<float>(x), static_cast<float>(top + (kRowHeight - h) / 2), 1.0f,
                           WithOpacity(GetTextColor(e.colour), textOpacity), e.text.c_str(), 0);
        }
        if (e.isSub && arrow.texture) {
            vanta::DrawImageStretched(arrow, a.right - 18, top + 10, a.right - 8, top + 20, 1.0f, 0xFFFFFFFF);
        }
    }
}

int32_t CShortcutPopupMenu::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_RBUTTONDOWN) {
        Cancel();
        return 1;
    }
    // The press is consumed even on the 4-pixel side borders or on no row. A click on a sub-menu
    // row does nothing, as hovering already opens it.
    if (message != platform::WM_LBUTTONDOWN || x < 4 || x >= Width() - 4) return 1;
    const int32_t row = RowAt(y);
    if (row < 0) return 1;
    const ShortcutPopupEntry& e = entries[static_cast<size_t>(row)];
    if (!e.isSub && e.id < ShortcutMenuData::kActionCount) Activate(e.id);
    return 1;
}

void CShortcutPopupMenu::Activate(int32_t id) {
    if (phase == 1) return;  // still opening
    // Owner and tag are copied first because closing the top popup also destroys its children,
    // this object possibly among them. After the close no member may be touched, here or in
    // OnMouse, which just returns. The owner is told last, so the action it runs may open another
    // popup.
    vanta::CCtrlBase* target = owner;
    const int32_t tag = popupId;
    CloseShortcutPopupMenu();  // this popup is gone from here on
    if (target) {
        int64_t result = 0;
        target->OnMessage(kDialogResultMessage, static_cast<uint64_t>(static_cast<uint32_t>(id)), tag, &result);
    }
}

void CShortcutPopupMenu::OnClose() {
    // The child goes before its parent. Only the top popup resets the row buttons and popupRow;
    // closing a sub-menu must leave the row highlighted.
    CloseChild();
    if (level == 0 && CShortcutMenuWnd::Instance().IsCreated()) {
        CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
        for (auto& b : wnd.listButtons) b->SetNormalLook();
        wnd.popupRow = -1;
    }
    CCtrlDialog::OnClose();
}

int32_t ShowShortcutPopupMenu(int32_t x, int32_t y, std::vector<ShortcutPopupEntry> entries, vanta::CCtrlBase* owner,
                              int32_t direction, int32_t id, vanta::CCtrlBase* listButton) {
    // Returns 0 while a shortcut popup is open, so a caller that wants to replace it has to close
    // it first. The new popup becomes the global one only after Open succeeds; on failure it is
    // freed here.
    if (GlobalPopup()) return 0;
    ClosePopupMenus();
    auto popup = std::make_unique<CShortcutPopupMenu>();
    if (!popup->Open(x, y, std::move(entries), owner, direction, 0, id, listButton)) return 0;
    GlobalPopup() = std::move(popup);
    return 1;
}

void CloseShortcutPopupMenu() {
    // The global pointer is emptied before Destroy, so a nested call made during the close finds
    // nothing and returns, and IsShortcutPopupMenuOpen already answers false.
    std::unique_ptr<CShortcutPopupMenu> popup = std::move(GlobalPopup());
    if (popup) popup->Destroy();
}

void CancelShortcutPopupMenu() {
    if (GlobalPopup()) GlobalPopup()->Cancel();
}

bool IsShortcutPopupMenuOpen() { return GlobalPopup() != nullptr; }

// Checks the control and each of its parents against each popup of the chain, so controls inside a
// sub-menu count too. A null control gives false.
bool IsShortcutPopupMenuOrChild(const vanta::CCtrlBase* ctrl) {
    for (const CShortcutPopupMenu* p = GlobalPopup().get(); p; p = p->child.get()) {
        for (const vanta::CCtrlBase* c = ctrl; c; c = c->parent) {
            if (c == p) return true;
        }
    }
    return false;
}

bool IsShortcutPopupMenuButton(const vanta::CCtrlBase* ctrl) {
    return GlobalPopup() && ctrl && GlobalPopup()->listButton == ctrl;
}

// ---- the menu window ----

CShortcutMenuWnd& CShortcutMenuWnd::Instance() {
    static CShortcutMenuWnd* wnd = new CShortcutMenuWnd;  // a game window lives for the whole process
    return *wnd;
}

bool CShortcutMenuWnd::BarClosed() const { return MenuOption(kMenuClosedOption) != 0; }

// Reports the toggle button's area and not the whole window, which also covers the space for the
// bar on both sides.
int32_t CShortcutMenuWnd::GetWindowRect(vanta::Rect* out) const {
    if (!out) return 0;
    *out = toggle_.GetAbsRect();
    return 1;
}

// Bar area in window coordinates, starting from the window's centre. Side 0 reaches left and side
// 1 right; a closed bar is one cap wide. In a window 627 wide, half is 313, so the open bar covers
// 0 to 313 on side 0 and 313 to 626 on side 1.
vanta::Rect CShortcutMenuWnd::BarRect(int32_t forSide, bool open) const {
    const int32_t half = Width() / 2, cap = CapWidth();
    if (forSide == 0) return open ? vanta::Rect{0, 48, half, 76} : vanta::Rect{half - cap, 48, half, 76};
    return open ? vanta::Rect{half, 48, 2 * half, 76} : vanta::Rect{half, 48, half + cap, 76};
}

// Makes one button and one label per table row. Both lists use the row number as index, and
// PlaceButtons and OpenRowPopup rely on that, so they must be rebuilt if the number of rows
// changes while the window is open.
void CShortcutMenuWnd::BuildRows() {
    for (auto& b : listButtons) b->Destroy();
    for (auto& l : rowLabels) l->Destroy();
    listButtons.clear();
    rowLabels.clear();
    const auto rows = static_cast<int32_t>(ShortcutMenuData::Instance().Rows().size());
    const int32_t cap = CapWidth();
    for (int32_t r = 0; r < rows; ++r) {
        auto button = std::make_unique<CShortcutMenuListBtn>();
        const int32_t x = cap + kButtonMargin + kButtonStep * r;
        button->Create(vanta::kStyleVisible, vanta::Rect{x, 8, x + 50, 58}, this, kShortcutMenuFirstRow + r);
        button->row = r;
        button->SetNormalLook();
        auto label = std::make_unique<vanta::CPicBox>();
        // The label of row 3 is twice as tall as the others; PlaceButtons also lifts it by 7
        // pixels.
        const int32_t labelHeight = r == 3 ? 30 : 15;
        label->Create(vanta::kStyleVisible, vanta::Rect{x - 6, 53, x + 57, 53 + labelHeight}, this, 16);
        label->SetImage(3255 + r);
        label->EnableWindow(0);
        listButtons.push_back(std::move(button));
        rowLabels.push_back(std::move(label));
    }
}

int32_t CShortcutMenuWnd::OnCreate() {
    dragArea.Create(vanta::kStyleVisible, vanta::Rect{}, this, 16);
    for (int32_t i = 0; i < 3; ++i) vanta::GetImage(3238 + i, &capImages_[i]);
    BuildRows();
    const int32_t half = Width() / 2;
    toggle_.Create(vanta::kStyleVisible, vanta::Rect{half - 50, 37, half + 50, 100}, this, kShortcutMenuToggle);
    toggle_.SetImages(3235, 3237, 3236);
    toggle_.SetFocusAndDisabledImages(3235, 3235);
    side = MenuOption(kMenuSideOption) ? 1 : 0;
    pendingSide = -1;
    sliding_ = false;
    // The bar needs a valid rectangle before SetBarOpen, which starts its slide from there.
    // Passing the stored closed state leaves the option as it was and puts everything in place at
    // once.
    bar = BarRect(side, !BarClosed());
    SetPassThrough(1);
    SetBarOpen(BarClosed(), false);
    return CCtrlDialog::OnCreate();
}

// The first argument is true to close. A side change still waiting for its slide is cancelled
// here.
void CShortcutMenuWnd::SetBarOpen(bool closed, bool animate) {
    // A closed bar, or one placed without a slide, can change sides at once with no visible jump.
    // It does so when the window hangs over the desktop edge on the bar's side by at least a cap
    // while the other side has room.
    if (BarClosed() || !animate) {
        const vanta::Rect d = DesktopRect(), a = GetAbsRect();
        const int32_t cap = CapWidth();
        if (side == 1 && a.left > d.left - cap && a.right >= d.right + cap) {
            side = 0;
            bar = BarRect(0, false);
        } else if (side == 0 && a.left <= d.left - cap && a.right < d.right + cap) {
            side = 1;
            bar = BarRect(1, false);
        }
    }
    MenuOption(kMenuClosedOption) = closed ? 1 : 0;
    pendingSide = -1;
    StartSlide(kSlideSeconds, animate);
}

void CShortcutMenuWnd::StartSlide(float seconds, bool animate) {
    slideDuration_ = seconds > 0 ? seconds : kSlideSeconds;
    // With a side change pending the target is the closed bar even if the option says open: the
    // bar first folds on its old side, and FinishSlide opens it on the new one.
    const bool open = !BarClosed() && pendingSide == -1;
    const vanta::Rect target = BarRect(side, open);
    // Each value starts from where it is now, so a slide interrupted halfway turns round without a
    // jump.
    left_ = Eased{static_cast<float>(bar.left), static_cast<float>(target.left), static_cast<float>(bar.left)};
    width_ = Eased{static_cast<float>(bar.Width()), static_cast<float>(target.Width()), static_cast<float>(bar.Width())};
    opacity_ = Eased{barOpacity, open ? 1.0f : 0.0f, barOpacity};
    for (auto& b : listButtons) b->SetNormalLook();
    slideTime_ = 0;
    sliding_ = animate;
    if (!animate) FinishSlide();
}

void CShortcutMenuWnd::FinishSlide() {
    // The middle of an animated side change: the bar has folded, so it takes the new side, starts
    // there closed and transparent, and slides open. pendingSide is cleared first, which makes the
    // second slide end below instead of starting a third.
    if (pendingSide != -1) {
        side = pendingSide;
        pendingSide = -1;
        if (sliding_) {
            bar = BarRect(side, false);
            barOpacity = 0;
            StartSlide(kSideSlideSeconds, true);
            return;
        }
    }
    const bool open = !BarClosed();
    bar = BarRect(side, open);
    barOpacity = open ? 1.0f : 0.0f;
    sliding_ = false;
    PlaceButtons(false);
}

void CShortcutMenuWnd::AdvanceSlide(float seconds) {
    if (!sliding_) return;
    slideTime_ += seconds;
    if (slideTime_ >= slideDuration_) {
        FinishSlide();
        return;
    }
    const float k = std::pow(0.01f, 1.0f / slideDuration_);
    // The same curve as in the popup: 0.01 at the start, 0.91 at half time, close to 1 at the end.
    // FinishSlide then sets the exact values.
    const float f = 1.0f - std::pow(k, slideTime_) + 0.01f;
    for (Eased* e : {&left_, &width_, &opacity_}) e->value = e->start + (e->target - e->start) * f;
    const auto left = static_cast<int32_t>(left_.value), width = static_cast<int32_t>(width_.value);
    bar = vanta::Rect{left, bar.top, left + width, bar.bottom};
    barOpacity = opacity_.value;
    PlaceButtons(true);
}

// Moves buttons and labels along with the bar. During a slide a button shows once the bar is wide
// enough for it; otherwise the closed state decides for all of them.
void CShortcutMenuWnd::PlaceButtons(bool showByWidth) {
    const auto rows = static_cast<int32_t>(listButtons.size());
    const int32_t cap = CapWidth();
    for (int32_t i = 0; i < rows; ++i) {
        CShortcutMenuListBtn& b = *listButtons[static_cast<size_t>(i)];
        // Side 0 counts from the bar's left end and side 1 from its right end, the outer ends that
        // move in a slide, so the buttons travel with the bar.
        const int32_t x = side == 0 ? bar.left + cap + kButtonMargin + kButtonStep * i
                                    : bar.right - cap + kButtonMargin - kButtonStep * (rows - i);
        b.SetWindowPos(0, x, b.rect.top, 0, 0, vanta::kMoveOnly);
        vanta::CPicBox& label = *rowLabels[static_cast<size_t>(i)];
        label.SetWindowPos(0, x - 6, b.rect.top + 45 - (i == 3 ? 7 : 0), 0, 0, vanta::kMoveOnly);
        // The outermost button appears first. With three rows on side 0, button 0 needs the cap
        // plus one step and button 2 the cap plus three; on side 1 it is the reverse.
        const int32_t needed = cap + kButtonStep * (side == 0 ? i + 1 : rows - i);
        const bool shown = showByWidth ? bar.Width() >= needed : !BarClosed();
        b.ShowWindow(shown ? 1 : 0);
        label.ShowWindow(shown ? 1 : 0);
    }
}

void CShortcutMenuWnd::SwitchSide(int32_t newSide) {
    // Update asks again in each frame while the window hangs over the edge, so a request during a
    // pending change must not restart the slide.
    if (newSide == side || pendingSide != -1) return;
    pendingSide = newSide;
    if (BarClosed()) {
        // A closed bar has nothing to fold: FinishSlide runs inside this call and takes the new
        // side immediately.
        StartSlide(0, false);
    } else {
        StartSlide(kSideSlideSeconds, true);
    }
}

// Keeps the toggle button, not the whole window, on the desktop, with 50 pixels free at the top.
// The bar's empty side may hang over an edge. A toggle ending at 1930 on a desktop ending at 1920
// moves the window by -10.
void CShortcutMenuWnd::KeepOnScreen() {
    const vanta::Rect d = DesktopRect(), t = toggle_.GetAbsRect();
    int32_t dx = 0, dy = 0;
    if (t.right > d.right) dx = d.right - t.right;
    if (t.left < d.left) dx = d.left - t.left;
    if (t.bottom > d.bottom) dy = d.bottom - t.bottom;
    if (t.top < d.top + 50) dy = d.top + 50 - t.top;
    if (dx != 0 || dy != 0) SetWindowPos(0, rect.left + dx, rect.top + dy, 0, 0, vanta::kMoveOnly);
}

int32_t CShortcutMenuWnd::Update() {
    // This may move the window, so it has to come before the rectangle is read for the side test.
    KeepOnScreen();
    const vanta::Rect d = DesktopRect(), a = GetAbsRect();
    const int32_t cap = CapWidth();
    if (side == 1 && a.right >= d.right + cap) {
        // If the window overhangs both edges, side 1 changes to 0 but side 0 stays, because its
        // test also needs room on the right. Otherwise the bar would switch back and forth without
        // end.
        SwitchSide(0);
    } else if (side == 0 && a.left <= d.left - cap && a.right < d.right + cap) {
        SwitchSide(1);
    }
    AdvanceSlide(GetFrameDeltaTime());
    ShortcutMenuData::Instance().UpdateBlink(platform::TimeGetTime());
    return CCtrlDialog::Update();
}

void CShortcutMenuWnd::Draw() {
    const vanta::Rect a = GetAbsRect();
    vanta::Rect b = bar;
    b.Offset(a.left, a.top);
    const uint32_t colour = WithOpacity(0xFFFFFFFF, barOpacity);
    // The end cap is drawn at the outer end, left on side 0 and right on side 1, and the middle
    // piece is tiled from there to the toggle.
    if (side == 0) {
        const int32_t capRight = b.left + capImages_[0].source.Width();
        vanta::DrawImageAt(capImages_[0], b.left, b.top, 1.0f, colour);
        vanta::TileImage(capImages_[1], capRight, b.top, b.right, b.bottom, colour, 0);
    } else {
        const int32_t capLeft = b.right - capImages_[2].source.Width();
        vanta::TileImage(capImages_[1], b.left, b.top, capLeft, b.bottom, colour, 0);
        vanta::DrawImageAt(capImages_[2], capLeft, b.top, 1.0f, colour);
    }
    // The drag area follows the bar, so only the visible strip can be used to drag the menu.
    dragArea.SetWindowPos(0, bar.left, bar.top, bar.Width(), bar.Height(), vanta::kPlaceOnly);
}

std::vector<ShortcutPopupEntry> CShortcutMenuWnd::ListedEntries(const std::vector<ShortcutMenuEntry>& source,
                                                                bool filter) {
    std::vector<ShortcutPopupEntry> list;
    for (const ShortcutMenuEntry& e : source) {
        // The filter applies to actions alone; a sub-menu entry is listed even if none of its
        // actions is available.
        if (filter && !e.isSub && !IsListed(e.id)) continue;
        const char* key = e.isSub ? "GAME_SHORTCUTMENU_SUBMENU_%d" : "GAME_SHORTCUTMENU_POPUPMENU_%d";
        std::u16string text = LookupTextF(key, e.id);
        if (text.size() > 64) text.resize(64);
        list.push_back(ShortcutPopupEntry{std::move(text), kEntryColour, e.id, e.isSub});
    }
    return list;
}

// Decides from the current player, map and entry state whether a row's popup offers an action.
// Actions without a case are listed. It is asked each time a popup opens, so a change shows at the
// next opening.
bool CShortcutMenuWnd::IsListed(int32_t action) {
    const OwnPlayerInfo& me = GetOwnPlayerInfo();
    const GameEntryState& entry = GetGameEntryState();
    const bool dem = me.base.race == kRaceDem;
    switch (action) {
        case 16: {
            const int32_t job = me.base.jobId;
            return job == 111 || job == 113 || job == 115 || job == 117;
        }
        case 18: return me.tab1Membership;
        case 20: return me.bondState != 0;
        case 21: return IsMemberTabListed(5);
        case 23: return GetMapKind(GetCurrentMapId()) != 8 && HasWindowAction("ToggleAutoRunWnd");
        case 25: {
            const int32_t kind = GetMapKind(GetCurrentMapId());
            return (kind == 1 || kind == 8 || kind == 11) && HasWindowAction("ToggleWorldMap");
        }
        // Actions 26, 27 and 28 depend on the same two states: 26 is offered when neither holds,
        // 27 while possessing and 28 with a linked character.
        case 26: return !me.possessing && !me.linkedChara && !dem;
        case 27: return me.possessing;
        case 28: return me.linkedChara;
        case 30: return HasWindowAction("ConfirmHartTrans");
        case 36: return dem;
        case 41: return IsMemberTabListed(6);
        case 42: return (entry.accountFlags & 0x2) != 0;
        case 43: return entry.loginPortalKind != 3;
        case 44: return me.canUseAnotherWorld;
        case 46: return entry.entryModeFlag != 1;
        default: return true;
    }
}

// Opens a row's popup, closing another row's first. If the same row is already open nothing
// happens; OnCommand handles the second click that closes it.
void CShortcutMenuWnd::OpenRowPopup(int32_t row) {
    const auto& rows = ShortcutMenuData::Instance().Rows();
    if (row < 0 || row >= static_cast<int32_t>(rows.size()) || IsQuitWinOpen()) return;
    if (popupRow != -1) {
        if (IsShortcutPopupMenuOpen() && popupRow == row) return;
        CloseShortcutPopupMenu();
    }
    if (!OwnPlayerExists()) return;
    std::vector<ShortcutPopupEntry> list = ListedEntries(rows[static_cast<size_t>(row)], true);
    CShortcutMenuListBtn& button = *listButtons[static_cast<size_t>(row)];
    const vanta::Rect b = button.GetAbsRect();
    const int32_t x = (b.left + b.right) / 2 - 70;
    // The list goes above the button. If that would start within 20 pixels of the top, it goes
    // below the bar and grows downwards instead.
    int32_t y = b.top - CShortcutPopupMenu::kRowHeight * static_cast<int32_t>(list.size()) - 8;
    int32_t direction = 0;
    if (y <= 20) {
        y = GetAbsRect().top + bar.bottom + 5;
        direction = 1;
    }
    popupRow = row;
    button.SetImages(3242 + 2 * row, 3242 + 2 * row, 3242 + 2 * row);
    button.SetFocusAndDisabledImages(3242 + 2 * row, -1);
    button.selected = 1;
    // This also fails for an empty list, for example when the filter removed every action. The row
    // number and highlight set above are then taken back.
    if (!ShowShortcutPopupMenu(x, y, std::move(list), this, direction, kShortcutMenuActionTag, &button)) {
        popupRow = -1;
        button.SetNormalLook();
    }
}

int32_t CShortcutMenuWnd::OnCommand(int32_t command) {
    if (command == kShortcutMenuToggle) {
        SetBarOpen(!BarClosed(), true);
        return 1;
    }
    const int32_t row = command - kShortcutMenuFirstRow;
    if (row < 0 || row > 15 || row >= static_cast<int32_t>(listButtons.size())) return 0;
    // Row 1 has no popup: its first entry is sent through OnMessage as if it had been picked from
    // one. The IsListed filter is not asked on this path.
    if (row == 1) {
        const auto& rows = ShortcutMenuData::Instance().Rows();
        if (rows.size() > 1 && !rows[1].empty()) {
            int64_t result = 0;
            OnMessage(kDialogResultMessage, static_cast<uint64_t>(rows[1][0].id), kShortcutMenuActionTag, &result);
        }
        return 1;
    }
    if (IsShortcutPopupMenuOpen() && popupRow == row) {
        CloseShortcutPopupMenu();
        return 1;
    }
    listButtons[static_cast<size_t>(row)]->popupRequested = 1;
    OpenRowPopup(row);
    return 1;
}

int32_t CShortcutMenuWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The popup sends the id as an unsigned 32-bit value, so the cast restores the sign and a
    // negative id falls through to the base class. Without an own player the message is consumed
    // but nothing runs.
    const auto action = static_cast<int32_t>(static_cast<uint32_t>(wParam));
    if (message == kDialogResultMessage && lParam == kShortcutMenuActionTag && action >= 0 &&
        action < ShortcutMenuData::kActionCount) {
        if (OwnPlayerExists()) RunAction(action);
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Carries out a chosen action. Sub-menu entries and row 1 arrive here unfiltered, which is why
// actions 36 and 44 test their condition again. Actions without a case are looked up in
// kShortcutMenuWindowActions, and a null name there does nothing.
void CShortcutMenuWnd::RunAction(int32_t action) {
    // Actions that open a window family run its routine by name.
    switch (action) {
        case 8: RunWindowAction("ToggleEventNaviWnd"); return;
        case 9: CloseOr("CChargeShopWindow", [] { RunChatCommand(u"/vcashshop"); }); return;
        case 12: ToggleHelpPage(); return;
        case 13: return;
        case 14:
            CloseOr("MonsterGuideWnd", [] {
                // The search is emptied before the window opens, so the guide starts without the
                // previous criteria.
                GetMonsterGuideSearch() = MonsterGuideSearch{};
                RunWindowAction("OpenMonsterGuideWnd");
            });
            return;
        case 15: SendEveryDayOpen(); return;
        case 16: CloseOr("StallSetupWnd", [] { SendStallOpen(); }); return;
        case 24:
            RunWindowAction("ToggleMiniMap");
            // A minimap that stays hidden (a map without one) says why.
            if (IsGameWindowRegistered("MiniMap") && !IsGameWindowOpen("MiniMap")) {
                AddLogMessage(0, LookupTextF("GAME_MINIMAP_OPENERROR").c_str());
            }
            return;
        case 27: SendTransRelease(-1); return;
        case 31:
            OpenWebAddress(LookupTextF("%s", ChannelPageKey("GAME_OPENLOTOFVYRPAGEBTN_URL").c_str()));
            return;
        case 32: CloseOr("RecycleWnd", [] { SendRecycleOpen(); }); return;
        case 33: CloseOr("MilitaryGageWnd", [] { SendShortcutMenu7040(); }); return;
        case 35: ShowQuitWin(IsGolemShopOpen()); return;
        case 36: {
            const OwnPlayerInfo& me = GetOwnPlayerInfo();
            if (me.base.race != kRaceDem) return;
            if (me.base.demForm == 0) SendDemFormChange(1);
            if (me.base.demForm == 1) SendDemFormChange(0);
            return;
        }
        case 43: CloseOr("CPointShopWindow", [] { RunChatCommand(u"/ncshop"); }); return;
        case 44:
            if (GetOwnPlayerInfo().canUseAnotherWorld) RunWindowAction("ToggleAnotherTalewindWnd");
            return;
        case 46: RunWindowAction("RequestDailyDungeon"); return;
        default:
            if (action >= 0 && action < ShortcutMenuData::kActionCount && kShortcutMenuWindowActions[action]) {
                RunWindowAction(kShortcutMenuWindowActions[action]);
            }
            return;
    }
}

void CShortcutMenuWnd::OnClose() {
    // The popup must close while the row buttons still exist, because its OnClose resets their
    // look and popupRow.
    if (IsShortcutPopupMenuOpen()) CloseShortcutPopupMenu();
    popupRow = -1;
    ShortcutMenuPlacement().Remember(rect.left, rect.top);
    MenuOption(kMenuSideOption) = side;
    for (auto& b : listButtons) b->Destroy();
    for (auto& l : rowLabels) l->Destroy();
    listButtons.clear();
    rowLabels.clear();
    CCtrlDialog::OnClose();
}

bool IsShortcutMenuWndOpen() { return CShortcutMenuWnd::Instance().IsCreated(); }

void OpenShortcutMenuWnd() {
    CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
    // The width follows the number of rows, so the table must be loaded before the window opens:
    // three rows give 3 * 130 + 237 = 627.
    const int32_t width = static_cast<int32_t>(ShortcutMenuData::Instance().Rows().size()) * 130 + 237;
    constexpr int32_t kHeight = 100;
    const vanta::Rect d = DesktopRect();
    vanta::Rect r = ShortcutMenuPlacement().OpenRect(LayoutBox{d.right - width - 10, d.bottom - 110, width, kHeight});
    // A remembered place may lie outside a smaller desktop. Up to 100 pixels may hang over on the
    // right and 50 at the bottom: with the desktop ending at 1920, a right edge at 2100 is moved
    // back by 80.
    if (r.right - d.right > 100) r.Offset(-(r.right - d.right - 100), 0);
    if (r.bottom - d.bottom > 50) r.Offset(0, -(r.bottom - d.bottom - 50));
    if (!wnd.IsCreated() &&
        wnd.Create(u"", vanta::kStyleVisible, r, vanta::CCtrlBase::GetDesktop(), kShortcutMenuWndId)) {
        ShortcutMenuPlacement().Track(&wnd);
    }
}

void CloseShortcutMenuWnd() {
    CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
    if (wnd.IsCreated()) wnd.Destroy();
}

void ResetShortcutMenuWndPosition() {
    const vanta::Rect d = DesktopRect();
    CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
    if (wnd.IsCreated()) {
        wnd.SetWindowPos(0, d.right - 710, d.bottom - 110, 0, 0, vanta::kMoveOnly);
    } else {
        // With the window closed, the place is written to the stored placement for the next
        // opening to use.
        ShortcutMenuPlacement().x = d.right - 710;
        ShortcutMenuPlacement().y = d.bottom - 110;
    }
}

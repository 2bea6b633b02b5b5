/*
 * Two rows of seven numbers live in rows_, apart from the controls that show them.
 * SetElementValues stores a row, then RefreshValues turns the numbers into texts and colours if
 * the window exists, and the attribute confirm window and the equipment window are told about the
 * change. OnCreate builds the controls with a placeholder "0" and calls the same RefreshValues, so
 * numbers that came earlier appear at opening. The free functions below open, close, move and
 * register the one instance, and its place member carries the position from one opening to the
 * next.
 */
#include "windows/status/element_win.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "services/window_registry.h"
#include "ui/framework/help_page.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/equip_places.h"
#include "windows/status/equip_window.h"
#include "windows/status/attribute_confirm_wnd.h"

using vanta::Rect;

namespace {

constexpr uint32_t kElementWinStyle = 0x12C80000;
constexpr int32_t kElementLabelId = 5331;
constexpr int32_t kElementWeaponId = 5332;
constexpr int32_t kElementArmourId = 5333;
constexpr int32_t kElementMarkId = 5334;
constexpr int32_t kElementFirstMark = 2256;
constexpr int32_t kElementHelpIconType = 21;
constexpr int32_t kElementHelpSkin = 209;
constexpr int32_t kElementHelpTipKey = 1000;
constexpr int32_t kElementWinPitch = 35;
constexpr int32_t kElementWinColour = 82;
constexpr int32_t kElementWinLargestColour = 75;
constexpr int32_t kElementWinFont = 2;
constexpr int32_t kElementWinMenuId = 35;  // the shortcut bars' and server requests' menu id

WindowParamId ElementLayoutId() { return WindowParamDoc::FindWindowId(u"UI_ELEMENT"); }

// Only the position is shifted; the size stays that of the layout part. Column 3 of a row passes
// dx = 3 * 35 = 105, so its box begins 105 pixels right of the part's own left edge.
Rect ElementBox(const char16_t* part, int32_t dx, int32_t dy) {
    const LayoutBox b = GetLayoutBox(ElementLayoutId(), part);
    return Rect{b.px + dx, b.py + dy, b.px + dx + b.cx, b.py + dy + b.cy};
}

// Sets the ordinary colour only; RefreshValues decides afterwards which number of a row is
// highlighted. Without the font the control keeps the one it has.
void ElementStatic(vanta::CStatic& s, bool centred) {
    if (CdxTexFont* font = vanta::GetTexFont(kElementWinFont)) s.SetFont(font);
    s.textColour = GetTextColor(kElementWinColour);
    s.textFormat = centred ? vanta::kTextCentred : 0;
}

}  // namespace

CElementWin& CElementWin::Instance() {
    static CElementWin window;
    return window;
}

CElementWin::~CElementWin() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CElementWin::OnCreate() {
    // Paired with ResumeAutoFocus below. A return added between the two would leave automatic
    // focus suspended after this window is done.
    vanta::SuspendAutoFocus();
    const int32_t help = GetButtonIconIndex(vanta::kStyleHelpIcon2);
    // A negative index means the caption has no help button; then neither the picture nor the
    // tooltip is set up. The key given to AddTool is the one GetToolTip answers to.
    if (help >= 0) {
        BtnIcon(help)->Set(kElementHelpIconType, BtnIcon(help)->rect, kElementHelpSkin);
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
            desktop->ToolTip()->AddTool(this, nullptr, &BtnIcon(help)->rect, kElementHelpTipKey);
        }
    }
    const char* keys[2] = {"GAME_ELEMENT_WND_WEAPON", "GAME_ELEMENT_WND_SHIELD"};
    for (int32_t i = 0; i < 2; ++i) {
        const std::u16string text = LookupTextF("%s", keys[i]);
        labels_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, text.c_str(), ElementBox(u"OFFENSEDEFENSE", 0, 20 * i),
                                              this, kElementLabelId);
        ElementStatic(labels_[static_cast<size_t>(i)], false);
    }
    // Each pass builds one column: weapon number, armour number and element mark, all moved right
    // by the same 35 * c so they stay aligned. Column 6 sits 210 pixels from the first and uses
    // image 2256 + 6 = 2262.
    for (int32_t c = 0; c < 7; ++c) {
        values_[0][static_cast<size_t>(c)].Create(vanta::kStyleVisible, u"0", ElementBox(u"WEAPON_STR", kElementWinPitch * c, 0),
                                                  this, kElementWeaponId);
        values_[1][static_cast<size_t>(c)].Create(vanta::kStyleVisible, u"0", ElementBox(u"SHIELD_STR", kElementWinPitch * c, 0),
                                                  this, kElementArmourId);
        ElementStatic(values_[0][static_cast<size_t>(c)], true);
        ElementStatic(values_[1][static_cast<size_t>(c)], true);
        marks_[static_cast<size_t>(c)].Create(vanta::kStyleVisible, ElementBox(u"ELEMENT_GRP", kElementWinPitch * c, 0), this,
                                              kElementMarkId);
        marks_[static_cast<size_t>(c)].SetImage(kElementFirstMark + c);
    }
    // Has to follow the loop, since it writes to all fourteen texts.
    RefreshValues();
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// A row other than 0 or 1, or null values, changes nothing and refreshes nothing. The count is
// held to 0..7: 9 copies seven numbers, 3 replaces columns 0 to 2, and a negative count copies
// none but still refreshes.
void CElementWin::SetElementValues(int32_t row, const uint16_t* values, int32_t count) {
    if ((row != 0 && row != 1) || values == nullptr) return;
    std::copy_n(values, std::clamp(count, 0, 7), rows_[static_cast<size_t>(row)].begin());
    RefreshValues();
    // Runs after the copy so that the other windows find the new numbers. The confirm window is
    // refreshed only while open; the equipment window is called each time.
    if (IsAttributeConfirmWndOpen()) CAttributeConfirmWnd::Instance().RefreshElements();
    CEquipWindow::Instance().UpdateElementValues();
}

void CElementWin::RefreshValues() {
    if (!IsCreated()) return;
    for (int32_t r = 0; r < 2; ++r) {
        const int32_t largest = LargestElementIndex(rows_[static_cast<size_t>(r)]);
        for (int32_t c = 0; c < 7; ++c) {
            vanta::CStatic& s = values_[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // Decimal digits are plain ASCII, so widening the string character by character gives
            // the right UTF-16 text.
            const std::string text = std::to_string(rows_[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            s.SetText(std::u16string(text.begin(), text.end()).c_str());
            // The colour is set for each column on each refresh, so a column that is no longer the
            // largest goes back to the ordinary colour.
            s.textColour = GetTextColor(c == largest ? kElementWinLargestColour : kElementWinColour);
        }
    }
}

int32_t CElementWin::OnButtonIcon(int32_t type) {
    if (type != kElementHelpIconType) return CCtrlDialog::OnButtonIcon(type);
    ToggleHelpPageOf("GAME_OPEN_ELEMENT_GAMEHELP_JPN");
    return 1;
}

int32_t CElementWin::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kElementHelpTipKey && request != nullptr) {
        // The request receives a pointer into this string, not the string itself. It is kept in a
        // member because a local would be destroyed on return and leave the pointer dangling.
        helpTip_ = LookupTextF("%s", "GAME_ELEMENT_WND_HELPTOOL");
        static_cast<vanta::ToolTipRequest*>(request)->text = helpTip_.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// The position is taken before the base class closes the window, while the rectangle is still that
// of the open window.
void CElementWin::OnClose() {
    Rect r{};
    GetRect(&r);
    place.Remember(r.left, r.top);
    CCtrlDialog::OnClose();
}

void OpenElementWin() {
    CElementWin& window = CElementWin::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(ElementLayoutId(), u"BASE");
    const std::u16string title = LookupTextF("%s", "GAME_ELEMENT_WND_TITLE");
    // Tracking starts only after a successful Create, so a failed opening leaves no tracked window
    // behind.
    if (window.Create(title.c_str(), kElementWinStyle, window.place.OpenRect(base.px, base.py, base.cx, base.cy),
                      vanta::CCtrlBase::GetDesktop(), kElementWinId) != 0) {
        window.place.Track(&window);
    }
}

void CloseElementWin() {
    if (CElementWin::Instance().IsCreated()) CElementWin::Instance().Destroy();
}

bool IsElementWinOpen() { return CElementWin::Instance().IsCreated(); }

void ToggleElementWin() {
    if (IsElementWinOpen()) {
        CloseElementWin();
    } else {
        OpenElementWin();
    }
}

void SetElementWinPos(int32_t x, int32_t y) {
    CElementWin& window = CElementWin::Instance();
    // A negative coordinate means "leave this one": (-1, 50) changes just the remembered y and
    // does not move an open window.
    if (x >= 0) window.place.x = x;
    if (y >= 0) window.place.y = y;
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void RegisterElementWin() {
    GameWindowEntry entry;
    entry.name = "ElementWin";
    entry.close = CloseElementWin;
    entry.isOpen = IsElementWinOpen;
    // Being open never makes this window report that it blocks actions.
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenElementWin", OpenElementWin);
    RegisterWindowAction("ToggleElementWin", ToggleElementWin);
    RegisterWindowAction("CloseElementWin", CloseElementWin);
    RegisterMenuWindow(kElementWinMenuId, PlacedMenuWindow(SetElementWinPos, OpenElementWin, CloseElementWin));
}

/*
 * Runs a bar of function buttons at the right or left of the desktop. Its state (folded, side,
 * attribute type, each button's function) lives in the client settings' option values, which the
 * methods read and write directly. Layout places and dresses the child controls from those
 * options, while Update moves and sizes the window itself. A right press opens a popup whose
 * answer returns through OnMessage and reassigns the button. Notices are kept in a mask apart from
 * the window and shown as glow effects while the bar exists.
 */
#include "ui/framework/shortcut_tool.h"

#include <string>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/text/text_table.h"
#include "data/monster_npc_tables.h"
#include "effect/effect_manager.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/help_page.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr WindowParamId kLayoutWindow = 130;  // UI_SHORTCUTTOOL_WND
constexpr int32_t kAttributeTypeOption = 16;
constexpr int32_t kFoldedOption = 17;
constexpr int32_t kFirstFunctionOption = 18;
constexpr int32_t kOppositeOption = 30;
// Replaces a code that is out of range or withheld; 12 is also the help function, so such a button
// opens the help page.
constexpr int32_t kRestrictedReplacement = 12;
constexpr int32_t kHelpFunction = 12;
constexpr int32_t kShortcutToolSystemChannel = -1;
constexpr int32_t kAiSettingSlot = 18;
constexpr int32_t kHeaderHeight = 39, kCellHeight = 47;
constexpr int32_t kPopupColour = 82;
constexpr int32_t kPopupFontSlot = 2;
constexpr vanta::Point kGlowOffset{20, 20};

// One bit per function code. It outlives the bar, so notices set while the bar is closed are
// picked up when OnCreate starts the glows.
uint16_t& NoticeMask() {
    static uint16_t mask = 0;
    return mask;
}

int32_t& ToolOption(int32_t index) { return GetClientSettings().block.OptionValues[index]; }

// The glow effect of a function, 0 for none.
int32_t NoticeEffect(int32_t code) {
    switch (code) {
        case 0:
        case 1: return 1806;
        case 2: return 1808;
        case 6:
        case 8: return 1807;
        default: return 0;
    }
}

// Window routines of the functions, by code (null: handled in RunFunction).

std::u16string KeyText(const char* prefix, int32_t code) { return LookupTextF("%s%d", prefix, code); }

void Place(vanta::CCtrlBase& c, const vanta::Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
}

}  // namespace

// ---- notices ----

void ShortcutToolNotice::Set(int32_t code, int32_t on) {
    if (code < 0 || code >= kCount) return;
    const auto bit = static_cast<uint16_t>(1u << code);
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    if (on) {
        NoticeMask() |= bit;
        if (bar.IsCreated()) bar.StartHighlight(code);
    } else {
        NoticeMask() &= static_cast<uint16_t>(~bit);
        if (bar.IsCreated()) bar.StopHighlight(code);
    }
}

int32_t ShortcutToolNotice::Get(int32_t code) {
    return code >= 0 && code < kCount ? (NoticeMask() >> code) & 1 : 0;
}

uint16_t ShortcutToolNotice::Mask() { return NoticeMask(); }

// ---- buttons ----

int32_t CShortcutToolBtn::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN) {
        CShortcutToolWnd::Instance().RequestFunctionPopup(id - kShortcutToolFirstButton);
        return 1;
    }
    return vanta::CButton::OnMouse(message, x, y, wParam, lParam);
}

void CShortcutToolBtn::Draw() {
    vanta::CButton::Draw();
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    if (parent == &bar) bar.DrawHighlight(*this);
}

int32_t CShortcutToolBtn::GetToolTip(int32_t, void* request, int32_t) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    // The request receives only a pointer, so the text is kept in a member that outlives this
    // call. It is cut to 63 UTF-16 units, and empty text answers 0.
    text_ = KeyText("GAME_SHORTCUTTOOL_BALLOON_", functionCode).substr(0, 63);
    if (!r || text_.empty()) return 0;
    r->text = text_.c_str();
    return 1;
}

// ---- the bar ----

CShortcutToolWnd& CShortcutToolWnd::Instance() {
    static CShortcutToolWnd* bar = new CShortcutToolWnd;  // a game window lives for the whole process
    return *bar;
}

bool CShortcutToolWnd::Restricted() {
    const std::u16string& text = LookupTextF("%s", "GAME_SHORTCUTTOOL_RESTRICT");
    return !text.empty() && text[0] == u'1';
}

// The restriction withholds codes 9 and 13. OnCreate and TakePopupAnswer test for the same pair,
// so a change to it must be made in all three places.
std::vector<int32_t> CShortcutToolWnd::OfferedFunctions() {
    const bool r = Restricted();
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < kFunctions; ++code) {
        if (!(r && (code == 9 || code == 13))) codes.push_back(code);
    }
    return codes;
}

// Several buttons may hold the same function; the first in order stands for it, so the one effect
// of a code is drawn in one place.
const CShortcutToolBtn* CShortcutToolWnd::FirstButtonHolding(int32_t code) const {
    for (const CShortcutToolBtn& b : buttons) {
        if (b.functionCode == code) return &b;
    }
    return nullptr;
}

bool CShortcutToolWnd::AnyButtonHolds(int32_t code) const { return FirstButtonHolding(code) != nullptr; }

// Does nothing for a function without an effect, one that no button holds or one already glowing.
// The notice bit stays set, so a later ReevaluateHighlight can still start the glow.
void CShortcutToolWnd::StartHighlight(int32_t code) {
    const int32_t effect = NoticeEffect(code);
    if (effect == 0 || !AnyButtonHolds(code) || highlights[static_cast<size_t>(code)] >= 0) return;
    const int32_t handle = StartEffect(effect, 0.0f, 0.0f, 1.0f, -1.0f, false);
    if (handle < 0) return;
    SetEffectFlags(handle, kEffectFlagDraw2D);
    highlights[static_cast<size_t>(code)] = handle;
    highlightOffsets[static_cast<size_t>(code)] = kGlowOffset;
}

void CShortcutToolWnd::StopHighlight(int32_t code) {
    int32_t& handle = highlights[static_cast<size_t>(code)];
    highlightOffsets[static_cast<size_t>(code)] = vanta::Point{};
    if (handle >= 0) StopEffect(handle);
    handle = -1;
}

// Fits the glow to the buttons after a reassignment: a running one goes on while some button still
// holds the code and stops otherwise, and a pending notice starts one if a button now holds it.
void CShortcutToolWnd::ReevaluateHighlight(int32_t code) {
    const bool running = highlights[static_cast<size_t>(code)] >= 0;
    if (running && AnyButtonHolds(code)) {
        highlightOffsets[static_cast<size_t>(code)] = kGlowOffset;
    } else if (running) {
        StopHighlight(code);
    } else if (ShortcutToolNotice::Get(code)) {
        StartHighlight(code);
    }
}

void CShortcutToolWnd::DrawHighlight(const CShortcutToolBtn& button) {
    const int32_t code = button.functionCode;
    if (code < 0 || code >= kFunctions) return;
    const int32_t handle = highlights[static_cast<size_t>(code)];
    // Each button on the bar calls this from its Draw, so the test against the first holder keeps
    // a shared function from drawing its effect twice.
    if (handle < 0 || FirstButtonHolding(code) != &button) return;
    const vanta::Rect r = button.GetAbsRect();
    const vanta::Point offset = highlightOffsets[static_cast<size_t>(code)];
    // Moved just before drawing, so the glow follows the button: one at (100, 200) puts the effect
    // at (120, 220).
    MoveEffect(handle, static_cast<float>(r.left + offset.x), static_cast<float>(r.top + offset.y), 1.0f);
    DrawEffectToUiList(handle);
    SetIconFilter(1);  // point filtering again after the effect's own
}

int32_t CShortcutToolWnd::OnCreate() {
    restricted = Restricted();
    for (int32_t i = 0; i < 4; ++i) vanta::GetImage(2696 + i, &images_[i]);
    foldButton.Create(vanta::kStyleVisible, LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_CHANGE")), this,
                      kShortcutToolFold);
    foldButton.SetImages(2650, 2650, 2650);
    sideButton.Create(vanta::kStyleVisible, LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_OPPOSITE")), this,
                      kShortcutToolSide);
    sideButton.SetImages(2651, 2651, 2651);
    vanta::Rect r = LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_SHORTCUT"));
    int32_t step = 0;
    GetWindowParamInt(&step, kLayoutWindow, u"BTN_SHORTCUT/CODE[@KEY='addY']");
    for (int32_t i = 0; i < kButtons; ++i) {
        CShortcutToolBtn& b = buttons[static_cast<size_t>(i)];
        b.Create(vanta::kStyleVisible, r, this, kShortcutToolFirstButton + i);
        // A reference into the settings, so the replacement below is written back there as well as
        // into the button.
        int32_t& code = ToolOption(kFirstFunctionOption + i);
        if (code < 0 || code >= kFunctions || (restricted && (code == 9 || code == 13))) code = kRestrictedReplacement;
        b.functionCode = code;
        if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop && desktop->ToolTip()) {
            desktop->ToolTip()->AddTool(&b, nullptr, nullptr, 0);
        }
        r.Offset(0, step);
    }
    const LayoutBox base = GetLayoutBox(kLayoutWindow, u"BASE");
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop) SetWindowPos(0, desktop->Width() - base.px, desktop->Height() - base.py, base.cx, base.cy, vanta::kPlaceOnly);
    popupButton = -1;
    for (int32_t code = 0; code < kFunctions; ++code) StopHighlight(code);
    highlights.fill(-1);
    // Must come after the button loop, because StartHighlight refuses a code that no button holds
    // yet.
    for (int32_t code = 0; code < kFunctions; ++code) {
        if (ShortcutToolNotice::Get(code)) StartHighlight(code);
    }
    Layout();
    SetPassThrough(1);
    return CCtrlDialog::OnCreate();
}

// Reflects a rectangle within the window's current width: in a width of 100, 60..90 becomes
// 10..40. The window must already have its unfolded width when this is used.
vanta::Rect CShortcutToolWnd::Mirrored(const vanta::Rect& r) const {
    if (ToolOption(kOppositeOption) == 0) return r;
    const int32_t x = Width() - r.right;
    return vanta::Rect{x, r.top, x + r.Width(), r.bottom};
}

// Folded, only the fold button stays shown, and it is not mirrored, because AnchoredPlace keeps
// the folded bar at the right whatever the side. Unfolded, the child rectangles go through
// Mirrored.
void CShortcutToolWnd::Layout() {
    // Records the type this layout was made for, so that Draw can tell when it is outdated.
    attributeType_ = ToolOption(kAttributeTypeOption);
    const vanta::Rect changeMin = LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_CHANGE_MIN"));
    if (ToolOption(kFoldedOption) != 0) {
        for (CShortcutToolBtn& b : buttons) b.ShowWindow(0);
        sideButton.ShowWindow(0);
        if (attributeType_ == 0) {
            foldButton.SetImages(2649, 2649, 2649);
            Place(foldButton, changeMin);
        } else {
            foldButton.SetImages(2657, 2657, 2657);
            Place(foldButton, vanta::Rect{changeMin.left - 2, changeMin.top - 2, changeMin.left + 18, changeMin.top + 18});
        }
        return;
    }
    vanta::Rect r = LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_SHORTCUT"));
    int32_t step = 0;
    GetWindowParamInt(&step, kLayoutWindow, u"BTN_SHORTCUT/CODE[@KEY='addY']");
    for (CShortcutToolBtn& b : buttons) {
        const int32_t code = b.functionCode;
        // Each code has two consecutive pictures from 2700 on: code 3 uses 2706 and 2707.
        b.SetImages(2700 + 2 * code, 2701 + 2 * code, 2701 + 2 * code);
        b.SetFocusAndDisabledImages(2700 + 2 * code, -1);
        b.ShowWindow(1);
        Place(b, Mirrored(r));
        r.Offset(0, step);
    }
    foldButton.SetImages(2650, 2650, 2650);
    Place(foldButton, Mirrored(LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_CHANGE"))));
    const int32_t side = ToolOption(kOppositeOption) ? 2652 : 2651;
    sideButton.SetImages(side, side, side);
    sideButton.ShowWindow(1);
    Place(sideButton, Mirrored(LayoutBoxRect(GetLayoutBox(kLayoutWindow, u"BTN_OPPOSITE"))));
}

vanta::Point CShortcutToolWnd::AnchoredPlace() const {
    const bool folded = ToolOption(kFoldedOption) != 0;
    const LayoutBox box = GetLayoutBox(kLayoutWindow, folded ? u"BASE_MIN" : u"BASE");
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t w = desktop ? desktop->Width() : 0, h = desktop ? desktop->Height() : 0;
    const int32_t x = !folded && ToolOption(kOppositeOption) ? 2 : w - box.px;
    // A folded bar with a nonzero attribute type sits 72 pixels lower: with a desktop height of
    // 768 and a py of 100, y is 740 in place of 668.
    const int32_t y = h - box.py + (folded && attributeType_ != 0 ? 72 : 0);
    return vanta::Point{x, y};
}

// Place and size are compared on each call, so a resized desktop or a changed option is followed
// without a notification, and SetWindowPos runs only on a difference.
int32_t CShortcutToolWnd::Update() {
    const bool folded = ToolOption(kFoldedOption) != 0;
    const LayoutBox box = GetLayoutBox(kLayoutWindow, folded ? u"BASE_MIN" : u"BASE");
    const vanta::Point at = AnchoredPlace();
    if (at.x != rect.left || at.y != rect.top || box.cx != Width() || box.cy != Height()) {
        SetWindowPos(0, at.x, at.y, box.cx, box.cy, vanta::kPlaceOnly);
    }
    return CCtrlDialog::Update();
}

void CShortcutToolWnd::Draw() {
    const vanta::Rect a = GetAbsRect();
    const bool opposite = ToolOption(kOppositeOption) != 0;
    if (ToolOption(kFoldedOption) != 0) {
        // A changed attribute type is noticed here while folded; it decides the fold button's
        // picture and place, so the layout is redone before the background is chosen.
        if (attributeType_ != ToolOption(kAttributeTypeOption)) Layout();
        if (attributeType_ == 0) vanta::DrawImageStretched(images_[0], a.left, a.top, a.right, a.top + kHeaderHeight, 1.0f, 0xFFFFFFFF);
        return;
    }
    vanta::DrawImageStretched(images_[opposite ? 2 : 0], a.left, a.top, a.right, a.top + kHeaderHeight, 1.0f, 0xFFFFFFFF);
    for (int32_t i = 0; i < kButtons; ++i) {
        const int32_t top = a.top + kHeaderHeight + kCellHeight * i;
        vanta::DrawImageStretched(images_[opposite ? 3 : 1], a.left, top, a.right, top + kCellHeight, 1.0f, 0xFFFFFFFF);
    }
}

// Codes 9, 12 and 13 have their own handling. The others run their row of the action table, 14
// after clearing the guide search, and a code out of range does nothing.
void CShortcutToolWnd::RunFunction(int32_t code) {
    if (code == 9) {
        SendChat(u"/vcashshop");
    } else if (code == 13) {
        const ItemRecord* slot = CItemManager::Instance().GetEquipSlot(kAiSettingSlot);
        if (slot && slot->Serial != 0) {
            RunWindowAction("SwitchSimpleAISettingWnd");
        } else {
            AddLogMessage(kShortcutToolSystemChannel, LookupTextF("%s", "GAME_SHORTCUTTOOL_ERR_13").c_str());
        }
    } else if (code == kHelpFunction) {
        OpenHelpPage();
    } else if (code == 14) {
        GetMonsterGuideSearch() = MonsterGuideSearch{};
        RunWindowAction(kShortcutToolWindowActions[code]);
    } else if (code >= 0 && code < kFunctions) {
        RunWindowAction(kShortcutToolWindowActions[code]);
    }
}

int32_t CShortcutToolWnd::OnCommand(int32_t command) {
    if (command == kShortcutToolFold) {
        int32_t& folded = ToolOption(kFoldedOption);
        // Unfolding on the opposite side needs the full size at once: the window still has its
        // folded size, and the Layout below mirrors the buttons by Width() before the next Update
        // can resize it.
        if (folded && ToolOption(kOppositeOption)) {
            const LayoutBox base = GetLayoutBox(kLayoutWindow, u"BASE");
            const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
            SetWindowPos(0, 2, (desktop ? desktop->Height() : 0) - base.py, base.cx, base.cy, vanta::kPlaceOnly);
        }
        folded = folded ? 0 : 1;
    } else if (command == kShortcutToolSide) {
        ToolOption(kOppositeOption) ^= 1;
    } else if (command >= kShortcutToolFirstButton && command < kShortcutToolFirstButton + kButtons) {
        RunFunction(buttons[static_cast<size_t>(command - kShortcutToolFirstButton)].functionCode);
    } else {
        return 0;
    }
    Layout();
    return 1;
}

void CShortcutToolWnd::SetSide(int32_t side) {
    ToolOption(kOppositeOption) = side ? 1 : 0;
    if (IsCreated()) Layout();
}

void CShortcutToolWnd::RequestFunctionPopup(int32_t button) {
    if (button < 0 || button >= kButtons) return;
    ClosePopupMenus();
    popupButton = button;
    buttons[static_cast<size_t>(button)].menuRequested = 1;
    popupEntries.clear();
    std::vector<std::u16string> texts;
    for (int32_t code : OfferedFunctions()) {
        // Offset by one so that 0 never names a function: code 3 is sent as 4, and TakePopupAnswer
        // subtracts the one again.
        popupEntries.push_back(code + 1);
        texts.push_back(KeyText("GAME_SHORTCUTTOOL_POPUPMENU_", code));
    }
    // Filled only after texts is complete, since the items hold pointers into its strings and a
    // growing vector could move them.
    std::vector<PopupMenuItem> items;  // the menu copies the list
    for (size_t i = 0; i < popupEntries.size(); ++i) {
        items.push_back(PopupMenuItem{texts[i].c_str(), kPopupColour, popupEntries[i]});
    }
    items.push_back(PopupMenuItem{});
    const vanta::Rect b = buttons[static_cast<size_t>(button)].GetAbsRect();
    ShowPopupMenu(b.left - 115, b.bottom + 8, items.data(), this, kShortcutToolPopupTag, kPopupFontSlot);
}

void CShortcutToolWnd::TakePopupAnswer(int32_t value) {
    ClosePopupMenus();
    if (value >= 1 && value <= kFunctions && popupButton >= 0) {
        int32_t code = value - 1;
        if (Restricted() && (code == 9 || code == 13)) code = kRestrictedReplacement;
        buttons[static_cast<size_t>(popupButton)].functionCode = code;
        buttons[static_cast<size_t>(popupButton)].menuRequested = 0;
        // Written to the settings too, so the button gets the same function when the bar is
        // created again.
        ToolOption(kFirstFunctionOption + popupButton) = code;
        popupButton = -1;
        Layout();
        ReevaluateHighlight(0);
    }
    popupEntries.clear();
}

int32_t CShortcutToolWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // wParam carries the chosen value and lParam the tag given to ShowPopupMenu, which tells this
    // popup's answer from other dialog results.
    if (message == kDialogResultMessage && lParam == kShortcutToolPopupTag) {
        TakePopupAnswer(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// The popup names this window as its owner, so it is closed first. The glows stop but the notice
// bits stay, and reopening the bar starts them again.
void CShortcutToolWnd::OnClose() {
    ClosePopupMenus();
    popupButton = -1;
    popupEntries.clear();
    for (int32_t code = 0; code < kFunctions; ++code) StopHighlight(code);
    CCtrlDialog::OnClose();
}

void OpenShortcutToolWnd() {
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    if (bar.IsCreated()) return;
    // OnCreate runs StopHighlight over the slots, so they must hold -1 by then and not an old
    // handle that it would stop.
    bar.highlights.fill(-1);
    bar.Create(u"", vanta::kStyleVisible, vanta::Rect{0, 0, 0, 0}, vanta::CCtrlBase::GetDesktop(), kShortcutToolWndId);
}

void CloseShortcutToolWnd() {
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    if (bar.IsCreated()) bar.Destroy();
}

bool IsShortcutToolWndOpen() { return CShortcutToolWnd::Instance().IsCreated(); }

void SetShortcutToolFolded(bool folded) {
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    // The fold command toggles, so it is sent only when the state differs. With the bar closed the
    // option stays as it is.
    if (bar.IsCreated() && (ToolOption(kFoldedOption) != 0) != folded) bar.OnCommand(kShortcutToolFold);
}

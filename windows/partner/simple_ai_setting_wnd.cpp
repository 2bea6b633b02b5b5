/*
 * Runs the window in which the player picks the worn partner's simple AI type and reads about the
 * types in a fold-out part. A click only sends a request; the marked button changes when TakeType
 * or TakePartnerRecord brings a type in, and both end in RefreshButtons. The toggle checks the
 * player's form and the worn partner before opening, while partner information can reopen the
 * window from a reopen mark or the saved "visible" setting. The openers share one static window
 * and one placement, and the registration ties them to the window list, the actions, the slash
 * command and the item hook.
 */
#include "windows/partner/simple_ai_setting_wnd.h"

#include <algorithm>
#include <string>
#include <utility>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/partner_protect.h"
#include "game/slash_commands.h"
#include "services/desktop_view.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/shell_requests.h"
#include "services/util/item_record.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace simple_ai_setting_wnd {
namespace {

constexpr const char16_t* kSimpleAILayout = u"UI_SIMPLEAISETTING_WND";
constexpr const char* kSimpleAISection = "SimpleAISetWin";
constexpr const char* kSimpleAIWindowName = "SimpleAISettingWnd";
constexpr uint32_t kSimpleAIStyle = 0x12C80000;
constexpr uint32_t kSimpleAIButtonStyle = 0x30000000;  // visible, tab stop
constexpr int32_t kSimpleAICaptionIcon = 3325;
constexpr int32_t kSimpleAIBand = 1078;
constexpr int32_t kSimpleAIBarImages = 97;
constexpr int32_t kSimpleAIPartnerPlace = 18;
constexpr int16_t kSimpleAIKindPartner = 85;
constexpr int16_t kSimpleAIKindRidePartner = 88;
constexpr int32_t kSimpleAIRowStep = 66;
constexpr int32_t kSimpleAIBreakEvery = 32;
constexpr uint32_t kSimpleAIWhite = 0xFFFFFFFF;
constexpr uint32_t kSimpleAIHeading = 0xFF86411F;
// SWP: no move, no re-stacking, no activation, frame changed.
constexpr int32_t kSimpleAIDefaultCollapsed = 84;
constexpr int32_t kSimpleAIDefaultExpanded = 346;
// "SimpleAiDraw": a partner put on does not open the window.
constexpr int32_t kSimpleAIDrawOption = 33;

// Shared by opening, closing and the resets: OpenRect gives the starting rectangle, OnClose
// remembers the corner and Forget drops it.
WindowPlacement g_simplePlace(kSimpleAISection, true);
// The settings' "visible" is read at the first partner information of a run.
bool g_simpleVisibleRead = false;

// The key is passed as the argument of "%s", so it is not itself read as a format.
std::u16string SimpleAIText(const char* key) { return LookupTextF("%s", key); }

void SimpleAILog(const std::u16string& text) { AddLogMessage(0, text.c_str()); }

const ItemRecord* SimpleAIWornPartner() { return CItemManager::Instance().GetEquipSlot(kSimpleAIPartnerPlace); }

WindowParamId SimpleAILayoutId() { return WindowParamDoc::FindWindowId(kSimpleAILayout); }

// Shows and enables together, so a hidden detail control is disabled as well. A control that is
// not created is skipped.
void SimpleAIShow(vanta::CCtrlBase& c, bool shown) {
    if (!c.IsCreated()) return;
    c.ShowWindow(shown ? 1 : 0);
    c.EnableWindow(shown ? 1 : 0);
}

}  // namespace
}  // namespace simple_ai_setting_wnd

using namespace simple_ai_setting_wnd;

// Turns each "$R" mark into a line break. For a box of one to three lines, a piece that ends in a
// mark is first broken every 32 characters, so 70 characters become lines of 32, 32 and 6. Taller
// boxes keep just the text's own breaks, and a box of less than one line gives an empty text.
std::u16string SimpleAIDetailText(const std::u16string& text, int32_t lines) {
    if (lines < 1) return {};
    static constexpr std::u16string_view kMark = u"$R";
    std::u16string marked;
    if (lines <= 3) {
        size_t start = 0;
        for (size_t at = text.find(kMark); at != std::u16string::npos; at = text.find(kMark, start)) {
            const std::u16string_view piece(text.data() + start, at - start);
            for (size_t k = 0; k < piece.size(); k += kSimpleAIBreakEvery) {
                // No mark goes before the first chunk, and a piece of exactly 32 characters ends
                // the loop at k = 32, so neither case adds an empty line.
                if (k > 0) marked += kMark;
                marked += piece.substr(k, kSimpleAIBreakEvery);
            }
            marked += kMark;
            start = at + kMark.size();
        }
        marked += text.substr(start);
    } else {
        marked = text;
    }
    std::u16string out;
    out.reserve(marked.size());
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked.compare(i, kMark.size(), kMark) == 0) {
            out += u'\n';
            // The mark is two characters long: this skips one and the loop's own step the other.
            ++i;
        } else {
            out += marked[i];
        }
    }
    return out;
}

// ---- the type button ---------------------------------------------------------

int32_t CSimpleAIButton::Create(uint32_t style, const Rect& rect, vanta::CCtrlBase* parent, int32_t id) {
    const int32_t created = vanta::CButton::Create(style, rect, parent, id);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // The button joins the tooltip only when it was created and the desktop has a tooltip; without
    // one the creation result is still returned unchanged.
    if (created && desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->AddTool(this, nullptr, nullptr, id);
    return created;
}

int32_t CSimpleAIButton::GetToolTip(int32_t key, void* request, int32_t extra) {
    // The texts belong to the window, so the question goes up to the parent. A button without a
    // parent answers 0, no tooltip.
    if (parent == nullptr) return 0;
    return parent->GetToolTip(key, request, extra);
}

// ---- the window --------------------------------------------------------------

CSimpleAISettingWnd& CSimpleAISettingWnd::Instance() {
    static CSimpleAISettingWnd window;
    return window;
}

CSimpleAISettingWnd::~CSimpleAISettingWnd() {
    // The window is a function static, so this runs at program exit, for a window that is still
    // created then.
    if (IsCreated()) DestroyCtrl();
}

// Puts the static window back to its starting state, since the object outlives a logout. Clearing
// g_simpleVisibleRead lets the next partner information read the "visible" setting again.
void CSimpleAISettingWnd::Reset() {
    if (IsCreated()) Destroy();
    expanded_ = false;
    requestPending_ = false;
    currentType_ = 0;
    fifthTypeAllowed_ = false;
    itemId_ = -1;
    g_simplePlace.Forget();
    g_simpleVisibleRead = false;
}

void CSimpleAISettingWnd::CreateControls() {
    for (int32_t k = 0; k < kSimpleAITypes; ++k) {
        CSimpleAIButton& b = typeButtons_[static_cast<size_t>(k)];
        // Buttons are 38 wide and start 55 apart, so type 2 spans 116 to 154. The id's offset from
        // the first id is the type number; OnCommand and GetToolTip get it back by subtraction.
        b.Create(kSimpleAIButtonStyle, Rect{6 + 55 * k, 19, 44 + 55 * k, 57}, this, kSimpleAIFirstTypeId + k);
    }
    typeButtons_[kSimpleAITypes - 1].EnableWindow(0);
    expandButton_.Create(kSimpleAIButtonStyle, Rect{258, 66, 268, 76}, this, kSimpleAIExpandId);
    expandButton_.SetImages(979, 981, 980);
    expandButton_.SetFocusAndDisabledImages(982, -1);
    CdxTexFont* font = vanta::GetTexFont(1);
    for (int32_t t = 0; t < kSimpleAIDetailTypes; ++t) {
        const int32_t dy = kSimpleAIRowStep * t;
        vanta::CStatic& label = typeLabels_[static_cast<size_t>(t)];
        // Labels, texts and bars are created without the visible style the buttons have, so they
        // wait for ShowDetails. Each row lies 66 below the one before: row 1 has its label at 141
        // and its text at 159.
        label.Create(0, LookupTextF("GAME_SIMPLEAISETTINGWND_TYPE%d", t).c_str(), Rect{10, 75 + dy, 235, 87 + dy}, this,
                     kSimpleAIWndId);
        if (font != nullptr) label.SetFont(font);
        label.textColour = kSimpleAIHeading;
        label.textFormat = 0;  // left-aligned
        label.SetMargins(2, 2);
        vanta::CStatic& detail = detailTexts_[static_cast<size_t>(t)];
        detail.Create(0, u"", Rect{15, 93 + dy, 240, 137 + dy}, this, kSimpleAIWndId);
        if (font != nullptr) detail.SetFont(font);
        detail.mode = 5;  // wrapped, shown from its top line
        detail.textColour = kSimpleAIWhite;
        detail.textFormat = 0;
        detail.SetMargins(2, 2);
        detail.SetEdgedText(true);
        vanta::CScrollBar& bar = detailBars_[static_cast<size_t>(t)];
        bar.Create(0, Rect{245, 93 + dy, 261, 137 + dy}, this, kSimpleAIDetailBarId);
        bar.SetImages(kSimpleAIBarImages);
        bar.EnableWindow(0);
    }
}

int32_t CSimpleAISettingWnd::OnCreate() {
    // Auto focus is held off while the child controls are made. The resume below must be reached,
    // so no return may come between the two calls.
    vanta::SuspendAutoFocus();
    SetIconImage(kSimpleAICaptionIcon);
    CreateControls();
    const WindowParamId layout = SimpleAILayoutId();
    const LayoutBox base = GetLayoutBox(layout, u"BASE");
    const LayoutBox expandedBox = GetLayoutBox(layout, u"LONG");
    // A layout box without a height falls back to the built-in one, so missing layout data does
    // not give a window of zero height.
    collapsedHeight_ = base.cy > 0 ? base.cy : kSimpleAIDefaultCollapsed;
    expandedHeight_ = expandedBox.cy > 0 ? expandedBox.cy : kSimpleAIDefaultExpanded;
    expanded_ = false;
    const ItemRecord* worn = SimpleAIWornPartner();
    // -1 stands for no worn partner; the help icon then sends nothing.
    itemId_ = worn != nullptr ? static_cast<int32_t>(worn->Serial) : -1;
    const PartnerInfo& partner = GetCurrentPartner().info;
    currentType_ = partner.SimpleAIType();
    requestPending_ = false;
    fifthTypeAllowed_ = partner.FifthSimpleAITypeOpen();
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    RefreshButtons();
    return result;
}

// Derives the buttons' look from currentType_ and fifthTypeAllowed_, so code that changes either
// must call this afterwards. Each type has a block of four images: type 1 uses 2792 to 2795.
void CSimpleAISettingWnd::RefreshButtons() {
    if (!IsCreated()) return;
    typeButtons_[kSimpleAITypes - 1].EnableWindow(fifthTypeAllowed_ ? 1 : 0);
    for (int32_t k = 0; k < kSimpleAITypes; ++k) {
        CSimpleAIButton& b = typeButtons_[static_cast<size_t>(k)];
        const int32_t normal = 2788 + 4 * k;
        if (k == currentType_) {
            // The current type shows the same image in each state, so pointing at it or pressing
            // it changes nothing. A type number that matches no button leaves none marked.
            b.SetImages(normal + 1, normal + 1, normal + 1);
            b.SetFocusAndDisabledImages(normal + 1, normal + 1);
        } else {
            b.SetImages(normal, normal + 1, normal + 2);
            // The last type is the one that can be locked, so it has an extra image behind its
            // four: 2808 for type 4, whose block starts at 2804. The others fall back to their
            // normal image.
            b.SetFocusAndDisabledImages(normal + 3, k == kSimpleAITypes - 1 ? normal + 4 : normal);
        }
    }
}

void CSimpleAISettingWnd::ShowDetails(bool shown) {
    for (int32_t t = 0; t < kSimpleAIDetailTypes; ++t) {
        SimpleAIShow(typeLabels_[static_cast<size_t>(t)], shown);
        SimpleAIShow(detailTexts_[static_cast<size_t>(t)], shown);
        vanta::CScrollBar& bar = detailBars_[static_cast<size_t>(t)];
        SimpleAIShow(bar, shown);
        if (!shown) {
            // BuildDetail takes a text's top line from its bar, so clearing the bar here makes the
            // next expansion start at the first line.
            bar.SetRange(0, 0);
            bar.SetPos(0);
            bar.page = 0;
        }
    }
}

// Resizes the window, shows or hides the rows and swaps the expand button's images. expanded_ has
// to change along with these, because Draw and Update go by it to decide whether the rows are
// drawn and scrolled.
void CSimpleAISettingWnd::ToggleDetails() {
    if (!IsCreated()) return;
    if (expanded_) {
        expandButton_.SetImages(979, 981, 980);
        expandButton_.SetFocusAndDisabledImages(982, -1);
        SetWindowPos(0, 0, 0, kSimpleAIWidth, collapsedHeight_, vanta::kSizeOnly | vanta::kFrameChanged);
        ShowDetails(false);
        expanded_ = false;
        return;
    }
    expandButton_.SetImages(983, 985, 984);
    expandButton_.SetFocusAndDisabledImages(986, -1);
    SetWindowPos(0, 0, 0, kSimpleAIWidth, expandedHeight_, vanta::kSizeOnly | vanta::kFrameChanged);
    ShowDetails(true);
    expanded_ = true;
    // Fills the texts right away, so the bars do not wait for the next draw to get their page and
    // range.
    for (int32_t t = 0; t < kSimpleAIDetailTypes; ++t) BuildDetail(t);
}

// Runs for each row on every draw of the expanded window, so text, top line and range are set only
// where they differ from what the controls hold.
void CSimpleAISettingWnd::BuildDetail(int32_t t) {
    vanta::CStatic& detail = detailTexts_[static_cast<size_t>(t)];
    vanta::CScrollBar& bar = detailBars_[static_cast<size_t>(t)];
    CdxTexFont* font = vanta::GetTexFont(1);
    const int32_t lineHeight = font != nullptr ? std::max(font->Size(), 1) : 12;
    // Four pixels of the height are held back: a box 44 high with a 12 pixel font gives 40 / 12 =
    // 3 lines, few enough for the extra breaks. A 10 pixel font gives 4 and the text stays as
    // written.
    const int32_t lines = (detail.Height() - 4) / lineHeight;
    std::u16string& text = detailStrings_[static_cast<size_t>(t)];
    const std::u16string built = SimpleAIDetailText(LookupTextF("GAME_SIMPLEAISETTINGWND_DETAIL%d", t), lines);
    // The control's own text is compared too: the kept string outlives a closed window, while a
    // newly created control starts empty and must be filled even if the string is unchanged.
    if (built != text || detail.GetText() == nullptr || text != detail.GetText()) {
        text = built;
        detail.SetText(text.c_str());
    }
    // The bar leads and the text follows; wheel and bar input therefore need to change only the
    // bar's position.
    if (detail.topLine != bar.position) detail.SetTopLine(bar.position);
    bar.page = std::max(detail.visibleLines, 0);
    if (bar.max != detail.totalLines) bar.SetRange(0, std::max(detail.totalLines, 0));
}

void CSimpleAISettingWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    vanta::ImageRecord band;
    // The band lies 60 below the window's top and one pixel in from either side. A sprite that is
    // not found is left out without further effect.
    if (vanta::LookupUiSpriteImage(kSimpleAIBand, &band)) {
        vanta::DrawImageStretched(band, abs.left + 1, abs.top + 60, abs.right - 1, abs.top + 60 + std::max(band.height, 1),
                                  1.0f, kSimpleAIWhite);
    }
    if (!expanded_) return;
    for (int32_t t = 0; t < kSimpleAIDetailTypes; ++t) {
        // Bar movements since the last frame reach the text here, before it is drawn.
        BuildDetail(t);
        detailTexts_[static_cast<size_t>(t)].Draw();
    }
}

// The cursor may be anywhere across the window's width; its height picks the row by the span of
// that row's bar. The spans are 44 high and 66 apart, so at most one row scrolls and the gaps
// between them scroll nothing. A call moves one step, however large the wheel delta is.
void CSimpleAISettingWnd::ScrollDetailsWithWheel() {
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0) return;
    platform::Point cursor{};
    GetMousePos(&cursor);
    const Rect own = GetAbsRect();
    for (vanta::CScrollBar& bar : detailBars_) {
        if (!bar.IsVisible()) continue;
        const Rect r = bar.GetAbsRect();
        if (cursor.x >= own.left && cursor.x < own.right && cursor.y >= r.top && cursor.y < r.bottom) {
            bar.Scroll(wheel > 0 ? -1 : 1);
        }
    }
}

int32_t CSimpleAISettingWnd::Update() {
    if (!IsVisible()) {
        // On the stage the free view hides the interface; this window comes
        // back, unless a screenshot or a posting capture wants it hidden.
        if (ScreenshotMode == 0 && !IsPostScreenshotRunning() && CPartnerProtectMng::IsInStage()) ShowWindow(1);
    } else if (expanded_ && vanta::CCtrlBase::GetActiveWindow() == this) {
        // Tied to the active window, so wheel turns meant for another window do not move these
        // texts.
        ScrollDetailsWithWheel();
    }
    return CCtrlDialog::Update();
}

// The corner is read before the base class closes the window. Clearing the reopen mark keeps later
// partner information from reopening the window because of that mark.
void CSimpleAISettingWnd::OnClose() {
    Rect r{};
    GetRect(&r);
    g_simplePlace.Remember(r.left, r.top);
    SetWindowReopenMark(kSimpleAIWindowName, false);
    expanded_ = false;
    CCtrlDialog::OnClose();
}

int32_t CSimpleAISettingWnd::OnCommand(int32_t id) {
    if (id >= kSimpleAIFirstTypeId && id < kSimpleAIFirstTypeId + kSimpleAITypes) {
        // One request at a time. This comes before the comparison with the current type, so while
        // a request is pending even a click on the marked button gives the message.
        if (requestPending_) {
            SimpleAILog(SimpleAIText("GAME_SIMPLEAISETTINGWND_AISET_ERR"));
            return 1;
        }
        const int32_t type = id - kSimpleAIFirstTypeId;
        if (type == currentType_) return 0;
        // Nothing is waited for when the request could not go out.
        if (SendSimpleAISet(itemId_, type) >= 0) requestPending_ = true;
        return 1;
    }
    if (id == kSimpleAIExpandId) {
        ToggleDetails();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

int32_t CSimpleAISettingWnd::OnButtonIcon(int32_t type) {
    if (type == vanta::kIconTypeHelp) {
        // The click counts as handled even when no partner was worn and nothing is sent.
        if (itemId_ >= 0) SendAISlotSelect(itemId_);
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

int32_t CSimpleAISettingWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (key < kSimpleAIFirstTypeId || key >= kSimpleAIFirstTypeId + kSimpleAITypes || r == nullptr) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    // Held in the member so that the characters given to the request outlive this call; the next
    // question about a type button replaces them. The text is cut to 127 characters.
    tip_ = LookupTextF("GAME_SIMPLEAISETTINGWND_BALOON%d", key - kSimpleAIFirstTypeId).substr(0, 127);
    if (tip_.empty()) return 0;
    r->text = tip_.c_str();
    return 1;
}

void CSimpleAISettingWnd::TakePartnerRecord() {
    // Nothing is kept for a closed window, because OnCreate reads the same partner record again.
    if (!IsCreated()) return;
    const PartnerInfo& partner = GetCurrentPartner().info;
    currentType_ = partner.SimpleAIType();
    fifthTypeAllowed_ = partner.FifthSimpleAITypeOpen();
    RefreshButtons();
}

// Changes the type alone; whether the fifth type is open stays as the last partner record set it.
void CSimpleAISettingWnd::TakeType(int32_t type) {
    if (!IsCreated()) return;
    currentType_ = type;
    RefreshButtons();
}

// ---- openers -----------------------------------------------------------------

int32_t ToggleSimpleAISettingWnd() {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 1;
    // Closing comes before the form and partner checks, so an open window can still be closed
    // after the partner was taken off.
    if (IsSimpleAISettingWndOpen()) {
        CloseSimpleAISettingWnd();
        return 1;
    }
    if (me->GetBaseInfo().race == kRaceDem && me->GetBaseInfo().form == 1) {
        SimpleAILog(SimpleAIText("GAME_SIMPLEAISETTINGWND_OPEN_ERR"));
        return 1;
    }
    const ItemRecord* worn = SimpleAIWornPartner();
    // A record whose serial is zero counts as no partner, like an empty place. This is the one way
    // out that returns 0; the others return 1.
    if (worn == nullptr || static_cast<int32_t>(worn->Serial) <= 0) {
        SimpleAILog(SimpleAIText("GAME_SHORTCUTTOOL_ERR_13"));
        return 0;
    }
    // A record without master data counts as kind 0 and gets the general message. Kind 88 has a
    // message of its own, and only kind 85 opens the window.
    const int16_t kind = worn->Master != nullptr ? worn->Master->kind : 0;
    if (kind == kSimpleAIKindPartner) {
        SwitchSimpleAISettingWnd();
    } else {
        SimpleAILog(SimpleAIText(kind == kSimpleAIKindRidePartner ? "GAME_SHORTCUTTOOL_ERR_15" : "GAME_SHORTCUTTOOL_ERR_14"));
    }
    return 1;
}

// Unlike the toggle, this checks neither the player's form nor the worn partner, so callers must
// have settled that themselves.
void SwitchSimpleAISettingWnd() {
    if (IsSimpleAISettingWndOpen()) {
        CloseSimpleAISettingWnd();
    } else {
        OpenSimpleAISettingWnd();
    }
}

void OpenSimpleAISettingWnd() {
    CSimpleAISettingWnd& w = CSimpleAISettingWnd::Instance();
    const LayoutBox base = GetLayoutBox(SimpleAILayoutId(), u"BASE");
    const int32_t cx = base.cx > 0 ? base.cx : kSimpleAIWidth;
    const int32_t cy = base.cy > 0 ? base.cy : kSimpleAIDefaultCollapsed;
    // The rectangle matters for creation only; an existing window keeps its place and is just
    // activated and refreshed. Without a desktop, or when creation fails, nothing opens and no
    // message is given.
    if (!w.IsCreated()) {
        if (vanta::CCtrlBase::GetDesktop() == nullptr) return;
        if (!w.Create(SimpleAIText("GAME_SIMPLEAISETTINGWND_TITTLE").c_str(), kSimpleAIStyle,
                      g_simplePlace.OpenRect(-1, -1, cx, cy), vanta::CCtrlBase::GetDesktop(), kSimpleAIWndId)) {
            return;
        }
        g_simplePlace.Track(&w);
        if (g_simplePlace.Centred()) w.CenterWindow();
    }
    w.Activate();
    w.RefreshButtons();
}

void CloseSimpleAISettingWnd() {
    CSimpleAISettingWnd& w = CSimpleAISettingWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsSimpleAISettingWndOpen() { return CSimpleAISettingWnd::Instance().IsCreated() != 0; }

void ResetSimpleAISettingWndPosition() {
    // An open window moves to the centre at once; for a closed one the remembered corner is
    // dropped, so the next opening does not use it.
    if (IsSimpleAISettingWndOpen()) {
        CSimpleAISettingWnd::Instance().CenterWindow();
    } else {
        g_simplePlace.Forget();
    }
}

void SaveSimpleAISettingWndVisible() {
    // Records the state at the moment of the call; OnSimpleAIPartnerInfo reads it back.
    WriteSettingInt(kSimpleAISection, "visible", IsSimpleAISettingWndOpen() ? 1 : 0);
}

void OnSimpleAIPartnerInfo() {
    CSimpleAISettingWnd& w = CSimpleAISettingWnd::Instance();
    w.TakePartnerRecord();
    // An open window leaves before the setting is looked at, so the single read is kept for the
    // first partner information that finds the window closed.
    if (w.IsOpen()) return;
    bool reopen = GetWindowReopenMark(kSimpleAIWindowName);
    if (!g_simpleVisibleRead) {
        g_simpleVisibleRead = true;
        // Either the mark or a stored 1 is enough, and an absent setting reads as 0. Later partner
        // information goes by the mark alone until Reset clears the flag.
        reopen = reopen || ReadSettingInt(kSimpleAISection, "visible", 0) == 1;
    }
    if (reopen) OpenSimpleAISettingWnd();
}

void RegisterSimpleAISettingWnd() {
    GameWindowEntry entry;
    entry.name = kSimpleAIWindowName;
    // The logout closes it through here: whether it was open is kept first.
    entry.close = [] {
        if (!IsSimpleAISettingWndOpen()) return;  // a later close-all keeps what the logout kept
        // Must come before the close: the setting is taken from whether the window is open, so the
        // other order would store 0.
        SaveSimpleAISettingWndVisible();
        CloseSimpleAISettingWnd();
    };
    entry.isOpen = IsSimpleAISettingWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 122;
    entry.partnerMapChangeOrder = 1;
    entry.reopensAfterMapChange = true;
    // Reset destroys the window without writing the setting, so the open state has to be saved
    // through close before this runs.
    entry.logoutReset = [] { CSimpleAISettingWnd::Instance().Reset(); };
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("ToggleSimpleAISettingWnd", [] { ToggleSimpleAISettingWnd(); });
    RegisterWindowAction("SwitchSimpleAISettingWnd", SwitchSimpleAISettingWnd);
    RegisterWindowAction("ResetSimpleAISettingWndPosition", ResetSimpleAISettingWndPosition);
    RegisterWindowAction("SaveSimpleAISettingWndVisible", SaveSimpleAISettingWndVisible);
    RegisterSlashAction(u"/ui_simple_ai", [](const std::vector<std::u16string>&) { ToggleSimpleAISettingWnd(); });
    // A partner put into place 18 opens it unless the player turned that off.
    GetItemWindowHooks().openSimpleAiSetting = [](uint32_t) {
        if (GetClientSettings().block.OptionValues[kSimpleAIDrawOption] == 0 && !IsSimpleAISettingWndOpen()) OpenSimpleAISettingWnd();
    };
}

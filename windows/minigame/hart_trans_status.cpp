#include "windows/minigame/hart_trans_status.h"

#include <algorithm>
#include <climits>
#include <string>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "field/map_change_request.h"
#include "media/sound_se.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/task_roots.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/minigame/event_text.h"
#include "windows/minigame/hart_trans_list.h"

namespace hart_trans_status {
namespace {

using vanta::Rect;

constexpr WindowParamId kStatusLayout = 44;  // UI_HARTTRANS_STATUS
constexpr uint32_t kStatusStyle = 0x12C00000;
constexpr uint32_t kTransferIconStyle = 0x10C00000;
constexpr uint32_t kTransferValueColour = 0xFF86411F;
constexpr uint32_t kBetterColour = 0xFF0099FF;
constexpr uint32_t kWorseColour = 0xFFF45A70;
constexpr int32_t kTransferIconImage = 3021;
constexpr int32_t kTransferIconSide = 32;
constexpr int32_t kTransferIconDefaultX = 332, kTransferIconDefaultY = 75;
constexpr int32_t kNoticeSound = 2435;
constexpr float kNoticeVolume = 0.5f;
constexpr int32_t kTransferMenuAnswer = 10;
constexpr int32_t kTransferRelayId = 10509;
constexpr int32_t kTransferLineImages[2] = {1079, 1078};
constexpr int32_t kStatusCloseOrder = 89960;

struct HartTransPlaces {
    WindowPlacement status{"HartTransStatusWin", true};  // centred until first placed
    WindowPlacement icon{"HartTransIconWin"};
};

HartTransPlaces& TransferPlaces() {
    static HartTransPlaces places;
    return places;
}

Rect StatusBox(const char16_t* part) { return LayoutBoxRect(GetLayoutBox(kStatusLayout, part)); }

int32_t StatusCode(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, kStatusLayout, path) ? value : fallback;
}

int32_t TransferOwnLevel() { return GetOwnPlayerInfo().base.level; }
bool TransferHasOwnPlayer() { return OwnPlayerChara() != nullptr; }

std::u16string TransferPlus(int32_t value) { return FormatEventText(u"+%d", 32, value); }

// The menu relay: the icon is no control, so box answers come through it.
CMsgBoxAnswerRelay& TransferIconRelay() {
    static CMsgBoxAnswerRelay relay;
    return relay;
}

}  // namespace
}  // namespace hart_trans_status

using namespace hart_trans_status;

// ---- the values ----

HartTransBlock HartTransParamsOf(int32_t jobClass, int32_t level) {
    HartTransBlock block{};
    if (jobClass < 0) return block;
    const HartTransRecord* record = CHartTransContainer::Instance().Find(jobClass, level);
    if (record == nullptr) return block;
    for (int32_t i = 0; i < kHartTransParams; ++i) block[static_cast<size_t>(i)] = HartTransParam(*record, i);
    return block;
}

int32_t HartTransDisplayValue(int32_t param, int32_t value, int32_t rate) {
    int64_t shown = int64_t{value} * (1000 - int64_t{rate}) / 1000;
    if (param == 17 || param == 18) shown /= 10;
    return static_cast<int32_t>(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX));
}

HartTransValueText HartTransOwnText(int32_t param, int32_t value, int32_t rate) {
    HartTransValueText t;
    t.colour = kTransferValueColour;
    t.colourSet = true;
    const int32_t shown = HartTransDisplayValue(param, value, rate);
    if (shown > 0) {
        t.text = TransferPlus(shown);
    } else if (value > 0) {
        t.text = TransferPlus(1);
    }
    return t;
}

HartTransValueText HartTransCandidateText(int32_t param, int32_t current, int32_t currentRate, int32_t candidate,
                                          int32_t candidateRate) {
    const auto raised = [param](int32_t value, int32_t rate) {
        const int32_t shown = HartTransDisplayValue(param, value, rate);
        return shown <= 0 && value > 0 ? 1 : shown;
    };
    const int32_t now = raised(current, currentRate), then = raised(candidate, candidateRate);
    HartTransValueText t;
    if (now <= 0 && then <= 0) return t;
    t.text = TransferPlus(then);
    t.colour = then > now ? kBetterColour : then < now ? kWorseColour : kTransferValueColour;
    t.colourSet = true;
    return t;
}

// ---- the state ----

CHartTransStatusMng& CHartTransStatusMng::Instance() {
    static CHartTransStatusMng manager;
    return manager;
}

void CHartTransStatusMng::Set(int32_t end, int32_t newRate, int32_t job, int32_t now, int32_t ownLevel,
                              bool hasOwnPlayer) {
    endTime = end;
    rate = newRate;
    jobClass = job;
    warningIndex = 0;
    const int64_t remaining = int64_t{end} - now;
    while (warningIndex < 4 && remaining <= kWarnings[static_cast<size_t>(warningIndex)]) ++warningIndex;
    ReloadParams(ownLevel, hasOwnPlayer);
}

void CHartTransStatusMng::ReloadParams(int32_t ownLevel, bool hasOwnPlayer) {
    block = hasOwnPlayer ? HartTransParamsOf(jobClass, ownLevel) : HartTransBlock{};
}

std::optional<std::u16string> CHartTransStatusMng::CheckTimeWarnings(int32_t now) {
    if (endTime <= 0 || warningIndex >= 4) return std::nullopt;
    const int32_t threshold = kWarnings[static_cast<size_t>(warningIndex)];
    if (int64_t{endTime} - now > threshold) return std::nullopt;
    ++warningIndex;
    if (threshold >= 3600) return FormatEventText(LookupTextF("%s", "GAME_HARTTRANS_TIME_H"), 255, threshold / 3600);
    return FormatEventText(LookupTextF("%s", "GAME_HARTTRANS_TIME_M"), 255, threshold / 60);
}

// ---- the status window ----

CHartTransStatusWnd& CHartTransStatusWnd::Instance() {
    static CHartTransStatusWnd window;
    return window;
}

int32_t CHartTransStatusWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const auto makeStatic = [this](vanta::CStatic& s, const Rect& r, int32_t id, uint32_t align, int32_t font,
                                   const std::u16string& text) {
        s.Create(vanta::kStyleVisible, text.c_str(), r, this, id);
        s.SetAlign(align);
        s.SetFont(vanta::GetTexFont(font));
        s.textColour = kTransferValueColour;
    };
    makeStatic(title, StatusBox(u"TITLE"), kWindowId, 0, 2, LookupTextF("%s", "GAME_HARTTRANSSTATUS_PARAM_TAG"));
    const Rect labelStart = StatusBox(u"PARAM"), valueStart = StatusBox(u"PARAM_NUM");
    const int32_t addY = StatusCode(u"PARAM/CODE[@KEY='addY']", 18), addX = StatusCode(u"PARAM/CODE[@KEY='addX']", 170);
    Rect label = labelStart, value = valueStart;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    for (int32_t i = 0; i < kHartTransParams; ++i) {
        if (i == 9) {
            label = Rect{labelStart.left + addX, labelStart.top, labelStart.right + addX, labelStart.bottom};
            value = Rect{valueStart.left + addX, valueStart.top, valueStart.right + addX, valueStart.bottom};
        }
        const auto k = static_cast<size_t>(i);
        makeStatic(labels[k], label, kFirstParamId + i, 0, 1, LookupTextF("GAME_HARTTRANSSTATUS_PARAM%d", i));
        makeStatic(values[k], value, kFirstParamId + i, 0, 1, u"");
        if (desktop != nullptr && desktop->ToolTip() != nullptr) {
            const Rect tip{label.left, label.top, value.right, value.bottom};
            desktop->ToolTip()->AddTool(this, nullptr, &tip, kFirstParamId + i);
        }
        label.top += addY;
        label.bottom += addY;
        value.top += addY;
        value.bottom += addY;
    }
    makeStatic(timeText, StatusBox(u"STC_TIME"), 16, 32, 1, u"");
    timeText.ShowWindow(0);
    okButton.Create(0x30000000, StatusBox(u"BTN_OK"), this, kOkId);
    okButton.SetImages(857, 859, 858);
    okButton.SetFocusAndDisabledImages(860, 861);
    okButton.ShowWindow(0);
    cancelButton.Create(0x30000000, StatusBox(u"BTN_CANCEL"), this, kCancelId);
    cancelButton.SetImages(862, 864, 863);
    cancelButton.SetFocusAndDisabledImages(865, 866);
    cancelButton.ShowWindow(0);
    for (size_t n = 0; n < 2; ++n) {
        vanta::LookupUiSpriteImage(kTransferLineImages[n], &lineImages_[n]);
        lineRects_[n] = StatusBox(n == 0 ? u"LINE0" : u"LINE1");
    }
    heights_[0] = StatusCode(u"BASE/CODE[@KEY='cy']", rect.bottom - rect.top);
    heights_[1] = StatusCode(u"MIDDLE/CODE[@KEY='cy']", heights_[0]);
    SetLayoutMode(0);
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CHartTransStatusWnd::RefreshParams(int32_t view) {
    CHartTransStatusMng& state = CHartTransStatusMng::Instance();
    state.ReloadParams(TransferOwnLevel(), TransferHasOwnPlayer());
    if (view < 0) view = targetId < 0 ? 0 : 1;
    const HartTransBlock candidate = view == 1 && TransferHasOwnPlayer() ? HartTransParamsOf(jobClass, TransferOwnLevel()) : HartTransBlock{};
    for (int32_t i = 0; i < kHartTransParams; ++i) {
        const auto k = static_cast<size_t>(i);
        const HartTransValueText t = view == 0
                                         ? HartTransOwnText(i, state.block[k], state.rate)
                                         : HartTransCandidateText(i, state.block[k], state.rate, candidate[k], rate);
        values[k].SetText(t.text.c_str());
        if (t.colourSet) values[k].textColour = t.colour;
    }
}

void CHartTransStatusWnd::SetLayoutMode(int32_t mode) {
    okButton.ShowWindow(mode == 1 ? 1 : 0);
    cancelButton.ShowWindow(mode == 1 ? 1 : 0);
    timeText.ShowWindow(mode == 0 ? 1 : 0);
    if (mode == 1) {
        const int32_t y = StatusCode(u"BTN_OK/CODE[@KEY='m_y']", okButton.rect.top);
        for (vanta::CButton* b : {&okButton, &cancelButton}) {
            const int32_t h = b->rect.bottom - b->rect.top;
            b->SetWindowPos(0, b->rect.left, y, b->rect.right - b->rect.left, h, vanta::kNoZOrder);
        }
    }
    const int32_t height = heights_[mode == 0 ? 0 : 1];
    if (height > 0) SetWindowPos(0, rect.left, rect.top, rect.right - rect.left, height, vanta::kNoZOrder);
    layoutMode = mode;
}

std::u16string CHartTransStatusWnd::TimeText(int32_t endTime, int32_t now) {
    int64_t remaining = int64_t{endTime} + 59 - now;
    if (remaining < 0) remaining = 0;
    const auto r = static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
    if (r < 3600) return FormatEventText(LookupTextF("%s", "GAME_HARTTRANSSTATUS_TIME_M"), 255, r / 60);
    return FormatEventText(LookupTextF("%s", "GAME_HARTTRANSSTATUS_TIME_H"), 255, r / 3600, (r % 3600) / 60);
}

int32_t CHartTransStatusWnd::Update() {
    if (layoutMode == 0) {
        const std::u16string text = TimeText(CHartTransStatusMng::Instance().endTime, GetGameServerTime());
        const char16_t* shown = timeText.GetText();
        if (shown == nullptr || text != shown) timeText.SetText(text.c_str());
    }
    return CCtrlDialog::Update();
}

int32_t CHartTransStatusWnd::OnCommand(int32_t id) {
    if (id == kOkId) {
        if (SendHartTransStatus(targetId, 0) != 0) return 1;  // not sent: the choice stays open
        Destroy();
        return 1;
    }
    if (id == kCancelId) {
        Destroy();
        return 1;
    }
    return 0;
}

void CHartTransStatusWnd::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    for (size_t n = 0; n < 2; ++n) {
        if (lineImages_[n].texture == nullptr) continue;
        const Rect& r = lineRects_[n];
        vanta::DrawImageStretched(lineImages_[n], abs.left + r.left, abs.top + r.top, abs.left + r.right,
                                  abs.top + r.bottom, 1.0f, 0xFFFFFFFF);
    }
}

int32_t CHartTransStatusWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kFirstParamId || key > kFirstParamId + kHartTransParams) return CCtrlDialog::GetToolTip(key, request, extra);
    if (request == nullptr) return 0;
    thread_local std::u16string text;
    text = LookupTextF("GAME_HARTTRANSSTATUS_BALLOON%d", key - kFirstParamId);
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

void CHartTransStatusWnd::OnClose() {
    TransferPlaces().status.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void OpenHartTransStatusWnd(int32_t targetId, int32_t jobClass, int32_t rate) {
    CHartTransStatusWnd& window = CHartTransStatusWnd::Instance();
    WindowPlacement& place = TransferPlaces().status;
    place.Read(-1, -1);
    if (!window.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr) return;
        LayoutBox base = GetLayoutBox(kStatusLayout, u"BASE");
        if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, 360, 250};
        place.ClampToDesktop(base.cx, base.cy);
        const int32_t x = place.x < 0 ? 0 : place.x, y = place.y < 0 ? 0 : place.y;
        if (window.Create(LookupTextF("%s", "GAME_HARTTRANSSTATUS_TITLE").c_str(), kStatusStyle,
                          Rect{x, y, x + base.cx, y + base.cy}, desktop, CHartTransStatusWnd::kWindowId) == 0) {
            return;
        }
        if (place.Centred()) window.CenterWindow();
        place.Track(&window);
    }
    window.targetId = targetId;
    window.jobClass = jobClass;
    window.rate = rate;
    window.RefreshParams(targetId >= 0 ? 1 : 0);
    window.SetLayoutMode(targetId >= 0 ? 1 : 0);
    window.Activate();
}

void CloseHartTransStatusWnd() {
    if (CHartTransStatusWnd::Instance().IsCreated()) CHartTransStatusWnd::Instance().Destroy();
}

bool IsHartTransStatusWndOpen() { return CHartTransStatusWnd::Instance().IsCreated(); }

// ---- the icon ----

CHartTransIcon& CHartTransIcon::Instance() {
    static CHartTransIcon icon;
    return icon;
}

int32_t CHartTransIcon::OnCreate() {
    vanta::LookupUiSpriteImage(kTransferIconImage, &image_);
    TransferIconRelay().Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kTransferRelayId);
    confirm_ = nullptr;
    return CCtrlDialog::OnCreate();
}

void CHartTransIcon::Draw() {
    if (image_.texture == nullptr) return;
    const Rect abs = GetAbsRect();
    vanta::DrawImageAt(image_, abs.left, abs.top, 1.0f, 0xFFFFFFFF);
}

int32_t CHartTransIcon::Update() {
    if (IsCreated() && IsVisible()) {
        if (soundPending && !IsMapChangeInProgress()) {
            if (CCtrl_SndSE* sounds = GetUiSoundControl()) sounds->CreateAndPlay(kNoticeSound, 0, kNoticeVolume, 0.0f);
            soundPending = false;
        }
        if (const std::optional<std::u16string> warning =
                CHartTransStatusMng::Instance().CheckTimeWarnings(GetGameServerTime())) {
            AddLogMessage(0, warning->c_str());
        }
    }
    return CCtrlDialog::Update();
}

int32_t CHartTransIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDBLCLK || message == platform::WM_RBUTTONDOWN) {
        static const std::u16string show = LookupTextF("GAME_HARTTRANS_MENU_%d", 0);
        static const std::u16string release = LookupTextF("GAME_HARTTRANS_MENU_%d", 1);
        static PopupMenuItem items[3];
        items[0] = PopupMenuItem{show.c_str(), 82, kShowCommand};
        items[1] = PopupMenuItem{release.c_str(), 82, kReleaseCommand};
        items[2] = PopupMenuItem{};
        platform::Point mouse{};
        GetMousePos(&mouse);
        ShowPopupMenu(mouse.x, mouse.y, items, this, kTransferMenuAnswer, 2);
        return 1;
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CHartTransIcon::Choose(int32_t command) {
    if (command == kShowCommand) {
        OpenHartTransStatusWnd(-1, 0, 0);
    } else if (command == kReleaseCommand && confirm_ == nullptr) {
        confirm_ = ShowMsgBox(nullptr, LookupTextF("%s", "GAME_HARTTRANS_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0,
                              0, &TransferIconRelay(), kConfirmAnswer);
    }
    ClosePopupMenus();
}

void CHartTransIcon::Answer(int32_t answer) {
    if (answer == kConfirmAnswer) SendHartTransIcon();
    confirm_ = nullptr;
}

int32_t CHartTransIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kTransferMenuAnswer) {
        Choose(static_cast<int32_t>(wParam));
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId) {
        Answer(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CHartTransIcon::OnClose() {
    TransferPlaces().icon.Remember(rect.left, rect.top);
    confirm_ = nullptr;
    CCtrlDialog::OnClose();
}

void OpenHartTransIcon() {
    WindowPlacement& place = TransferPlaces().icon;
    place.Read(kTransferIconDefaultX, kTransferIconDefaultY);
    CHartTransIcon& icon = CHartTransIcon::Instance();
    if (icon.IsCreated()) return;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    if (icon.Create(u"", kTransferIconStyle,
                    place.OpenRect(kTransferIconDefaultX, kTransferIconDefaultY, kTransferIconSide, kTransferIconSide),
                    desktop, CHartTransIcon::kWindowId) != 0) {
        icon.soundPending = true;
        place.Track(&icon);
    }
}

void CloseHartTransIcon() {
    CHartTransIcon& icon = CHartTransIcon::Instance();
    if (!icon.IsCreated()) return;
    TransferPlaces().icon.Keep(icon.rect.left, icon.rect.top);
    icon.Destroy();
}

bool IsHartTransIconOpen() { return CHartTransIcon::Instance().IsCreated(); }

void StartHartTrans(int32_t endTime, int32_t rate, int32_t jobClass) {
    CHartTransStatusMng::Instance().Set(endTime, rate, jobClass, GetGameServerTime(), TransferOwnLevel(), TransferHasOwnPlayer());
    OpenHartTransIcon();
    CloseHartTransListWnd();
}

void EndHartTrans(int32_t result) {
    if (result >= 0 && result < 2) AddLogMessage(0, LookupTextF("GAME_HARTTRANS_TRANSRELEASE_%d", result).c_str());
    CHartTransStatusMng::Instance().Reset();
    CloseHartTransIcon();
    CloseHartTransStatusWnd();
}

void RegisterHartTransWindows() {
    GameWindowEntry entry;
    entry.name = "HartTrans";
    entry.close = [] {
        CHartTransStatusMng::Instance().Reset();
        CloseHartTransListWnd();
        CloseHartTransStatusWnd();
        CloseHartTransIcon();
    };
    entry.isOpen = [] { return IsHartTransStatusWndOpen() || IsHartTransListWndOpen(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = kStatusCloseOrder;
    RegisterGameWindow(std::move(entry));
    GameWindowEntry field;
    field.name = "HartTransField";
    field.close = [] {
        CloseHartTransListWnd();
        CloseHartTransStatusWnd();
    };
    field.fieldCloseOrder = kStatusCloseOrder;
    RegisterGameWindow(std::move(field));
    RegisterWindowAction("RefreshHartTransStatusWnd", [] {
        if (IsHartTransStatusWndOpen()) CHartTransStatusWnd::Instance().RefreshParams(-1);
    });
}

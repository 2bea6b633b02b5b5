/*
 * Announces newly obtained titles one after another in a small banner centred across the desktop.
 * ShowCharaTitleNotify writes the log line and hands the id to Push; the id at the front of the
 * queue is the one on screen and stays there until Advance pops it when its time is over. Advance
 * alternates between phase 0, shown, and phase 1, hidden, and destroys the window once the queue
 * is empty. Ids that arrive before the title data is ready gather without a window until
 * ShowPendingCharaTitleNotify opens one.
 */
#include "windows/status/chara_title_notify.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/title_tables.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tex_font.h"
#include "windows/status/chara_titles.h"

using vanta::Rect;

namespace {

constexpr int32_t kNotifyWndId = 17900;
constexpr int32_t kNotifyStaticId = 16;
constexpr uint32_t kNotifyStyle = 0x10000000;
constexpr float kNotifyShowSeconds = 3.0f;
constexpr float kNotifyPauseSeconds = 1.0f;
constexpr int32_t kNotifySound = 2040;
constexpr int32_t kNotifyRarityFirst = 3975;
constexpr size_t kNotifyChars = 128;
constexpr uint32_t kNotifyTextColour = 0xFF86411F;

WindowParamId NotifyLayoutId() { return WindowParamDoc::FindWindowId(u"UI_CHARATITLENOTIFY_WND"); }

Rect NotifyBox(const char16_t* part) { return LayoutBoxRect(GetLayoutBox(NotifyLayoutId(), part)); }

// The key goes in through "%s" because LookupTextF takes a format, so a percent sign in a key
// could not be read as one.
std::u16string NotifyLine(const char* key, const std::u16string& name) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(name.c_str())}, kNotifyChars);
}

inline void MoveTitleNotifyCtrl(vanta::CCtrlBase& c, const vanta::Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x4 | 0x10);
}

}  // namespace

CCharaTitleNotifyWnd& CCharaTitleNotifyWnd::Instance() {
    static CCharaTitleNotifyWnd window;
    return window;
}

CCharaTitleNotifyWnd::~CCharaTitleNotifyWnd() {
    if (IsCreated()) DestroyCtrl();
}

int32_t CCharaTitleNotifyWnd::OnCreate() {
    text_.Create(vanta::kStyleVisible, u"", NotifyBox(u"STC"), this, kNotifyStaticId);
    if (CdxTexFont* f = vanta::GetTexFont(2)) text_.SetFont(f);
    text_.textColour = kNotifyTextColour;
    icon_.Create(vanta::kStyleVisible, NotifyBox(u"ICON"), this, kNotifyStaticId);
    return CCtrlDialog::OnCreate();
}

// Clearing the queue here means that notices still waiting when the banner closes are dropped and
// do not show up in the next banner.
void CCharaTitleNotifyWnd::OnClose() {
    vanta::SuspendAutoFocus();
    queue_.clear();
    vanta::ResumeAutoFocus();
    CCtrlDialog::OnClose();
}

// The shown id stays in the queue, so a size of 1 after the push means nothing else was showing or
// waiting. With more entries Advance brings this one up in its turn.
void CCharaTitleNotifyWnd::Push(int32_t id) {
    queue_.push_back(id);
    if (queue_.size() == 1 && GetTitleDataReady() == 1) ShowFront();
}

// Needs the text and the icon's visibility to be set first, since both decide the width. The
// margins are 45 or 15 on the left and 20 on the right: a text of 200 with the icon runs from 45
// to 245 in a window 265 wide, which starts at 507 on a desktop of 1280.
void CCharaTitleNotifyWnd::Fit() {
    CdxTexFont* font = vanta::GetTexFont(2);
    const int32_t w = font != nullptr ? font->GetTextExtent(text_.GetText()).cx : 0;
    const bool icon = icon_.IsVisible();
    const int32_t left = icon ? 45 : 15;
    MoveTitleNotifyCtrl(text_, Rect{left, 15, left + w, text_.rect.bottom - text_.rect.top + 15});
    const int32_t width = w + (icon ? 65 : 35);
    int32_t desktopWidth = width;
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktopWidth = desktop->rect.right - desktop->rect.left;
    const int32_t x = (desktopWidth - width) / 2;
    MoveTitleNotifyCtrl(*this, Rect{x, rect.top, x + width, rect.bottom});
}

// Drops ids without a title record until one can be shown. The picture number moves by two per
// rarity, so rarity 3 gives 3981.
void CCharaTitleNotifyWnd::ShowFront() {
    while (!queue_.empty()) {
        const TitleRecord* title = CCharaTitleContainer::Instance().FindTitle(queue_.front());
        if (title != nullptr) {
            timer_ = kNotifyShowSeconds;
            icon_.SetImage(kNotifyRarityFirst + 2 * TitleRarityOf(*title));
            icon_.ShowWindow(1);
            text_.SetText(NotifyLine("GAME_CHARATITLE_NOTIFY", TitleNameOf(*title)).c_str());
            Fit();
            vanta::PlayToolkitSound(kNotifySound);
            ShowWindow(1);
            phase_ = 0;
            return;
        }
        queue_.pop_front();
    }
}

void CCharaTitleNotifyWnd::ShowPending() {
    if (queue_.empty()) return;
    if (queue_.size() == 1) {
        ShowFront();
        return;
    }
    // The summary replaces the waiting ids by a single -1, which keeps the queue non-empty while
    // it shows. Advance pops it like a normal id, and titles pushed meanwhile follow after the
    // pause.
    queue_.assign(1, -1);
    timer_ = kNotifyShowSeconds;
    icon_.ShowWindow(0);
    text_.SetText(LookupTextF("%s", "GAME_CHARATITLE_NOTIFY_MANY").c_str());
    Fit();
    vanta::PlayToolkitSound(kNotifySound);
    ShowWindow(1);
    phase_ = 0;
}

// A timer at or below zero means nothing is running. With two ids queued the first shows 3
// seconds, is popped, the banner hides 1 second, the second shows 3 seconds, and the empty queue
// then destroys the window.
void CCharaTitleNotifyWnd::Advance(float seconds) {
    if (!IsCreated() || timer_ <= 0.0f) return;
    timer_ -= seconds;
    if (timer_ > 0.0f) return;
    if (phase_ == 0) {
        if (!queue_.empty()) queue_.pop_front();
        if (!queue_.empty()) {
            ShowWindow(0);
            timer_ = kNotifyPauseSeconds;
            phase_ = 1;
        } else {
            Destroy();
        }
    } else if (queue_.empty()) {
        Destroy();
    } else {
        ShowFront();
    }
}

int32_t CCharaTitleNotifyWnd::Update() {
    if (IsCreated() && IsVisible()) Fit();
    Advance(GetFrameDeltaTime());
    // Advance may just have destroyed the window, so the state is asked again before the base
    // update runs.
    return IsCreated() ? CCtrlDialog::Update() : 0;
}

void ShowCharaTitleNotify(int32_t id) {
    CCharaTitleNotifyWnd& window = CCharaTitleNotifyWnd::Instance();
    vanta::SuspendAutoFocus();
    // A real id creates the window only when the title data is ready; otherwise it is just logged
    // and queued. A negative id creates it regardless and queues nothing.
    if ((GetTitleDataReady() == 1 || id < 0) && !window.IsCreated()) {
        window.Create(u"", kNotifyStyle, NotifyBox(u"BASE"), vanta::CCtrlBase::GetDesktop(), kNotifyWndId);
    }
    if (id >= 0) {
        if (const TitleRecord* title = CCharaTitleContainer::Instance().FindTitle(id)) {
            AddLogMessage(0, NotifyLine("GAME_CHARATITLE_NOTIFY_LOG", TitleNameOf(*title)).c_str());
            window.Push(id);
        }
    }
    vanta::ResumeAutoFocus();
}

void ShowPendingCharaTitleNotify() {
    CCharaTitleNotifyWnd& window = CCharaTitleNotifyWnd::Instance();
    // An open window already works through the queue by its timer, so only a queue without a
    // window needs this start.
    if (window.Queue().empty() || window.IsCreated()) return;
    ShowCharaTitleNotify(-1);
    window.ShowPending();
}

void CloseCharaTitleNotifyWnd() {
    CCharaTitleNotifyWnd& window = CCharaTitleNotifyWnd::Instance();
    // Notices queued before a game entry that never came wait without a
    // window: a close (every close-all, the logout) forgets them too, or the
    // next character's entry would announce them.
    if (window.IsCreated()) {
        window.Destroy();
    } else {
        window.ClearQueue();
    }
}

void RegisterCharaTitleNotifyWnd() {
    GameWindowEntry entry;
    entry.name = "CharaTitleNotifyWnd";
    entry.close = CloseCharaTitleNotifyWnd;
    entry.isOpen = [] { return CCharaTitleNotifyWnd::Instance().IsCreated(); };
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
}

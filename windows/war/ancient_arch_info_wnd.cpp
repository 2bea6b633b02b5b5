/*
 * Shows the state of a running ancient arch capture: a countdown and three foldable sections of
 * gimmick rows, four rows in view per section. The data lives in CAncientArchInfoMng, which also
 * holds the scroll positions and the open mask, while the window keeps geometry read from layout
 * parameters in OnCreate. Relayout turns that state into control positions and calls FillRows for
 * open sections; RefreshRows refits the texts without moving rows vertically. Update polls the
 * scroll bars and then runs Timer, so scrolling and time changes arrive by polling.
 * UpdateAncientArchInfoWnd creates or destroys the single instance according to the map kind.
 */
#include "windows/war/ancient_arch_info_wnd.h"

#include <algorithm>
#include <utility>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/look_soul_tables.h"
#include "media/bgm_requests.h"
#include "platform/os/clock.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_state.h"

using vanta::Rect;

namespace ancient_arch_info {
namespace {

constexpr uint32_t kInfoStyle = 0x10C50000;  // caption, collapse icon, resize frame
// Already part of kInfoStyle. ToggleCollapse clears it while the window is collapsed and sets it
// again on expansion.
constexpr uint32_t kInfoResizeBit = 0x40000;
constexpr uint32_t kInfoTimeColour = 0xFF86411F;
constexpr uint32_t kInfoTimeLowColour = 0xFFFF0033;
constexpr uint32_t kInfoTimeLabelColour = 0xFFFFFFFF;  // on the dark caption band
constexpr int32_t kInfoLocateSize = 14;
constexpr int32_t kInfoBand = 1078;
constexpr int32_t kInfoMarkerEffect = 1804;
constexpr int32_t kInfoMarkerMs = 5000;
constexpr int32_t kInfoMapKind = 11;
// Pixel budget for a shortened name plus its leader in the collapsed caption; names measuring
// under 90 pixels are not shortened.
constexpr int32_t kInfoCollapsedCaption = 86;
constexpr int32_t kInfoCloseOrder = 240;
// Compared with whole minutes after an integer division, so the low state begins at 299 seconds (4
// minutes), not at 300.
constexpr int32_t kInfoLowMinutes = 5;

WindowParamId InfoLayout() { return WindowParamDoc::FindWindowId(u"UI_AA_INFOWND"); }

// The fallback replaces the whole box, and only when neither size is positive. A box with a
// negative width, such as the -30 of STATIC, still counts as present because its height is
// positive.
LayoutBox InfoBox(const char16_t* part, LayoutBox fallback) {
    const LayoutBox box = GetLayoutBox(InfoLayout(), part);
    return box.cx > 0 || box.cy > 0 ? box : fallback;
}

// The fallback is returned whenever the lookup fails, whatever the call may have left in value.
int32_t InfoInt(const char16_t* path, int32_t fallback) {
    int32_t value = fallback;
    if (!GetWindowParamInt(&value, InfoLayout(), path)) return fallback;
    return value;
}

// Turns position and size into edges, shifted by dx and dy. The LIMIT fallback 12, 26, 80, 14
// shifted by -4 gives left 8, top 22, right 88, bottom 36.
Rect BoxRect(const LayoutBox& b, int32_t dx = 0, int32_t dy = 0) {
    return Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

// Empty when the current capture id has no record; longer titles are cut to 255 UTF-16 units.
std::u16string CaptureName() {
    const CaptureRecord* capture = CCaptureContainer::Instance().Find(CAncientArchInfoMng::Instance().captureId);
    std::u16string name = capture ? capture->title : std::u16string();
    if (name.size() > 255) name.resize(255);
    return name;
}

bool ArchInfoAnother() { return CAncientArchInfoMng::Instance().another != 0; }

}  // namespace
}  // namespace ancient_arch_info

using namespace ancient_arch_info;

CAncientArchInfoWnd& CAncientArchInfoWnd::Instance() {
    static CAncientArchInfoWnd window;
    return window;
}

// The child controls are members and still exist while this body runs, so the window has to be
// taken down here, before they are destroyed.
CAncientArchInfoWnd::~CAncientArchInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

// The instance is reused for each opening, so geometry, fold state and time base are all set
// afresh here. The parameters come first because the child rectangles are computed from them.
int32_t CAncientArchInfoWnd::OnCreate() {
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    timeEffect_.Stop();
    const LayoutBox base = InfoBox(u"BASE", LayoutBox{0, 0, 300, 300});
    const LayoutBox minimum = InfoBox(u"MINIMUM", LayoutBox{0, 0, 120, 24});
    const LayoutBox tab = InfoBox(u"TAB", LayoutBox{8, 44, 96, 18});
    const LayoutBox btn = InfoBox(u"BTN", LayoutBox{190, 48, 24, 14});
    const LayoutBox limit = InfoBox(u"LIMIT", LayoutBox{12, 26, 80, 14});
    const LayoutBox time = InfoBox(u"TIME", LayoutBox{190, 28, 100, 14});
    const LayoutBox row = InfoBox(u"STATIC", LayoutBox{16, 72, -30, 14});
    const LayoutBox scbar = InfoBox(u"SCBAR", LayoutBox{-22, 0, -8, 64});
    width_ = base.cx;
    height_ = base.cy;
    collapsedWidth_ = minimum.cx;
    collapsedHeight_ = minimum.cy;
    collapsed_ = false;
    minWidth_ = InfoInt(u"BASE/CODE[@KEY='minX']", base.cx);
    // Kept at or above minWidth_, because OnSizing passes both to std::clamp, which is undefined
    // when the lower bound exceeds the upper.
    maxWidth_ = std::max(minWidth_, InfoInt(u"BASE/CODE[@KEY='maxX']", base.cx));
    minHeight_ = InfoInt(u"BASE/CODE[@KEY='minY']", 60);
    sectionStep_ = InfoInt(u"BASE/CODE[@KEY='addY']", 84);
    rowStep_ = InfoInt(u"STATIC/CODE[@KEY='addY']", 16);
    // A width relative to the window, normally negative: -30 in a 300 pixel window makes a row 270
    // pixels wide, and rows grow with the window.
    rowWidth_ = row.cx;
    // Both bar edges are offsets from the window's right side. With -22 and -8 at width 300 the
    // bar runs from 278 to 292.
    barX_ = scbar.px;
    barRight_ = scbar.cx;
    tab_ = BoxRect(tab);
    rowTemplate_ = Rect{row.px - 4, row.py - 4, row.px + width_ + row.cx - 4, row.py + row.cy - 4};
    // Here bottom serves as the bar's height, which is how Relayout uses it.
    barTemplate_ = Rect{scbar.px, 0, scbar.cx, scbar.cy};
    const bool another = ArchInfoAnother();
    const int32_t addX = InfoInt(u"BTN/CODE[@KEY='addX']", 28);

    // Has to be matched by ResumeAutoFocus; the code between the two has no early return, and a
    // new one would leave automatic focus suspended.
    vanta::SuspendAutoFocus();
    for (int32_t s = 0; s < 3; ++s) {
        const auto i = static_cast<size_t>(s);
        header_[i].Create(0, tab_, this, kWindowId);
        header_[i].SetImage((another ? 2570 : 2558) + s);
        toggle_[i].Create(0x30000002, BoxRect(btn, addX * s), this, kToggleFirstId + s);
        // Three consecutive images belong to each section: section 1 uses 2564 to 2566 normally,
        // or 2576 to 2578 when another is set.
        const int32_t image = (another ? 2573 : 2561) + 3 * s;
        toggle_[i].SetImages(image, image + 1, image);
        toggle_[i].SetFocusAndDisabledImages(-1, image + 2);
        for (int32_t r = 0; r < 4; ++r) {
            const Rect rr{rowTemplate_.left, rowTemplate_.top + r * rowStep_, rowTemplate_.right,
                          rowTemplate_.bottom + r * rowStep_};
            vanta::CStatic& label = rows_[Index(s, r)];
            label.Create(0, u"", rr, this, kWindowId);
            label.SetFont(vanta::GetTexFont(0));
            label.textFormat = 0;  // left aligned
            vanta::CButton& locate = locate_[Index(s, r)];
            // Section and row are packed into the id as 4 * s + r, and OnCommand unpacks them by
            // dividing by 4. The tooltip keys use the same packing.
            locate.Create(0, Rect{0, 0, kInfoLocateSize, kInfoLocateSize}, this, kLocateFirstId + 4 * s + r);
            locate.SetImages(2582, 2585, 2583);
            locate.SetFocusAndDisabledImages(2584, 2582);
        }
        bar_[i].Create(0, Rect{barX_ + width_, 0, barRight_ + width_, scbar.cy}, this, kBarFirstId + s);
        bar_[i].SetImages(97);
        bar_[i].page = 4;
        bar_[i].SetRange(0, 0);
    }
    timeLabel_.Create(vanta::kStyleVisible, LookupTextF("GAME_REMAIN_TIME").c_str(), BoxRect(limit, -4, -4), this,
                      kWindowId);
    timeLabel_.SetFont(vanta::GetTexFont(3));
    timeLabel_.textFormat = 0;
    timeLabel_.textColour = kInfoTimeLabelColour;
    timeValue_.Create(vanta::kStyleVisible, u"", BoxRect(time, -4, -4), this, kWindowId);
    timeValue_.SetFont(vanta::GetTexFont(3));
    timeValue_.SetAlign(0x80);
    timeValue_.textColour = kInfoTimeColour;
    vanta::ResumeAutoFocus();

    vanta::LookupUiSpriteImage(kInfoBand, &band_);
    // timeCopy_ and tick_ form a pair: the seconds left and the moment at which that number held.
    // Timer derives the remaining time from both, so they must change together.
    timeCopy_ = state.secondsLeft;
    tick_ = platform::TimeGetTime();
    SetText(CaptureName().c_str());
    SetCaptionFont(vanta::GetTexFont(1));
    for (int32_t s = 0; s < 3; ++s) {
        // Sections that already have entries start open. This must come before GetOpenMask, which
        // reads the toggles.
        if (state.counts[static_cast<size_t>(s)] > 0) toggle_[static_cast<size_t>(s)].SetImageState(1);
    }
    state.openMask = GetOpenMask();
    Relayout();
    return CCtrlDialog::OnCreate();
}

// Bit s stands for section s, so sections 0 and 2 open give 5. The toggles are the source and
// state.openMask is the copy that Relayout works from.
int32_t CAncientArchInfoWnd::GetOpenMask() const {
    int32_t mask = 0;
    for (int32_t s = 0; s < 3; ++s) {
        if (toggle_[static_cast<size_t>(s)].GetCheck() == 1) mask |= 1 << s;
    }
    return mask;
}

// The tooltip entries go along with the rows; otherwise their hover areas would stay registered
// where no row is shown.
void CAncientArchInfoWnd::HideRows(int32_t s) {
    vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
    for (int32_t r = 0; r < 4; ++r) {
        rows_[Index(s, r)].SetText(u"");
        rows_[Index(s, r)].ShowWindow(0);
        locate_[Index(s, r)].ShowWindow(0);
        if (tips) tips->DelTool(this, kTipFirstKey + 4 * s + r);
    }
}

// Composes and fits the visible rows of section s from its scroll position;
// with place, the rows are moved to rowTop and their tooltips registered.
void CAncientArchInfoWnd::FillRows(int32_t s, bool place, int32_t& rowTop) {
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    const auto& list = state.Section(s);
    const int32_t count = state.counts[static_cast<size_t>(s)];
    // Keeps the last page full: with 6 entries the first row can be at most 2, and with 4 or fewer
    // it is 0. The result is written back because GetToolTip and the scroll bar start from the
    // same value.
    const int32_t first = std::clamp(state.scroll[static_cast<size_t>(s)], 0, std::max(0, count - 4));
    state.scroll[static_cast<size_t>(s)] = first;
    if (static_cast<size_t>(first) > list.size()) return;
    vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr;
    CdxTexFont* font = vanta::GetTexFont(0);
    for (int32_t r = 0; r < 4; ++r) {
        vanta::CStatic& label = rows_[Index(s, r)];
        vanta::CButton& locate = locate_[Index(s, r)];
        const size_t at = static_cast<size_t>(first + r);
        // The announced count and the list size are checked separately, so a count larger than the
        // list cannot index past its end.
        if (at >= list.size() || r >= std::min(count, 4)) {
            label.SetText(u"");
            label.ShowWindow(0);
            locate.ShowWindow(0);
            if (tips) tips->DelTool(this, kTipFirstKey + 4 * s + r);
            continue;
        }
        const GimmickEntry& entry = list[at];
        const bool marker = state.GetMarkerPos(entry.gimmickId, entry.step, 0).Valid();
        Rect rr{};
        label.GetRect(&rr);
        // Without place the label keeps its present rectangle, so a refresh caused by a resize or
        // the countdown changes the text but not the position.
        if (place) rr = Rect{rowTemplate_.left - 4, rowTop, rowTemplate_.left - 4 + width_ + rowWidth_, rowTop + rowStep_};
        // Text room ends where the row ends, less 14 pixels when a locate button must follow. With
        // the fallback sizes the row starts at 8, so a marked row has 300 - 30 - 14 - 8 = 248
        // pixels.
        const int32_t right = width_ + rowWidth_ - (marker ? kInfoLocateSize : 0);
        const std::u16string text = FitArchRowText(ArchGimmickRowText(entry), right - rr.left);
        if (place) {
            label.SetWindowPos(0, rr.left, rr.top, rr.right - rr.left, rr.bottom - rr.top, vanta::kPlaceOnly);
            label.textColour = ArchGimmickRowColour(entry, s, state.another != 0);
            if (tips) {
                // The old entry is removed first so that the key is registered once, with the
                // row's new rectangle.
                tips->DelTool(this, kTipFirstKey + 4 * s + r);
                tips->AddTool(this, nullptr, &rr, kTipFirstKey + 4 * s + r);
            }
            rowTop += rowStep_;
        }
        label.SetText(text.c_str());
        label.ShowWindow(1);
        if (marker) {
            // The button sits directly behind the fitted text, so its position depends on the
            // measured width; without a font, 10 pixels per character are assumed.
            const int32_t textWidth = font ? font->GetTextExtent(text.c_str()).cx : 10 * static_cast<int32_t>(text.size());
            locate.SetWindowPos(0, rr.left + 5 + textWidth, rr.top + 2, 0, 0, vanta::kMoveOnly);
            locate.ShowWindow(1);
        } else {
            locate.ShowWindow(0);
        }
    }
}

// Stacks the open sections from the top and leaves no gap for closed ones, then sizes the window
// to fit. It can be called repeatedly, and does nothing before the window exists.
void CAncientArchInfoWnd::Relayout() {
    if (!IsCreated()) return;
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    // Three cursors for header, first row and bar, which advance together by sectionStep_ per open
    // section. With the fallback values headers land at 44, 128 and 212; if section 0 is closed,
    // section 1 moves up to 44.
    int32_t headerTop = tab_.top;
    int32_t rowTop = rowTemplate_.top - 2;
    int32_t barTop = rowTop + 2;
    for (int32_t s = 0; s < 3; ++s) {
        const auto i = static_cast<size_t>(s);
        // Collapsing is treated as an empty mask while state.openMask stays as it is, so expanding
        // brings back the same sections.
        const int32_t mask = collapsed_ ? 0 : state.openMask;
        const int32_t count = state.counts[i];
        bool open = (mask & (1 << s)) != 0;
        // A section without entries cannot be opened: its toggle is unchecked and disabled,
        // whatever the mask says.
        if (count <= 0) {
            toggle_[i].SetImageState(0);
            toggle_[i].EnableWindow(0);
            open = false;
        } else if (!toggle_[i].IsEnabled()) {
            toggle_[i].EnableWindow(1);
        }
        if (open) {
            header_[i].SetWindowPos(0, tab_.left, headerTop, 0, 0, vanta::kMoveOnly);
            header_[i].ShowWindow(1);
            toggle_[i].SetImageState(1);
            int32_t top = rowTop;
            // Must run before the bar is set up, because it clamps state.scroll, which SetPos
            // reads below.
            FillRows(s, true, top);
            bar_[i].SetWindowPos(0, barX_ + width_, barTop, barRight_ - barX_, barTemplate_.bottom, vanta::kPlaceOnly);
            if (count > 4) {
                bar_[i].SetRange(0, count);
                bar_[i].SetPos(state.scroll[i]);
                bar_[i].ShowWindow(1);
            } else {
                bar_[i].SetRange(0, 0);
                bar_[i].ShowWindow(0);
            }
            headerTop += sectionStep_;
            rowTop += sectionStep_;
            barTop += sectionStep_;
        } else {
            // Header visibility doubles as the sign of an open section: RefreshRows, Update and
            // DrawBands all test it instead of the mask.
            header_[i].ShowWindow(0);
            header_[i].SetWindowPos(0, tab_.left, tab_.top, 0, 0, vanta::kMoveOnly);
            HideRows(s);
            bar_[i].SetRange(0, 0);
            bar_[i].ShowWindow(0);
        }
    }
    const int32_t cx = collapsed_ ? collapsedWidth_ : width_;
    // After the loop headerTop lies one step past the last open section, so it is also the height
    // needed: three open sections give 44 + 3 * 84 = 296 with the fallback values.
    const int32_t cy = collapsed_ ? collapsedHeight_ : std::max(headerTop, minHeight_);
    SetWindowPos(0, 0, 0, cx, cy, vanta::kSizeOnly);
    timeLabel_.ShowWindow(collapsed_ ? 0 : 1);
    timeValue_.ShowWindow(collapsed_ ? 0 : 1);
}

// Refits the rows and moves the bars to a new width, leaving vertical positions and colours alone.
void CAncientArchInfoWnd::RefreshRows(int32_t width) {
    if (!IsCreated()) return;
    // Narrower values are ignored. Timer passes the current window width even while collapsed, and
    // with the fallback sizes 120 is below 300, so the remembered expanded width survives.
    if (width >= minWidth_) width_ = width;
    if (collapsed_) return;
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    for (int32_t s = 0; s < 3; ++s) {
        const auto i = static_cast<size_t>(s);
        if (!header_[i].IsVisible()) continue;
        int32_t unused = 0;
        FillRows(s, false, unused);
        Rect br{};
        bar_[i].GetRect(&br);
        bar_[i].SetWindowPos(0, barX_ + width_, br.top, 0, 0, vanta::kMoveOnly);
        const int32_t count = state.counts[i];
        bar_[i].SetRange(0, count > 4 ? count : 0);
        bar_[i].ShowWindow(count > 4 ? 1 : 0);
    }
}

// ToggleCollapse ends in Relayout itself, so both branches lay the window out once.
void CAncientArchInfoWnd::ExpandOrRelayout() {
    if (!IsCreated()) return;
    if (collapsed_) {
        ToggleCollapse();
    } else {
        Relayout();
    }
}

// Opens the section and scrolls to its newest entries. The manager's count must already include
// the addition, since Relayout closes a section whose count is 0. Ignored while collapsed.
void CAncientArchInfoWnd::OnGimmickAdded(int32_t section) {
    if (!IsCreated() || collapsed_ || section < 0 || section > 2) return;
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    vanta::SuspendAutoFocus();
    toggle_[static_cast<size_t>(section)].EnableWindow(1);
    toggle_[static_cast<size_t>(section)].SetImageState(1);
    state.openMask = GetOpenMask();
    Relayout();
    // The first layout shows whether a bar is needed. If so, the scroll goes to the last page, for
    // example 2 with 6 entries, and a second layout applies it.
    if (bar_[static_cast<size_t>(section)].IsVisible()) {
        state.scroll[static_cast<size_t>(section)] = std::max(0, state.counts[static_cast<size_t>(section)] - 4);
        Relayout();
    }
    vanta::ResumeAutoFocus();
}

void CAncientArchInfoWnd::ToggleCollapse() {
    if (!IsCreated()) return;
    collapsed_ = !collapsed_;
    if (collapsed_) {
        SetStyle(style & ~kInfoResizeBit, 0);
        Rect r{};
        GetWindowRect(&r);
        // The width is read before Relayout shrinks the window, so that expanding can return to
        // the size the player chose.
        width_ = std::max(minWidth_, r.right - r.left);
        // Relayout never shows or hides the toggles, so both branches here have to do it.
        for (auto& t : toggle_) t.ShowWindow(0);
        std::u16string caption = CaptureName();
        CdxTexFont* font = vanta::GetTexFont(0);
        if (font && font->GetTextExtent(caption.c_str()).cx >= 90) {
            const std::u16string& leader = LookupTextF("FONT_3POINT_LEADER");
            // The leader's full width is set aside before the name is cut: a leader of 9 pixels
            // leaves 77 for the name.
            const int32_t room = kInfoCollapsedCaption - font->GetTextExtent(leader.c_str()).cx;
            char16_t buffer[65] = {};
            font->CopyFittingText(buffer, 64, room, 1000, caption.c_str());
            caption = std::u16string(buffer) + (leader.empty() ? std::u16string() : leader.substr(0, 1));
        }
        SetText(caption.c_str());
    } else {
        SetStyle(style | kInfoResizeBit, 0);
        for (auto& t : toggle_) t.ShowWindow(1);
        SetText(CaptureName().c_str());
    }
    Relayout();
}

// Replaces both halves of the time base, so the countdown restarts from seconds at nowMs.
void CAncientArchInfoWnd::SetTimeCopy(int32_t seconds, uint32_t nowMs) {
    timeCopy_ = seconds;
    tick_ = nowMs;
}

void CAncientArchInfoWnd::Timer(uint32_t nowMs) {
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    // The unsigned subtraction stays right when the millisecond counter wraps around. With 600
    // seconds copied at 1000 ms, a call at 3500 ms gives 2500 / 1000 = 2 elapsed and 598 left. The
    // result stops at 0.
    const int32_t left = std::max(0, timeCopy_ - static_cast<int32_t>((nowMs - tick_) / 1000u));
    timeText_ = ArchRemainingText(left);
    timeValue_.SetText(timeText_.c_str());
    // Reset on each run, so the low colour disappears again once time has been added.
    timeValue_.textColour = kInfoTimeColour;
    if ((left % 86400) / 60 < kInfoLowMinutes && !state.startPhase) {
        timeValue_.textColour = kInfoTimeLowColour;
        // The flag makes the low-time music a single request although this runs on each update. It
        // is set during a boss as well, and in that case the music is not requested.
        if (!state.warning) {
            state.warning = true;
            if (state.bossId == 0) PlayBgm(CAncientArchInfoMng::kLowTimeMusic);
        }
    }
    if (state.CountDown(nowMs)) {
        Rect r{};
        GetWindowRect(&r);
        RefreshRows(r.right - r.left);
    }
    state.UpdateBossBgm();
}

void CAncientArchInfoWnd::PlayTimeAddedEffect() {
    if (!IsCreated()) return;
    Rect time{};
    timeValue_.GetRect(&time);
    timeEffect_.Start(time.left + 32, time.top + 12);
}

int32_t CAncientArchInfoWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    // Scrolling is handled only while this window is visible and active; the timer below runs
    // regardless.
    if (IsVisible() && GetActiveWindow() == this) {
        // The wheel scrolls the open section under the mouse by a row.
        const int32_t delta = GetMouseWheelDelta();
        platform::Point mouse{};
        GetMousePos(&mouse);
        const Rect abs = GetAbsRect();
        for (int32_t s = 0; s < 3 && delta != 0; ++s) {
            const auto i = static_cast<size_t>(s);
            if (!header_[i].IsVisible() || state.counts[i] <= 4) continue;
            Rect bar{};
            bar_[i].GetRect(&bar);
            // The band covers the window's full width at the height of the bar, so the wheel works
            // over the rows too.
            const Rect band{abs.left, abs.top + bar.top, abs.right, abs.top + bar.bottom};
            if (band.Contains(platform::Point{mouse.x, mouse.y})) bar_[i].Scroll(delta > 0 ? -1 : 1);
        }
        for (int32_t s = 0; s < 3; ++s) {
            const auto i = static_cast<size_t>(s);
            if (!header_[i].IsVisible() || state.counts[i] <= 4) continue;
            // Wheel and direct use of the bar both end up as a changed bar position, so this one
            // comparison catches either. The wheel loop runs first so that its step is laid out in
            // the same update.
            if (bar_[i].position != state.scroll[i]) {
                state.scroll[i] = bar_[i].position;
                Relayout();
            }
        }
    }
    Timer(platform::TimeGetTime());
    state.ExpireEffects();
    return CCtrlDialog::Update();
}

// Old markers are cleared before any lookup, so they disappear even when the row turns out to have
// no entry or record.
void CAncientArchInfoWnd::Locate(int32_t s, int32_t r) {
    CMiniMap::Instance().ClearMarkers();
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    const auto& list = state.Section(s);
    // The visible row is turned into a list index: bar position 2 and row 1 mean entry 3.
    const size_t at = static_cast<size_t>(bar_[static_cast<size_t>(s)].position + r);
    if (at >= list.size()) return;
    const GimmickEntry& entry = list[at];
    const GimmickRecord* row = CGimmickContainer::Instance().Find(entry.gimmickId);
    if (row == nullptr) return;
    // Keeps the index into markerKinds within its two used steps, 0 and 1.
    const int32_t step = std::clamp<int32_t>(entry.step, 0, 1);
    for (int32_t j = 0; j < 3; ++j) {
        const ArchCastEntry cast = state.FindCast(row->markerKinds[step][j]);
        // A cast found for the marker kind supplies its own cell; the position from GetMarkerPos
        // is used when there is none. A slot with neither gets no marker.
        if (cast.definitionId > 0) {
            CMiniMap::Instance().SetMarker(j, kInfoMarkerEffect, cast.cellX, cast.cellY, kInfoMarkerMs, 0);
        } else if (const ArchCell cell = state.GetMarkerPos(entry.gimmickId, step, j); cell.Valid()) {
            CMiniMap::Instance().SetMarker(j, kInfoMarkerEffect, cell.x, cell.y, kInfoMarkerMs, 0);
        }
    }
}

int32_t CAncientArchInfoWnd::OnCommand(int32_t command) {
    if (command >= kToggleFirstId && command < kToggleFirstId + 3) {
        // The whole mask is read back from the toggles instead of flipping one bit, so it cannot
        // drift from what they show.
        CAncientArchInfoMng::Instance().openMask = GetOpenMask();
        Relayout();
        return 1;
    }
    if (command >= kLocateFirstId && command < kLocateFirstId + 12) {
        // Undoes the packing from OnCreate: offset 7 is section 1, row 3.
        Locate((command - kLocateFirstId) / 4, (command - kLocateFirstId) % 4);
        return 0;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CAncientArchInfoWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CAncientArchInfoWnd::OnButtonIcon(int32_t icon) {
    if (icon == kCollapseIcon) {
        ToggleCollapse();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(icon);
}

// Both parameters are input and output: the proposed size is replaced by the permitted one. Only
// the width can be changed by dragging, and rows and bars follow at once.
void CAncientArchInfoWnd::OnSizing(int32_t* width, int32_t* height) {
    if (width == nullptr || height == nullptr) return;
    *width = std::clamp(*width, minWidth_, maxWidth_);
    // The height stays the window's own; the caption above it is not part of it.
    *height = Height();
    width_ = *width;
    height_ = *height;
    RefreshRows(*width);
}

// Keys outside the twelve row keys go to the base class. The others are resolved through
// state.scroll at the time of the request, so the text matches the scrolled row.
int32_t CAncientArchInfoWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kTipFirstKey || key >= kTipFirstKey + 12 || request == nullptr) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    const int32_t s = (key - kTipFirstKey) / 4, r = (key - kTipFirstKey) % 4;
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    const auto& list = state.Section(s);
    if (list.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    for (size_t at = static_cast<size_t>(state.scroll[static_cast<size_t>(s)] + r); at < list.size(); ++at) {
        const GimmickRecord* row = CGimmickContainer::Instance().Find(list[at].gimmickId);
        // Entries without a record are passed over, and the text comes from the next entry that
        // has one.
        if (row == nullptr) continue;
        // The text is kept in a member because the request receives a bare pointer to it, which a
        // local string would leave dangling after the return.
        tip_ = s == 2 ? row->text67 : row->text66;
        // Timed entries of the first two sections get their limit added in whole minutes when
        // another is set; 150 seconds appear as 2.
        if (s < 2 && state.another != 0 && (list[at].flags & CAncientArchInfoMng::kFlagTime)) {
            tip_ = FillTextArguments(LookupTextF("GAME_AARCHINFO_BALOON_TIME"),
                                     {TextArgument::Text(tip_.c_str()), TextArgument::Number(list[at].seconds / 60)});
        }
        if (tip_.size() > 255) tip_.resize(255);
        if (!tip_.empty()) static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CAncientArchInfoWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    DrawBands();
    timeEffect_.Draw(GetAbsRect());
}

void CAncientArchInfoWnd::DrawBands() {
    if (collapsed_) return;
    const Rect abs = GetAbsRect();
    Rect label{};
    timeLabel_.GetRect(&label);
    // At least one pixel, so the stretched band keeps a height even if its image reports none.
    const int32_t bandHeight = std::max(1, band_.height);
    const int32_t bandTop = abs.top + label.bottom + 5;
    vanta::DrawImageStretched(band_, abs.left, bandTop, abs.right, bandTop + bandHeight, 1.0f, 0xFFFFFFFF);
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(ArchInfoAnother() ? 2 : 1);
    // Reads the rectangles back from the controls, so the decoration follows whatever Relayout or
    // RefreshRows placed last.
    for (int32_t s = 0; s < 3; ++s) {
        const auto i = static_cast<size_t>(s);
        if (!header_[i].IsVisible()) continue;
        Rect header{}, row{}, bar{};
        header_[i].GetRect(&header);
        rows_[Index(s, 0)].GetRect(&row);
        bar_[i].GetRect(&bar);
        vanta::DrawImageStretched(band_, abs.left, abs.top + header.bottom - 1, abs.right,
                                  abs.top + header.bottom + bandHeight, 1.0f, 0xFFFFFFFF);
        // The section's frame runs along its scroll bar, shown or not.
        if (frames) {
            vanta::DrawFrameImages(this, abs.left + row.left + 2, abs.top + bar.top,
                                   abs.left + row.left + width_ + rowWidth_, abs.top + bar.bottom, *frames, frameColour,
                                   false, 0);
        }
    }
}

void CAncientArchInfoWnd::OnClose() {
    // OnCreate copies this value, so the manager must receive a new time before the window is
    // opened again, or the countdown starts at 0.
    CAncientArchInfoMng::Instance().secondsLeft = 0;
    timeCopy_ = 0;
    tick_ = platform::TimeGetTime();
    timeEffect_.Stop();
    // Tooltip entries are registered with the desktop's tooltip object under this window, so they
    // must be withdrawn when it closes.
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

// Hidden rows and rows with a null text both read as an empty string.
const std::u16string CAncientArchInfoWnd::RowText(int32_t s, int32_t r) const {
    const char16_t* text = rows_[Index(s, r)].GetText();
    return rows_[Index(s, r)].IsVisible() && text ? std::u16string(text) : std::u16string();
}

uint32_t CAncientArchInfoWnd::RowColour(int32_t s, int32_t r) const { return rows_[Index(s, r)].textColour; }

// Can be called repeatedly: map kind 11 makes sure the window exists and is expanded, and any
// other kind destroys it.
void UpdateAncientArchInfoWnd(int32_t mapKind) {
    CAncientArchInfoWnd& w = CAncientArchInfoWnd::Instance();
    if (mapKind != kInfoMapKind) {
        if (w.IsCreated()) w.Destroy();
        return;
    }
    if (!w.IsCreated()) {
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        // Without a desktop, or when Create fails, the window stays uncreated and a later call
        // tries again.
        if (desktop == nullptr) return;
        const LayoutBox base = InfoBox(u"BASE", LayoutBox{0, 0, 300, 300});
        if (!w.Create(u"", kInfoStyle, Rect{0, 0, base.cx, base.cy}, desktop, CAncientArchInfoWnd::kWindowId)) return;
        w.CenterWindow();
        // Relayout does nothing until the window counts as created, so this pass after a
        // successful Create makes sure the final layout and size are applied.
        w.Relayout();
    }
    if (w.Collapsed()) w.ToggleCollapse();
}

void CloseAncientArchInfoWnd() {
    if (CAncientArchInfoWnd::Instance().IsCreated()) CAncientArchInfoWnd::Instance().Destroy();
}

bool IsAncientArchInfoWndOpen() { return CAncientArchInfoWnd::Instance().IsCreated(); }

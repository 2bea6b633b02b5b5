/*
 * Shows the story field's progress in a dialog built on two shared records: StoryUnitState holds
 * rows, counts, scroll positions, open sections and remaining time, StoryFieldState the fold flag
 * and the countdown. OnCreate reads the layout and builds ten fixed row slots for each of two
 * sections; scrolling changes which rows the slots stand for. RefreshLists sizes the window,
 * places and shows the controls, then calls RefreshRowTexts, which relies on those places to fit
 * texts and put marker buttons. Commands, folding, sizing and scroll changes update the shared
 * state first and then go through RefreshLists. Update runs the frame's timers while the window is
 * created.
 */
#include "windows/war/story_field_info_wnd.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "game/story_unit_state.h"
#include "platform/os/clock.h"
#include "services/input_snapshot.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"
#include "windows/war/story_details.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_info.h"

using vanta::Rect;

namespace story_field_info_wnd {
namespace {

constexpr const char* kInfoSettings = "StoryFieldInfo";
constexpr uint32_t kStoryInfoStyle = 0x10C50000;  // visible, caption, sizable, the fold icon
// This bit is part of kStoryInfoStyle. ToggleFold clears it while the window is folded and sets it
// again on unfolding.
constexpr uint32_t kInfoSizableBit = 0x40000;
constexpr uint32_t kInfoToggleStyle = 0x30000002;
constexpr uint32_t kInfoRowColour = 0xFF0099FF;
constexpr uint32_t kInfoLabelColour = 0xFF5A280F;
// Shared by the controls that need no id of their own; OnCommand has no case for it.
constexpr int32_t kInfoPlainId = 16;
constexpr int32_t kInfoLine = 1078;
constexpr int32_t kInfoMarkerAllowance = 14;
constexpr int32_t kInfoRowButtonSize = 12;
constexpr int32_t kInfoFoldedCaption = 179;
constexpr int32_t kInfoFoldedRoom = 176;
constexpr int32_t kStoryInfoMarkerMs = 5000;

WindowPlacement g_infoPlace(kInfoSettings);

WindowParamId StoryInfoLayout() { return WindowParamDoc::FindWindowId(u"UI_STORYFIELD_INFOWND"); }

// A box counts as absent when both its width and height are 0, whatever its position, and then the
// whole fallback is used. A negative width is kept, because the row layout uses it as an inset
// from the right edge.
LayoutBox StoryInfoBox(const char16_t* part, LayoutBox fallback) {
    const LayoutBox box = GetLayoutBox(StoryInfoLayout(), part);
    return box.cx != 0 || box.cy != 0 ? box : fallback;
}

int32_t StoryInfoInt(const char16_t* path, int32_t fallback) {
    int32_t value = fallback;
    return GetWindowParamInt(&value, StoryInfoLayout(), path) ? value : fallback;
}

// Turns position and size into edges. With the fallback row {16, 88, -40, 14} and a shift of -4,
// the result is left 12, top 84, right -28, bottom 98. Such a right edge is not usable by itself,
// so RefreshLists works out the real one from the window's width.
Rect InfoRect(const LayoutBox& b, int32_t dx = 0, int32_t dy = 0) {
    return Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

Rect InfoShifted(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

void InfoPlace(vanta::CCtrlBase& c, const Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

void InfoMakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, const std::u16string& text,
                    uint32_t align, uint32_t colour) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, owner, kInfoPlainId);
    s.SetFont(vanta::GetTexFont(3));
    s.textFormat = 0;
    if (align != 0) s.SetAlign(align);
    s.textColour = colour;
}

vanta::CToolTip* InfoTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->ToolTip() : nullptr;
}

// The row of a section at a slot, with its gimmick record; null when none.
const GimmickRow* InfoRowAt(int32_t s, int32_t slot, const GimmickRecord** record) {
    const StoryUnitState& state = StoryUnitState::Get();
    const auto& rows = state.rows[static_cast<size_t>(s)];
    const int32_t at = state.scrollTop[static_cast<size_t>(s)] + slot;
    if (at < 0 || at >= static_cast<int32_t>(rows.size())) return nullptr;
    const GimmickRow& row = rows[static_cast<size_t>(at)];
    *record = CGimmickContainer::Instance().Find(row.gimmickId);
    return *record != nullptr ? &row : nullptr;
}

// Decides whether a row gets a minimap button. It asks for the first marker position only, while
// MarkRow tries three; a negative coordinate means there is no position.
bool InfoHasMarker(const GimmickRow& row, const GimmickRecord& record) {
    if (row.kind != 0 && row.kind != 1) return false;
    const std::array<int32_t, 2> at = StoryUnitState::Get().GetGimmickMarkerPos(row.gimmickId, row.kind, 0, record);
    return at[0] >= 0 && at[1] >= 0;
}

}  // namespace
}  // namespace story_field_info_wnd

using namespace story_field_info_wnd;

CStoryFieldInfoWnd& CStoryFieldInfoWnd::Instance() {
    static CStoryFieldInfoWnd window;
    return window;
}

// The singleton is destroyed at program exit, so a window that is still open then is taken down
// here.
CStoryFieldInfoWnd::~CStoryFieldInfoWnd() {
    if (IsCreated()) DestroyCtrl();
}

// The flag lives in the shared state and not in the window, so OnCreate has to reset it for each
// new window.
bool CStoryFieldInfoWnd::Folded() const { return GetStoryFieldState().infoFolded; }

std::u16string CStoryFieldInfoWnd::FieldName() const {
    const StoryCaptureRecord* field = CStoryFieldContainer::Instance().Find(StoryUnitState::Get().fieldId);
    return field != nullptr ? field->text4 : std::u16string();
}

// The layout values must be read before the controls are made, since their rectangles come from
// them. The state's row counts then decide which sections start open.
int32_t CStoryFieldInfoWnd::OnCreate() {
    timeEffect_.Stop();
    StoryFieldState& windows = GetStoryFieldState();
    StoryUnitState& state = StoryUnitState::Get();
    windows.infoFolded = false;
    const LayoutBox base = StoryInfoBox(u"BASE", LayoutBox{0, 0, 240, 200});
    const LayoutBox minimum = StoryInfoBox(u"MINIMUM", LayoutBox{0, 0, 190, 22});
    const LayoutBox tab = StoryInfoBox(u"TAB", LayoutBox{8, 64, 96, 18});
    const LayoutBox btn = StoryInfoBox(u"BTN", LayoutBox{190, 66, 14, 14});
    const LayoutBox row = StoryInfoBox(u"STATIC", LayoutBox{16, 88, -40, 14});
    const LayoutBox scbar = StoryInfoBox(u"SCBAR", LayoutBox{-24, 0, 16, 64});
    sectionStep_ = StoryInfoInt(u"BASE/CODE[@KEY='addY']", 90);
    baseWidth_ = base.cx;
    baseHeight_ = base.cy;
    minWidth_ = minimum.cx;
    minHeight_ = minimum.cy;
    minX_ = StoryInfoInt(u"BASE/CODE[@KEY='minX']", base.cx);
    // Raising the maximum to at least the minimum keeps the bounds in order for std::clamp in
    // OnSizing, which requires that.
    maxX_ = std::max(minX_, StoryInfoInt(u"BASE/CODE[@KEY='maxX']", base.cx));
    minY_ = StoryInfoInt(u"BASE/CODE[@KEY='minY']", base.cy);
    maxY_ = std::max(minY_, StoryInfoInt(u"BASE/CODE[@KEY='maxY']", base.cy));
    // Normally negative: the fallback -40 is the distance from the window's right edge to the end
    // of a row. In a window 240 wide, rows end at 200.
    rowWidth_ = row.cx;
    subY_ = StoryInfoInt(u"BASE/CODE[@KEY='subY']", 0);
    sub_ = 0;
    tab_ = InfoRect(tab);
    row_ = InfoRect(row, -4, -4);
    // The left and right edges are offsets from the window's right side. With the fallback, -24
    // and -8 put a bar 16 wide at 216 in a window 240 wide.
    bar_ = InfoRect(scbar);
    const int32_t addX = StoryInfoInt(u"BTN/CODE[@KEY='addX']", 18);
    // Both toggles share one line, the second moved right by addX: with the fallbacks they begin
    // at 190 and 208.
    toggleRects_ = {InfoRect(btn), InfoRect(btn, addX)};

    // Paired with ResumeAutoFocus after the last control is made, so that creating the controls
    // does not move the focus. Nothing may return between the two calls.
    vanta::SuspendAutoFocus();
    for (int32_t s = 0; s < 2; ++s) {
        Section& sec = sections_[Index(s)];
        sec.header.Create(0, tab_, this, kInfoPlainId);
        sec.header.tabWidth = tab_.right - tab_.left;
        sec.header.tabHeight = tab_.bottom - tab_.top;
        sec.header.SetTabCount(1);
        // A header alone: no tab page under it, which would cover the first row.
        sec.header.pageImage = ImageRecord{};
        vanta::CTabCtrl::Tab t;
        vanta::LookupUiSpriteImage(3841 + s, &t.normal);
        vanta::LookupUiSpriteImage(3841 + s, &t.selected);
        vanta::LookupUiSpriteImage(3841 + s, &t.disabled);
        sec.header.SetTabImages(0, t);
        sec.header.SetCurSel(0);
        sec.header.ShowWindow(0);
        sec.toggle.Create(kInfoToggleStyle, toggleRects_[Index(s)], this, kToggleFirstId + s);
        // Each section uses three images in a row: 3843 to 3845 for section 0 and 3846 to 3848 for
        // section 1.
        const int32_t image = 3843 + 3 * s;
        sec.toggle.SetImages(image, image + 1, -1);
        sec.toggle.SetFocusAndDisabledImages(-1, image + 2);
    }
    InfoMakeStatic(timeLabel_, this, InfoRect(StoryInfoBox(u"LIMIT", LayoutBox{12, 26, 90, 14}), -4, -4),
                   LookupTextF("GAME_STORYFIELDINFO_REMAIN_TIME"), 0, kInfoLabelColour);
    InfoMakeStatic(timeValue_, this, InfoRect(StoryInfoBox(u"TIME", LayoutBox{130, 26, 100, 14}), -4, -4), u"", 0x80,
                   kStoryInfoTimeColour);
    pointRects_ = {InfoRect(StoryInfoBox(u"FIELDPOINT", LayoutBox{12, 44, 90, 14}), -4, -4),
                   InfoRect(StoryInfoBox(u"POINT", LayoutBox{130, 44, 100, 14}), -4, -4)};
    InfoMakeStatic(pointLabel_, this, pointRects_[0], LookupTextF("GAME_STORYFIELDINFO_FIELDPOINT"), 0, kInfoLabelColour);
    InfoMakeStatic(pointValue_, this, pointRects_[1], u"", 0x80, kInfoRowColour);
    for (int32_t s = 0; s < 2; ++s) {
        Section& sec = sections_[Index(s)];
        // All ten slots are made once, hidden, at a pitch of 16. Later refreshes move, fill and
        // show them instead of creating new ones.
        for (int32_t r = 0; r < kSlots; ++r) {
            vanta::CStatic& label = sec.rows[static_cast<size_t>(r)];
            label.Create(0, u"", InfoShifted(row_, 0, r * kRowPitch), this, kInfoPlainId);
            label.SetFont(vanta::GetTexFont(0));
            label.textFormat = 0;
            vanta::CButton& b = sec.buttons[static_cast<size_t>(r)];
            b.Create(vanta::kStyleVisible, Rect{0, 0, kInfoRowButtonSize, kInfoRowButtonSize}, this,
                     kRowButtonFirstId + kSlots * s + r);
            b.SetImages(3849, 3852, 3850);
            b.SetFocusAndDisabledImages(3851, 3849);
            b.ShowWindow(0);
        }
        sec.bar.Create(0, Rect{baseWidth_ + bar_.left, row_.top + 2, baseWidth_ + bar_.left + (bar_.right - bar_.left),
                               row_.top + 2 + 4 * kRowPitch + 2},
                       this, kInfoPlainId);
        sec.bar.SetImages(97);
        sec.bar.page = kSlots;
        sec.bar.SetRange(0, 0);
        sec.bar.SetPos(state.scrollTop[Index(s)]);
        sec.bar.ShowWindow(0);
    }
    vanta::ResumeAutoFocus();
    vanta::LookupUiSpriteImage(kInfoLine, &line_);

    // The time left and the tick taken with it form the base the countdown is worked out from, so
    // the two must be set together.
    windows.infoCountdownTime = state.remainTime;
    windows.infoCountdownTick = platform::TimeGetTime();
    SetText(FieldName().c_str());
    SetCaptionFont(vanta::GetTexFont(1));
    // A section that already has rows starts open. ToggleMask then reads the toggles back, so this
    // must come before openSections is set; whatever mask an earlier window left is replaced.
    for (int32_t s = 0; s < 2; ++s) {
        if (state.rowCount[Index(s)] > 0) sections_[Index(s)].toggle.SetImageState(1);
    }
    visibleRows_ = {4, 4};
    state.openSections = ToggleMask();
    RefreshLists();
    return CCtrlDialog::OnCreate();
}

// Bit 0 stands for section 0 and bit 1 for section 1, so 3 means both are open. The toggles are
// the source here; RefreshLists goes the other way and sets the toggles from the state.
int32_t CStoryFieldInfoWnd::ToggleMask() const {
    int32_t mask = 0;
    for (int32_t s = 0; s < 2; ++s) {
        if (sections_[Index(s)].toggle.GetCheck() == 1) mask |= 1 << s;
    }
    return mask;
}

// Clears every slot, also those not in use, and removes their tooltip areas, which would otherwise
// still answer over the empty space.
void CStoryFieldInfoWnd::HideSection(int32_t s) {
    Section& sec = sections_[Index(s)];
    vanta::CToolTip* tips = InfoTips();
    sec.header.ShowWindow(0);
    for (int32_t r = 0; r < kSlots; ++r) {
        sec.rows[static_cast<size_t>(r)].SetText(u"");
        sec.rows[static_cast<size_t>(r)].ShowWindow(0);
        sec.buttons[static_cast<size_t>(r)].ShowWindow(0);
        if (tips != nullptr) tips->DelTool(this, kTipFirstKey + kSlots * s + r);
    }
    sec.bar.SetRange(0, 0);
    sec.bar.ShowWindow(0);
}

// Rebuilds the layout from the state: first the window's size, then each open section from top to
// bottom, and the texts last. It may be called at any time and does nothing while the window is
// not created.
void CStoryFieldInfoWnd::RefreshLists() {
    if (!IsCreated()) return;
    StoryUnitState& state = StoryUnitState::Get();
    const bool folded = Folded();
    // The layout may ask for everything below the time line to move up by subY. The field points
    // are then hidden, as their line is what gives up the space.
    sub_ = subY_;
    pointLabel_.ShowWindow(!folded && sub_ == 0 ? 1 : 0);
    pointValue_.ShowWindow(!folded && sub_ == 0 ? 1 : 0);
    timeLabel_.ShowWindow(folded ? 0 : 1);
    timeValue_.ShowWindow(folded ? 0 : 1);
    for (int32_t s = 0; s < 2; ++s) {
        InfoPlace(sections_[Index(s)].toggle, InfoShifted(toggleRects_[Index(s)], 0, -sub_));
        sections_[Index(s)].toggle.ShowWindow(folded ? 0 : 1);
        // A section without rows cannot stay open. The bit must be cleared before the mask is read
        // below, or the height would include an empty section.
        if (state.rowCount[Index(s)] < 1) state.openSections &= ~(1 << s);
    }
    // Folding closes both sections for this layout only; openSections keeps its bits, so unfolding
    // brings the same sections back.
    const int32_t open = folded ? 0 : state.openSections;
    const bool open0 = (open & 1) != 0;
    int32_t width = baseWidth_, height = 0;
    if (folded) {
        width = minWidth_;
        height = minHeight_ - sub_;
    } else {
        int32_t stacked = tab_.top - sub_;
        for (int32_t s = 0; s < 2; ++s) {
            if (open & (1 << s)) stacked += sectionStep_;
        }
        // Each open section adds sectionStep_, which covers four rows, and section 0 adds 16 for
        // each row beyond four. With the fallbacks and both sections open this is 64 + 180 = 244,
        // and with six visible rows in section 0 it is 276.
        height = std::max(stacked, minY_ - sub_) + (open0 ? (visibleRows_[0] - 4) * kRowPitch : 0);
    }
    SetWindowPos(0, 0, 0, width, height, vanta::kSizeOnly);

    vanta::CToolTip* tips = InfoTips();
    // These two rectangles move down as open sections are placed. A closed section leaves them as
    // they are, so section 1 takes section 0's place when that one is closed.
    Rect header = InfoShifted(tab_, 0, -sub_);
    Rect rowTop = InfoShifted(row_, 0, -sub_);
    for (int32_t s = 0; s < 2; ++s) {
        Section& sec = sections_[Index(s)];
        const int32_t count = state.rowCount[Index(s)];
        const int32_t visible = std::min(visibleRows_[Index(s)], count);
        // An empty section has its toggle switched off and disabled, so it cannot be opened until
        // a row arrives.
        if (visible < 1) {
            sec.toggle.SetImageState(0);
            sec.toggle.EnableWindow(0);
        } else {
            sec.toggle.EnableWindow(1);
        }
        if (!(open & (1 << s))) {
            HideSection(s);
            continue;
        }
        // A section grown taller may show rows above its old top.
        int32_t& top = state.scrollTop[Index(s)];
        // Must happen before InfoRowAt is called, which reads scrollTop. With 7 rows and 4 visible
        // the top is at most 3; when 6 become visible it drops to 1, and the slots stay filled.
        top = std::clamp(top, 0, std::max(0, count - visible));
        InfoPlace(sec.header, header);
        sec.header.ShowWindow(1);
        sec.toggle.SetImageState(1);
        for (int32_t r = 0; r < kSlots; ++r) {
            vanta::CStatic& label = sec.rows[static_cast<size_t>(r)];
            const GimmickRecord* record = nullptr;
            const GimmickRow* row = r < visible ? InfoRowAt(s, r, &record) : nullptr;
            // The old area is removed first in every case: the row may have moved, or the slot may
            // now be empty and must not keep a tooltip.
            if (tips != nullptr) tips->DelTool(this, kTipFirstKey + kSlots * s + r);
            if (row == nullptr) {
                label.SetText(u"");
                label.ShowWindow(0);
                sec.buttons[static_cast<size_t>(r)].ShowWindow(0);
                continue;
            }
            // rowWidth_ is negative, so the right edge follows the window's width and rows widen
            // with it.
            const Rect at = InfoShifted(Rect{rowTop.left, rowTop.top, width + rowWidth_, rowTop.bottom}, 0, r * kRowPitch);
            InfoPlace(label, at);
            label.textColour = StoryInfoRowColour(s, *row, *record);
            label.ShowWindow(1);
            if (tips != nullptr) {
                const Rect tip = InfoShifted(at, -4, 2);
                tips->AddTool(this, nullptr, &tip, kTipFirstKey + kSlots * s + r);
            }
        }
        const int32_t rows = visibleRows_[Index(s)];
        sec.bar.SetWindowPos(0, width + bar_.left, rowTop.top + 2, bar_.right - bar_.left, rows * kRowPitch + 2,
                             vanta::kPlaceOnly);
        sec.bar.page = rows;
        sec.bar.SetRange(0, count);
        sec.bar.SetPos(state.scrollTop[Index(s)]);
        sec.bar.ShowWindow(1);
        // The distance to the next section: six visible rows give 2 * 16 + 90 = 122 with the
        // fallback step.
        const int32_t step = (rows - 4) * kRowPitch + sectionStep_;
        header = InfoShifted(header, 0, step);
        rowTop = InfoShifted(rowTop, 0, step);
    }
    // Has to come last, because it skips hidden headers and labels and measures from the
    // rectangles set above.
    RefreshRowTexts();
}

// Fills the slots that RefreshLists has shown, without moving the rows. RunFrame calls it alone
// when a row's time changes, which spares a full layout.
void CStoryFieldInfoWnd::RefreshRowTexts() {
    if (!IsCreated()) return;
    Rect r{};
    GetWindowRect(&r);
    // Takes over the window's present width. A width below minX_, such as the folded one in the
    // fallback layout, is passed over, so the width to unfold to is kept.
    if (r.right - r.left >= minX_) baseWidth_ = r.right - r.left;
    if (Folded()) return;
    StoryUnitState& state = StoryUnitState::Get();
    CdxTexFont* font = vanta::GetTexFont(0);
    for (int32_t s = 0; s < 2; ++s) {
        Section& sec = sections_[Index(s)];
        if (!sec.header.IsVisible()) continue;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            vanta::CStatic& label = sec.rows[static_cast<size_t>(slot)];
            vanta::CButton& button = sec.buttons[static_cast<size_t>(slot)];
            const GimmickRecord* record = nullptr;
            const GimmickRow* row = label.IsVisible() ? InfoRowAt(s, slot, &record) : nullptr;
            if (row == nullptr) continue;
            Rect at{};
            label.GetRect(&at);
            const bool marker = InfoHasMarker(*row, *record);
            // The room runs from the label's left edge to the row's right end, less the space for
            // a button. With the fallbacks and a marker that is -40 + 240 - 14 - 12 = 174.
            const int32_t available = rowWidth_ + baseWidth_ - (marker ? kInfoMarkerAllowance : 0) - at.left;
            const std::u16string text = FitStoryInfoRowText(StoryInfoRowText(*row, *record), *row, *record, available);
            label.SetText(text.c_str());
            if (marker) {
                const int32_t textWidth =
                    font != nullptr ? font->GetTextExtent(text.c_str()).cx : 10 * static_cast<int32_t>(text.size());
                // The button follows the end of the fitted text, so it has to be placed again
                // whenever the text changes. Without a font the width is estimated at 10 for each
                // character.
                button.SetWindowPos(0, at.left + textWidth + 5, at.top + 2, 0, 0, vanta::kMoveOnly);
                button.ShowWindow(1);
            } else {
                button.ShowWindow(0);
            }
        }
        Rect bar{};
        sec.bar.GetRect(&bar);
        // Only the left edge is set anew; the top and the size stay as RefreshLists left them.
        sec.bar.SetWindowPos(0, baseWidth_ + bar_.left, bar.top, 0, 0, vanta::kMoveOnly);
        sec.bar.ShowWindow(1);
        sec.bar.page = visibleRows_[Index(s)];
        sec.bar.SetRange(0, state.rowCount[Index(s)]);
        sec.bar.ClampPos();
    }
    ShowFieldPoints();
}

void CStoryFieldInfoWnd::ShowFieldPoints() {
    if (!IsCreated()) return;
    const std::string digits = std::to_string(StoryUnitState::Get().fieldPoints);
    // The digits are plain ASCII, so copying them one by one into 16-bit characters is enough.
    pointValue_.SetText(std::u16string(digits.begin(), digits.end()).c_str());
}

// Shows the newest rows: 12 rows with a page of 4 give position 8. With fewer rows than the page
// the difference is negative, and ClampPos brings it into range. A section whose bar is hidden,
// closed or folded away, is left alone.
void CStoryFieldInfoWnd::ScrollToEnd(int32_t s) {
    Section& sec = sections_[Index(s)];
    if (!sec.bar.IsVisible()) return;
    StoryUnitState& state = StoryUnitState::Get();
    sec.bar.SetPos(state.rowCount[Index(s)] - sec.bar.page);
    sec.bar.ClampPos();
    // Stored before RefreshLists, which sets the bar from scrollTop and would otherwise put it
    // back to the old place.
    state.scrollTop[Index(s)] = sec.bar.position;
    RefreshLists();
}

// Switches the shared flag first, because RefreshLists reads it to choose between the folded and
// the full size. The width is saved on folding so that unfolding can return to it.
void CStoryFieldInfoWnd::ToggleFold() {
    if (!IsCreated()) return;
    StoryFieldState& windows = GetStoryFieldState();
    std::u16string title = FieldName();
    if (windows.infoFolded) {
        windows.infoFolded = false;
        SetStyle(style | kInfoSizableBit, 0);
    } else {
        windows.infoFolded = true;
        SetStyle(style & ~kInfoSizableBit, 0);
        Rect r{};
        GetWindowRect(&r);
        baseWidth_ = r.right - r.left;
        baseHeight_ = r.bottom - r.top;
        CdxTexFont* font = vanta::GetTexFont(1);
        // A caption wider than 179 is cut to fit 176 less the leader's width, so there is room for
        // the leader after it. The full name is fetched again on each call, so unfolding shows it
        // uncut.
        if (font != nullptr && font->GetTextExtent(title.c_str()).cx > kInfoFoldedCaption) {
            const std::u16string& leader = LookupTextF("FONT_3POINT_LEADER");
            const int32_t room = kInfoFoldedRoom - (leader.empty() ? 0 : font->GetTextExtent(leader.c_str()).cx);
            char16_t buffer[256] = {};
            font->CopyFittingText(buffer, 255, room, 1000, title.c_str());
            title = std::u16string(buffer) + (leader.empty() ? std::u16string() : leader.substr(0, 1));
        }
    }
    SetText(title.c_str());
    RefreshLists();
    // After unfolding, each open section jumps to its last rows. After folding the bars are hidden
    // and these calls do nothing.
    for (int32_t s = 0; s < 2; ++s) ScrollToEnd(s);
}

// The row must already be in the state, since RefreshLists reads the counts from there and would
// close an empty section again. While folded the call is ignored and the section's open bit does
// not change.
void CStoryFieldInfoWnd::OnRowAdded(int32_t section) {
    if (!IsCreated() || Folded() || section < 0 || section > 1) return;
    StoryUnitState& state = StoryUnitState::Get();
    vanta::SuspendAutoFocus();
    sections_[Index(section)].toggle.SetImageState(1);
    state.openSections = ToggleMask();
    RefreshLists();
    ScrollToEnd(section);
    vanta::ResumeAutoFocus();
}

// Adjusts the size asked for while the window is being resized. The height moves in whole rows,
// and just section 0 can grow; with it closed, the height is fixed by the open sections.
void CStoryFieldInfoWnd::OnSizing(int32_t* width, int32_t* height) {
    if (width == nullptr || height == nullptr) return;
    StoryUnitState& state = StoryUnitState::Get();
    *width = std::clamp(*width, minX_, maxX_);
    const int32_t open = state.openSections;
    const int32_t n = ((open & 1) ? 1 : 0) + ((open & 2) ? 1 : 0);
    const int32_t base = tab_.top - sub_ + n * sectionStep_;
    if ((open & 1) && *height >= base) {
        // The extra height is rounded down to whole rows. With both sections open and the
        // fallbacks, base is 244; a height of 300 leaves 56, which makes 3 rows and a height of
        // 292.
        const int32_t grown = base + (*height - base) / kRowPitch * kRowPitch;
        // Section 0 never asks for more rows than it has slots for.
        const int32_t fullest = base + (kSlots - 4) * kRowPitch;
        *height = std::min({grown, maxY_ - sub_ + n * sectionStep_, fullest});
    } else {
        *height = base;
    }
    *height = std::max(*height, minY_ - sub_);
    baseWidth_ = *width;
    baseHeight_ = *height;
    if (!Folded()) {
        // Section 1 stays at four rows; the height gained goes to section 0.
        visibleRows_[1] = 4;
        if (open & 1) {
            int32_t f = state.rowCount[0] > 0 ? sectionStep_ : 0;
            if ((open & 2) && state.rowCount[1] > 0) f += sectionStep_;
            // The reverse of the height sum in RefreshLists: a height of 292 with both sections
            // filled gives (292 - 64 - 180) / 16 + 4 = 7 rows. The limit of kSlots matters because
            // there are no labels beyond it.
            visibleRows_[0] = std::clamp((sub_ + *height - tab_.top - f) / kRowPitch + 4, 1, kSlots);
        }
    }
    RefreshLists();
}

// The frame's work comes first, so that the time line shows this frame's text and colour. Row
// texts are fitted again only when a row's time changed, as measuring them each frame would be
// wasted work.
void CStoryFieldInfoWnd::RunFrame(uint32_t nowMs) {
    const bool ticked = RunStoryInfoFrame(nowMs);
    const StoryFieldState& windows = GetStoryFieldState();
    timeValue_.SetText(windows.infoTimeText.c_str());
    timeValue_.textColour = windows.infoTimeColour;
    if (ticked) RefreshRowTexts();
}

// Scrolling needs the window to be visible and active, but RunFrame is outside that test: the
// countdown and the timers go on while another window has the focus.
int32_t CStoryFieldInfoWnd::Update() {
    if (!IsCreated()) return CCtrlDialog::Update();
    StoryUnitState& state = StoryUnitState::Get();
    if (IsVisible() && GetActiveWindow() == this) {
        const int32_t delta = GetMouseWheelDelta();
        platform::Point mouse{};
        GetMousePos(&mouse);
        const Rect abs = GetAbsRect();
        for (int32_t s = 0; s < 2 && delta != 0; ++s) {
            Section& sec = sections_[Index(s)];
            if (!(state.openSections & (1 << s)) || !sec.bar.IsVisible()) continue;
            Rect bar{};
            sec.bar.GetRect(&bar);
            // The strip spans the window's full width at the bar's height, so the wheel scrolls a
            // section from anywhere over its rows.
            const Rect wide{abs.left, abs.top + bar.top, abs.right, abs.top + bar.bottom};
            if (wide.Contains(vanta::Point{mouse.x, mouse.y})) sec.bar.Scroll(delta < 0 ? 1 : -1);
        }
        for (int32_t s = 0; s < 2; ++s) {
            Section& sec = sections_[Index(s)];
            if (!(state.openSections & (1 << s))) continue;
            // Compares the bar with the stored top, so it picks up a move by the wheel above as
            // well as one made on the bar itself. RefreshLists runs only on a real change.
            if (sec.bar.position != state.scrollTop[Index(s)]) {
                state.scrollTop[Index(s)] = sec.bar.position;
                RefreshLists();
            }
        }
    }
    RunFrame(platform::TimeGetTime());
    return CCtrlDialog::Update();
}

// Old markers are cleared before the row is looked up, so they go even when the slot no longer has
// a row. Each of the three positions has its own marker number, and those with a negative
// coordinate are skipped.
void CStoryFieldInfoWnd::MarkRow(int32_t s, int32_t slot) {
    CMiniMap::Instance().ClearMarkers();
    const GimmickRecord* record = nullptr;
    const GimmickRow* row = InfoRowAt(s, slot, &record);
    if (row == nullptr) return;
    for (int32_t d = 0; d < 3; ++d) {
        const std::array<int32_t, 2> at = StoryUnitState::Get().GetGimmickMarkerPos(row->gimmickId, row->kind, d, *record);
        if (at[0] >= 0 && at[1] >= 0) {
            CMiniMap::Instance().SetMarker(d, StoryUnitState::kGimmickMarkerEffect, at[0], at[1], kStoryInfoMarkerMs, 0);
        }
    }
}

int32_t CStoryFieldInfoWnd::OnCommand(int32_t command) {
    if (command == kToggleFirstId || command == kToggleFirstId + 1) {
        // The mask is read from the toggles, so their check state must already have changed when
        // the command arrives.
        StoryUnitState::Get().openSections = ToggleMask();
        RefreshLists();
        ScrollToEnd(command - kToggleFirstId);
        return 1;
    }
    if (command >= kRowButtonFirstId && command < kRowButtonFirstId + 2 * kSlots) {
        // Undoes the numbering used in OnCreate: command 16436 is 13 past the first button id,
        // which gives section 1, slot 3.
        MarkRow((command - kRowButtonFirstId) / kSlots, (command - kRowButtonFirstId) % kSlots);
        return 0;
    }
    return 0;
}

int32_t CStoryFieldInfoWnd::OnButtonIcon(int32_t icon) {
    if (icon == kFoldIcon) {
        ToggleFold();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(icon);
}

// The key gives section and slot the same way as a button id. Keys outside the twenty row keys, or
// a null request, go to the base class; 0 means there is nothing to show.
int32_t CStoryFieldInfoWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key < kTipFirstKey || key >= kTipFirstKey + 2 * kSlots || request == nullptr) {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    const int32_t s = (key - kTipFirstKey) / kSlots;
    const GimmickRecord* record = nullptr;
    const GimmickRow* row = InfoRowAt(s, (key - kTipFirstKey) % kSlots, &record);
    if (row == nullptr) return 0;
    if (s == 0) {
        tip_ = record->text66;
        // With this flag the time left is added in whole minutes, rounded down: a timeLeft of 150
        // gives 2.
        if (row->flags & 2) {
            tip_ = FillTextArguments(LookupTextF("GAME_STORYFIELDINFO_BALOON_TIME"),
                                     {TextArgument::Text(tip_.c_str()), TextArgument::Number(row->timeLeft / 60)});
        }
    } else {
        tip_ = record->text67;
    }
    if (tip_.empty()) return 0;
    // The request gets a pointer and not a copy. The text is therefore kept in the member tip_,
    // and the pointer holds until the next tooltip is built.
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CStoryFieldInfoWnd::StartTimeEffect() {
    if (!IsCreated()) return;
    Rect time{};
    timeValue_.GetRect(&time);
    // The start point is relative to the window, taken from the time value's rectangle; Draw
    // passes the window's present place, so the effect follows when the window is moved.
    timeEffect_.Start(time.left + 32, time.top + 12);
}

// The base class draws first, so that the lines and frames lie on top of the dialog. The time
// effect comes last and is drawn in the folded state too.
void CStoryFieldInfoWnd::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    if (!Folded()) {
        const Rect abs = GetAbsRect();
        // An image record with no height still gives a line one pixel high.
        const int32_t lineHeight = std::max(1, line_.height);
        const int32_t lineTop = abs.top + pointRects_[0].bottom + 5 - sub_;
        vanta::DrawImageStretched(line_, abs.left, lineTop, abs.right, lineTop + lineHeight, 1.0f, 0xFFFFFFFF);
        vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
        for (int32_t s = 0; s < 2; ++s) {
            Section& sec = sections_[Index(s)];
            if (!sec.header.IsVisible()) continue;
            Rect header{}, row{}, bar{};
            sec.header.GetRect(&header);
            sec.rows[0].GetRect(&row);
            sec.bar.GetRect(&bar);
            vanta::DrawImageStretched(line_, abs.left, abs.top + header.top, abs.right, abs.top + header.top + lineHeight,
                                      1.0f, 0xFFFFFFFF);
            if (frames != nullptr) {
                // The frame takes its height from the scroll bar, which was sized to the visible
                // rows, and its right edge from the end of the rows, so the bar stays outside it.
                vanta::DrawFrameImages(this, abs.left + row.left + 2, abs.top + bar.top,
                                       abs.left + baseWidth_ + rowWidth_, abs.top + bar.bottom, *frames, 0xFFFFFFFF,
                                       false, 0);
            }
        }
    }
    timeEffect_.Draw(GetAbsRect());
}

// Clears the remaining time in both shared records. OnCreate starts from remainTime, so a window
// opened later counts from 0 unless the time has been set anew. The place is saved and the
// tooltips are removed before the base class closes the window.
void CStoryFieldInfoWnd::OnClose() {
    StoryFieldState& windows = GetStoryFieldState();
    StoryUnitState::Get().remainTime = 0;
    windows.infoCountdownTime = 0;
    windows.infoCountdownTick = platform::TimeGetTime();
    timeEffect_.Stop();
    const Rect r = GetAbsRect();
    g_infoPlace.Remember(r.left, r.top);
    if (vanta::CToolTip* tips = InfoTips()) tips->DelAllTools(this);
    CCtrlDialog::OnClose();
}

std::u16string CStoryFieldInfoWnd::RowText(int32_t s, int32_t slot) const {
    const vanta::CStatic& label = sections_[Index(s)].rows[static_cast<size_t>(slot)];
    // A hidden label may still hold text from an earlier layout, so visibility is checked first.
    return label.IsVisible() ? StoryStaticText(label) : std::u16string();
}

uint32_t CStoryFieldInfoWnd::RowColour(int32_t s, int32_t slot) const {
    return sections_[Index(s)].rows[static_cast<size_t>(slot)].textColour;
}

bool CStoryFieldInfoWnd::RowButtonShown(int32_t s, int32_t slot) const {
    return sections_[Index(s)].buttons[static_cast<size_t>(slot)].IsVisible();
}

std::u16string CStoryFieldInfoWnd::TimeText() const { return StoryStaticText(timeValue_); }

std::u16string CStoryFieldInfoWnd::PointText() const { return StoryStaticText(pointValue_); }

// ---- the handlers' side -----------------------------------------------------------

bool IsStoryFieldInfoWndOpen() { return CStoryFieldInfoWnd::Instance().IsCreated() != 0; }

void OpenStoryFieldInfoWnd() {
    CStoryFieldInfoWnd& w = CStoryFieldInfoWnd::Instance();
    if (w.IsCreated()) {
        // An open window is not created again; ToggleFold is called only when folded, since it
        // would otherwise fold the window.
        if (w.Folded()) w.ToggleFold();
        return;
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = StoryInfoBox(u"BASE", LayoutBox{0, 0, 240, 200});
    // Created without a caption; OnCreate sets the field's name.
    if (!w.Create(u"", kStoryInfoStyle, g_infoPlace.OpenRect(base), desktop, CStoryFieldInfoWnd::kWindowId)) return;
    g_infoPlace.Track(&w);
    // A kept place of 0, 0 counts as none, and the window is centred.
    if (g_infoPlace.x == 0 && g_infoPlace.y == 0) w.CenterWindow();
    w.RefreshLists();
}

void DestroyStoryFieldInfoWnd() {
    if (IsStoryFieldInfoWndOpen()) CStoryFieldInfoWnd::Instance().Destroy();
}

void RefreshStoryFieldInfoWnd() {
    CStoryFieldInfoWnd& w = CStoryFieldInfoWnd::Instance();
    if (!w.IsCreated()) return;
    if (w.Folded()) {
        // ToggleFold ends with its own RefreshLists, so the lists are rebuilt on both paths.
        w.ToggleFold();
    } else {
        w.RefreshLists();
    }
}

// The flying castle information window.
#include "windows/castle/fcastle_info_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "game/castle_state.h"
#include "platform/os/clock.h"
#include "services/window_registry.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kCastleInfoLayout = u"UI_FCASTLEINFO_WND";
constexpr uint32_t kCastleInfoStyle = 0x12C00000u;
constexpr int32_t kCastleInfoTabId = 8951;
constexpr int32_t kCastleInfoLineSprite = 1078;
constexpr int32_t kCastleInfoFillSprite = 521;
constexpr int32_t kCastleInfoBackSprite = 532;  // left, middle, right
constexpr int32_t kCastleInfoLevelTag = 720;
constexpr int32_t kCastleInfoHeld = 2634, kCastleInfoNotHeld = 2635;
// Two pictures a tab, the selected one first. Tab 2 has 2632 selected and 2633 normal, which ends
// the run just before the held marker's 2634.
constexpr int32_t kCastleInfoTabFirst = 2628;
constexpr uint32_t kCastleInfoCentred = 0x20, kCastleInfoRight = 0x80;
constexpr int32_t kCastleInfoLineHeight = 2;

int32_t CastleInfoId() { return WindowParamDoc::FindWindowId(kCastleInfoLayout); }

LayoutBox CastleInfoBox(const char16_t* name) { return GetLayoutBox(CastleInfoId(), name); }

int32_t CastleInfoStep(const char16_t* key) {
    // Starts at 0, so if the layout supplies no value the rows that use this step lie on top of
    // one another.
    int32_t step = 0;
    GetWindowParamInt(&step, CastleInfoId(), key);
    return step;
}

// A static at the box moved by (dx, dy - shift up by 4 where the layout says so).
void CastleInfoStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const LayoutBox& b, int32_t dy, bool moved,
                      int32_t font, uint32_t align, const std::u16string& text) {
    // The shift applies to the left and the top alike and keeps the size. A box at (20, 30) with
    // dy 18 and moved set lands at (16, 44).
    const int32_t m = moved ? 4 : 0;
    // All statics share the window's own id, so they cannot be told apart by id and are reached
    // through the window's members.
    s.Create(vanta::kStyleVisible, text.c_str(), Rect{b.px - m, b.py - m + dy, b.px - m + b.cx, b.py - m + dy + b.cy},
             parent, CFCastleInfoWnd::kWindowId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.SetMargins(2, 0);  // a 16-pixel row holds a line
    s.textColour = CFCastleInfoWnd::kTextColour;
    s.textFormat = align;
}

void CastleInfoPicture(vanta::CPicBox& p, vanta::CCtrlBase* parent, const LayoutBox& b, int32_t dy, bool moved,
                       int32_t image) {
    const int32_t m = moved ? 4 : 0;
    p.Create(vanta::kStyleVisible, Rect{b.px - m, b.py - m + dy, b.px - m + b.cx, b.py - m + dy + b.cy}, parent,
             CFCastleInfoWnd::kWindowId);
    p.SetImage(image);
}

// Skips controls that were not created, so the tab code can run over whole arrays without testing
// each control.
void CastleInfoShow(vanta::CCtrlBase& c, bool shown) {
    if (c.IsCreated()) c.ShowWindow(shown ? 1 : 0);
}

// The number becomes part of the text's key: format GAME_FCASTLE_INFO_MSG_TAG%d with 1 looks up
// GAME_FCASTLE_INFO_MSG_TAG1.
std::u16string CastleInfoText(const char* format, int32_t n) { return LookupTextF(format, n); }

std::u16string CastleInfoNumber(const char16_t* format, int64_t n) {
    return FillTextArguments(format, {TextArgument::Number(n)});
}

// Takes desktop coordinates, so callers add the window's absolute position first. If the image or
// its texture is not available, nothing is drawn.
void CastleInfoStretch(int32_t sprite, const Rect& to) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(sprite, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, to.left, to.top, to.right, to.bottom, 1.0f, 0xFFFFFFFF);
    }
}

Rect CastleInfoRectOf(const LayoutBox& b) { return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy}; }

}  // namespace

// ---- rules ----

bool FCastleBaseTimeShown(int32_t state, int32_t time) {
    if (time == 0) return true;
    // Times 1 and 2 belong to the state of the same number. In state 2, times 0 and 2 are shown
    // and time 1 is not; in state 0 only time 0 is.
    return (state == 1 && time == 1) || (state == 2 && time == 2);
}

std::u16string FCastleBaseTimeText(int32_t state, int32_t time, uint32_t value) {
    if (!FCastleBaseTimeShown(state, time)) return LookupTextF("%s", "GAME_FCASTLE_INFO_BASE_NO_TIME");
    const platform::LocalTime t = platform::LocalTimeOfEpoch(value);
    // A value that does not turn into a proper date gives an empty text, which is kept apart from
    // the "no time" text above for a time that does not apply to the state.
    if (t.year <= 0 || t.month < 1 || t.month > 12) return u"";
    return FillTextArguments(LookupTextF("%s", "GAME_FCASTLE_INFO_BASE_TIME"),
                             {TextArgument::Number(t.year), TextArgument::Number(t.month), TextArgument::Number(t.day),
                              TextArgument::Number(t.hour), TextArgument::Number(t.minute)});
}

int32_t FCastleGaugeFill(int32_t value, int32_t fullWidth) {
    // Values are thousandths of the full width, and the fraction is cut off: 455 on a width of 120
    // gives 54.6, so 54 pixels.
    return static_cast<int32_t>(static_cast<double>(value) * 0.001 * fullWidth);
}

int32_t CFCastleInfoTabCtrl::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request == nullptr || key < 0 || key >= CFCastleInfoWnd::kTabs) return vanta::CTabCtrl::GetToolTip(key, request, extra);
    // The request keeps a bare pointer to the characters, so the string has to outlive this call.
    // It stays valid until the next tab tooltip on the same thread replaces it.
    thread_local std::u16string text;
    text = LookupTextF("GAME_FCASTLE_INFO_HELP_TAB%d", key);
    // Returning 0 for an empty text means no tooltip is offered, and the request is left
    // untouched.
    if (text.empty()) return 0;
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

// ---- the window ----

CFCastleInfoWnd& CFCastleInfoWnd::Instance() {
    static CFCastleInfoWnd window;
    return window;
}

int32_t CFCastleInfoWnd::OnCreate() {
    // Paired with the resume at the end, after the last control has been created; a return added
    // in between would leave auto focus suspended.
    vanta::SuspendAutoFocus();
    const LayoutBox tab = CastleInfoBox(u"TAB");
    tabs_.Create(vanta::kStyleVisible, CastleInfoRectOf(tab), this, kCastleInfoTabId);
    tabs_.SetTabCount(kTabs);
    tabs_.tabWidth = CastleInfoStep(u"TAB/CODE[@KEY='imag_cx']");
    tabs_.tabHeight = CastleInfoStep(u"TAB/CODE[@KEY='imag_cy']");
    for (int32_t n = 0; n < kTabs; ++n) {
        vanta::CTabCtrl::Tab t;
        // Tab 1 takes 2631 for normal and 2630 for selected. The disabled picture is the normal
        // one again.
        vanta::LookupUiSpriteImage(kCastleInfoTabFirst + 1 + 2 * n, &t.normal);
        vanta::LookupUiSpriteImage(kCastleInfoTabFirst + 2 * n, &t.selected);
        vanta::LookupUiSpriteImage(kCastleInfoTabFirst + 1 + 2 * n, &t.disabled);
        tabs_.SetTabImages(n, t);
    }
    tabs_.SetCurSel(0);
    // The window object is static and outlives its closing, so the tab of the last visit has to be
    // cleared. It must agree with the tab control, or Update would see a change of tab.
    tab_ = 0;
    // The gauge rectangles are kept relative to a gauge's own corner, so one set serves all five
    // gauges and DrawGauge adds the place.
    gaugeFill_ = CastleInfoRectOf(CastleInfoBox(u"IMG_GAUGE"));
    for (int32_t i = 0; i < 3; ++i) {
        const std::u16string name = u"IMG_GAUGEBG_" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        gaugeBack_[static_cast<size_t>(i)] = CastleInfoRectOf(CastleInfoBox(name.c_str()));
    }
    const LayoutBox rateNumber = CastleInfoBox(u"IMG_GAUGERATE_NUM"), rateSign = CastleInfoBox(u"IMG_GAUGERATE_SIGN");
    rateNumber_ = {rateNumber.px, rateNumber.py};
    rateSign_ = {rateSign.px, rateSign.py};
    rateNumberStep_ = CastleInfoStep(u"IMG_GAUGERATE_NUM/CODE[@KEY='addX']");
    rateSignStep_ = CastleInfoStep(u"IMG_GAUGERATE_SIGN/CODE[@KEY='addX']");

    // Row i of a group lies at its box plus i times the group's step. The castle step also spaces
    // the foundation list further down, and the base step spaces both the points and the times.
    const int32_t castleStep = CastleInfoStep(u"STC_CASTLE_ADDPOS/CODE[@KEY='addY']");
    const int32_t msgStep = CastleInfoStep(u"STC_MSG_ADDPOS/CODE[@KEY='addY']");
    const int32_t baseStep = CastleInfoStep(u"STC_BASE_ADDPOS/CODE[@KEY='addY']");
    const int32_t expanStep = CastleInfoStep(u"STC_EXPAN_ADDPOS/CODE[@KEY='addY']");
    for (int32_t i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        CastleInfoStatic(castleTags_[k], this, CastleInfoBox(u"STC_CASTLE_TAG"), castleStep * i, true, 1, 0,
                         CastleInfoText("GAME_FCASTLE_INFO_CASTLE_TAG%d", i));
    }
    CastleInfoStatic(castleName_, this, CastleInfoBox(u"STC_CASTLE_NAME"), 0, false, 1, kCastleInfoCentred, u"");
    castleName_.mode = 2;
    CastleInfoStatic(castleLevel_, this, CastleInfoBox(u"STC_CASTLE_LV"), 0, false, 1, kCastleInfoCentred, u"");
    const LayoutBox gauge = CastleInfoBox(u"IMG_CASTLE_LVGAUGE");
    // Only the corner is needed, since the size comes from the shared gauge rectangles.
    castleGauge_ = {gauge.px, gauge.py};
    for (int32_t i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        CastleInfoStatic(messageTags_[k], this, CastleInfoBox(u"STC_MSG_TAG"), msgStep * i, true, 1, 0,
                         CastleInfoText("GAME_FCASTLE_INFO_MSG_TAG%d", i));
        CastleInfoStatic(messages_[k], this, CastleInfoBox(u"STC_MSG"), msgStep * i, true, 0, 0, u"");
    }
    for (int32_t i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        CastleInfoStatic(basePointTags_[k], this, CastleInfoBox(u"STC_BASE_POINT_TAG"), baseStep * i, true, 1, 0,
                         CastleInfoText("GAME_FCASTLE_INFO_BASE_POINT_TAG%d", i));
        CastleInfoStatic(basePoints_[k], this, CastleInfoBox(u"STC_BASE_POINT"), baseStep * i, true, 1,
                         kCastleInfoRight, u"");
    }
    for (int32_t i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        CastleInfoStatic(baseTimeTags_[k], this, CastleInfoBox(u"STC_BASE_TIME_TAG"), baseStep * i, true, 1, 0,
                         CastleInfoText("GAME_FCASTLE_INFO_BASE_TIME_TAG%d", i));
        CastleInfoStatic(baseTimes_[k], this, CastleInfoBox(u"STC_BASE_TIME"), baseStep * i, true, 1, 0, u"");
    }
    CastleInfoStatic(expansionPointTag_, this, CastleInfoBox(u"STC_EXPAN_POINT_TAG"), 0, true, 1, 0,
                     LookupTextF("%s", "GAME_FCASTLE_INFO_EXPAN_POINT_TAG"));
    CastleInfoStatic(expansionPoints_, this, CastleInfoBox(u"STC_EXPAN_POINT"), 0, true, 1, kCastleInfoRight, u"");
    const LayoutBox sectionGauge = CastleInfoBox(u"IMG_EXPAN_SECT_GAUGE");
    for (int32_t i = 0; i < 4; ++i) {
        const auto k = static_cast<size_t>(i);
        CastleInfoStatic(sectionTags_[k], this, CastleInfoBox(u"STC_EXPAN_SECT_TAG"), expanStep * i, true, 1, 0,
                         CastleInfoText("GAME_FCASTLE_INFO_EXPAN_SECT_TAG%d", i));
        CastleInfoPicture(sectionLevelTags_[k], this, CastleInfoBox(u"IMG_EXPAN_SECT_LVTAG"), expanStep * i, false,
                          kCastleInfoLevelTag);
        CastleInfoStatic(sectionLevels_[k], this, CastleInfoBox(u"IMG_EXPAN_SECT_LV"), expanStep * i, false, 1,
                         kCastleInfoCentred, u"");
        // Section gauges are not controls: their places are stored here and DrawAlt paints them,
        // which is why hiding the section's controls does not hide them.
        sectionGauges_[k] = {sectionGauge.px, sectionGauge.py + expanStep * i};
    }
    for (int32_t r = 0; r < kFoundationRows; ++r) {
        const auto k = static_cast<size_t>(r);
        CastleInfoStatic(foundationNames_[k], this, CastleInfoBox(u"STC_CASTLE_BASE_NAME"), castleStep * r, true, 1, 0,
                         u"");
        CastleInfoPicture(foundationIcons_[k], this, CastleInfoBox(u"STC_CASTLE_BASE_ICON"), castleStep * r, true,
                          kCastleInfoHeld);
        CastleInfoStatic(foundationHaves_[k], this, CastleInfoBox(u"STC_CASTLE_BASE_HAVE"), castleStep * r, true, 1, 0,
                         u"");
    }
    Rect bar{};
    GetLayoutRect(&bar, CastleInfoId(), u"SCR_BAR");
    bar_.Create(vanta::kStyleVisible, bar, this, kWindowId);
    bar_.SetImages(97);
    // The page must match the number of foundation rows created above, so that the last page fills
    // the list.
    bar_.page = kFoundationRows;
    bar_.SetRange(0, CFCastleFoundationContainer::Instance().Count());
    bar_.SetPos(0);
    // Matches the position just set, so Update does not take the first frame for a scroll.
    lastPosition_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Covers the first two tabs. The third tab's rows depend on the scroll position too and are shown
// or hidden by RefreshCastleList, while the castle's name, level and messages stay visible on
// every tab.
void CFCastleInfoWnd::ShowTabControls() {
    for (int32_t i = 0; i < 2; ++i) {
        CastleInfoShow(basePointTags_[static_cast<size_t>(i)], tab_ == 0);
        CastleInfoShow(basePoints_[static_cast<size_t>(i)], tab_ == 0);
    }
    for (int32_t i = 0; i < 3; ++i) {
        CastleInfoShow(baseTimeTags_[static_cast<size_t>(i)], tab_ == 0);
        CastleInfoShow(baseTimes_[static_cast<size_t>(i)], tab_ == 0);
    }
    CastleInfoShow(expansionPointTag_, tab_ == 1);
    CastleInfoShow(expansionPoints_, tab_ == 1);
    for (int32_t i = 0; i < 4; ++i) {
        CastleInfoShow(sectionTags_[static_cast<size_t>(i)], tab_ == 1);
        CastleInfoShow(sectionLevelTags_[static_cast<size_t>(i)], tab_ == 1);
        CastleInfoShow(sectionLevels_[static_cast<size_t>(i)], tab_ == 1);
    }
}

void CFCastleInfoWnd::Refresh() {
    // Lets callers refresh whenever castle data changes without asking first whether the window is
    // open.
    if (!IsCreated()) return;
    const FCastleInfo& info = GetFCastleInfo();
    castleName_.SetText(info.castleName.c_str());
    castleLevel_.SetText(CastleInfoNumber(u"%d", info.level).c_str());
    messages_[0].SetText(CastleInfoText("GAME_FCASTLE_INFO_MSG_RIGHT%d", info.right).c_str());
    // State 4 shares the text of state 3. The state itself is unchanged, so the times below are
    // still judged by the real value.
    messages_[1].SetText(CastleInfoText("GAME_FCASTLE_INFO_MSG_STATE%d", info.state == 4 ? 3 : info.state).c_str());
    const int32_t points[2] = {info.materialPoints, info.secondPoints};
    for (size_t i = 0; i < 2; ++i) {
        basePoints_[i].SetText(CastleInfoNumber(u"%d P", points[i]).c_str());
        // The colour is set both ways each time, because a control that once showed a negative
        // value would otherwise keep that colour.
        basePoints_[i].textColour = points[i] < 0 ? kNegativeColour : kTextColour;
    }
    for (int32_t n = 0; n < 3; ++n) SetBaseTime(n);
    // The first of the two expansion values is the record's first word.
    const auto expansion = static_cast<int32_t>(static_cast<uint32_t>(info.thirdPoints >> 32));
    expansionPoints_.SetText(CastleInfoNumber(u"%d P", expansion).c_str());
    for (size_t i = 0; i < 4; ++i) sectionLevels_[i].SetText(CastleInfoNumber(u"%d", info.sectionLevels[i]).c_str());
    ShowTabControls();
    // Needed on every tab and not just the list's own, because this call is also what hides the
    // rows and the scroll bar on the other two.
    RefreshCastleList();
}

void CFCastleInfoWnd::SetBaseTime(int32_t n) {
    // The index picks the row, the stored value and the rule in FCastleBaseTimeShown together, so
    // anything outside 0 to 2 is dropped.
    if (n < 0 || n > 2) return;
    const FCastleInfo& info = GetFCastleInfo();
    baseTimes_[static_cast<size_t>(n)].SetText(
        FCastleBaseTimeText(info.state, n, info.baseTimes[static_cast<size_t>(n)]).c_str());
}

void CFCastleInfoWnd::RefreshCastleList() {
    const CFCastleFoundationContainer& table = CFCastleFoundationContainer::Instance();
    const int32_t count = table.Count();
    const bool listed = tab_ == 2;
    bar_.ShowWindow(listed ? 1 : 0);
    // Away from the list tab the range is empty. The position is clamped after the range is set,
    // because the rows below are counted from it.
    bar_.SetRange(0, listed ? count : 0);
    bar_.ClampPos();
    bar_.UpdateThumb();
    // The low 32 bits hold one flag for each foundation; the flag's bit number is the foundation's
    // id.
    const auto mask = static_cast<uint32_t>(GetFCastleInfo().value);
    for (int32_t r = 0; r < kFoundationRows; ++r) {
        const auto k = static_cast<size_t>(r);
        // Ids start at 1, so id 0 never gets a row. At position 0 the first row shows id 1, and at
        // position 3 it shows id 4.
        const int32_t id = bar_.position + r + 1;
        // With a count of 5, ids 1 to 4 are listed and the remaining rows are hidden.
        const bool shown = listed && id < count;
        CastleInfoShow(foundationNames_[k], shown);
        CastleInfoShow(foundationIcons_[k], shown);
        CastleInfoShow(foundationHaves_[k], shown);
        if (!shown) continue;
        // An id without a table row still takes up its line: the name is empty, and the marker and
        // text follow the flag.
        const FoundationRecord* row = table.FindRow(id);
        foundationNames_[k].SetText(row != nullptr ? row->name.c_str() : u"");
        // A mask of 0xA has bits 1 and 3 set, so foundations 1 and 3 are shown as held.
        const bool held = ((mask >> (id % 32)) & 1u) != 0;
        const uint32_t colour = held ? kTextColour : kNotHeldColour;
        foundationNames_[k].textColour = colour;
        foundationHaves_[k].textColour = colour;
        foundationHaves_[k].SetText(
            LookupTextF("%s", held ? "GAME_FCASTLE_INFO_CASTLE_HAVE" : "GAME_FCASTLE_INFO_CASTLE_NOHAVE").c_str());
        foundationIcons_[k].SetImage(held ? kCastleInfoHeld : kCastleInfoNotHeld);
    }
    // Records the position the rows now show. Update and the wheel handler compare with it, so the
    // list is refilled only after a scroll.
    lastPosition_ = bar_.position;
}

void CFCastleInfoWnd::DrawGauge(int32_t gauge, int32_t x, int32_t y, int32_t value, bool withNumber) {
    (void)gauge;  // the five gauges share their pictures
    for (int32_t i = 0; i < 3; ++i) {
        // Offset works on a copy, which keeps the stored rectangle relative for the next gauge.
        Rect r = gaugeBack_[static_cast<size_t>(i)];
        r.Offset(x, y);
        CastleInfoStretch(kCastleInfoBackSprite + i, r);
    }
    // The width passed is the fill's right edge, so the result counts from the gauge's corner and
    // not from the fill's left edge. With left 2, right 102 and value 500, the fill runs from x +
    // 2 to x + 51.
    const int32_t w = FCastleGaugeFill(value, gaugeFill_.right);
    if (w > 0) {
        CastleInfoStretch(kCastleInfoFillSprite,
                          Rect{x + gaugeFill_.left, y + gaugeFill_.top, x + w, y + gaugeFill_.bottom});
    }
    if (!withNumber) return;
    const int32_t nx = x + rateNumber_.x, ny = y + rateNumber_.y;
    // A full gauge is 1000, so the value is in tenths of a percent: 455 is split into 45 here and
    // 5 for the next number, with a glyph from the sign's place next to each other's step.
    UINumberImage::DrawNumberEx(nx, ny, value / 10, 2, 0, 0, false);
    UINumberImage::DrawNumberEx(nx + rateNumberStep_, ny, value % 10, 1, 0, 0, false);
    UINumberImage::DrawGlyph(x + rateSign_.x, y + rateSign_.y, 1, 0);
    UINumberImage::DrawGlyph(x + rateSign_.x + rateSignStep_, y + rateSign_.y, 0, 0);
}

void CFCastleInfoWnd::DrawAlt() {
    // The base class draws first, so the line and the gauges come out on top of it.
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // Starts on the last pixel row of the tab control, so the line touches the tabs without a gap.
    const int32_t lineY = abs.top + tabs_.rect.bottom - 1;
    CastleInfoStretch(kCastleInfoLineSprite, Rect{abs.left + 1, lineY, abs.right - 1, lineY + kCastleInfoLineHeight});
    const FCastleInfo& info = GetFCastleInfo();
    // Drawn before the tab test because the castle's level gauge belongs to every tab.
    DrawGauge(0, abs.left + castleGauge_.x, abs.top + castleGauge_.y, info.levelValue, true);
    if (tab_ != 1) return;
    for (int32_t i = 0; i < 4; ++i) {
        const vanta::Point& at = sectionGauges_[static_cast<size_t>(i)];
        DrawGauge(i + 1, abs.left + at.x, abs.top + at.y, info.sectionValues[static_cast<size_t>(i)], true);
    }
}

int32_t CFCastleInfoWnd::Update() {
    // The tab control is polled here instead of sending a command. A change is taken up only while
    // this window is visible and active; until then tab_ keeps the old tab and the contents stay
    // consistent with it.
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && tabs_.GetCurSel() != tab_) {
        tab_ = tabs_.GetCurSel();
        Refresh();
    }
    // Catches moves made with the scroll bar itself. After a change of tab the position has
    // already been recorded by Refresh, so the list is not filled a second time.
    if (tab_ == 2 && bar_.position != lastPosition_) RefreshCastleList();
    return CCtrlDialog::Update();
}

int32_t CFCastleInfoWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // Returning 0 reports the wheel as not handled on the other tabs, when another window is
    // active and when the pointer is outside.
    if (tab_ != 2 || vanta::CCtrlBase::GetActiveWindow() != this || !ContainsPoint(x, y)) return 0;
    // One wheel notch is 120, and turning it up is positive while the list position grows
    // downwards, hence the sign: 240 scrolls by -2. A delta below one notch is cut to 0.
    bar_.Scroll(-(delta / 120));
    if (bar_.position != lastPosition_) RefreshCastleList();
    return 1;
}

// ---- openers ----

void ToggleFCastleInfoWnd() {
    CFCastleInfoWnd& w = CFCastleInfoWnd::Instance();
    // A second call closes the window, so the same action serves to open and to close it.
    if (w.IsCreated()) {
        w.Destroy();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // CenterWindow below replaces the corner, so in effect BASE supplies the window's size.
    const LayoutBox base = CastleInfoBox(u"BASE");
    if (w.Create(LookupTextF("%s", "GAME_FCASTLE_INFO_TITLE").c_str(), kCastleInfoStyle,
                 Rect{base.px, base.py, base.px + base.cx, base.py + base.cy}, desktop,
                 CFCastleInfoWnd::kWindowId) == 0) {
        return;
    }
    w.CenterWindow();
    w.Activate();
    // OnCreate leaves the changing texts empty and all tabs' controls visible, so this first
    // refresh is what fills them and hides those of the other tabs.
    w.Refresh();
}

// Does nothing for a closed window, unlike the toggle, which would open it.
void CloseFCastleInfoWnd() {
    CFCastleInfoWnd& w = CFCastleInfoWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsFCastleInfoWndOpen() { return CFCastleInfoWnd::Instance().IsCreated(); }

void RegisterFCastleInfoWindow() {
    RegisterWindowAction("ToggleFCastleInfoWnd", ToggleFCastleInfoWnd);
    RegisterWindowAction("CloseFCastleInfoWnd", CloseFCastleInfoWnd);
    GameWindowEntry entry;
    entry.name = "CFCastleInfoWnd";
    // Close-all gets the plain close function and not the toggle, so it can never open the window.
    entry.close = CloseFCastleInfoWnd;
    entry.isOpen = IsFCastleInfoWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 8;
    RegisterGameWindow(std::move(entry));
}

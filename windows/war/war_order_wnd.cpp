/*
 * Shows the war orders held by CWarOrderMng in two windows, a big one with a comment panel and a
 * small one. The free functions first turn an order into texts, colours and a WarOrderDetail
 * without touching a control. RefreshDetail then copies that detail into the labels, while Draw
 * paints the rows and keeps the running time current. Both forms share CWarOrderWndBase, one
 * remembered position and the manager's display settings. Opening a form closes both first, and a
 * changed selection needs RefreshDetail before the detail lines follow it.
 */
#include "windows/war/war_order_wnd.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/war_order_tables.h"
#include "engine3d/image_draw.h"
#include "services/log/log_lines.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/guide/mini_map.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_layout.h"
#include "windows/war/war_orders.h"

using vanta::Rect;

namespace war_order_wnd {
namespace {

constexpr uint32_t kBigStyle = 0x10C58000;
constexpr uint32_t kMiniStyle = 0x10C18000;
constexpr uint32_t kFilterTagColour = 0xFF5A280F;
constexpr uint32_t kSelectionColour = 0x7F0000FF;
constexpr int32_t kRowClock = 3334;
constexpr int32_t kLabelBar = 1078;
constexpr int32_t kBigTipFirst = 10701;
constexpr int32_t kBigDetailTipFirst = 10728;
constexpr int32_t kMiniDetailTipFirst = 10761;
constexpr size_t kTipChars = 63;
// A comment segment longer than this gets one extra line break, in FormatWarOrderComment.
constexpr size_t kCommentSegment = 32;
constexpr uint32_t kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;
constexpr uint32_t kKeyRepeatBit = 0x4000;  // the key was down before
constexpr int32_t kValueWidth = 48;
constexpr uint32_t kAlignValueRight = 0x80;

// One placement serves both forms, so a switch between big and small opens the new window where
// the old one was closed.
WindowPlacement& OrderPlace() {
    static WindowPlacement place("WarOrderWin", true);
    return place;
}

void MakeOrderLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                    const std::u16string& text = {}, uint32_t colour = kWarOrderDefaultColour) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.SetMargins(0, 0);
    s.textColour = colour;
    s.textFormat = 0;
}

// A null text becomes an empty string here, because building a std::u16string from a null pointer
// is undefined.
std::u16string OrderLabelText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

// SetWindowPos takes a width and height, so the rectangle's right and bottom edges are converted
// here.
void PlaceOrderCtrl(vanta::CCtrlBase& c, const Rect& r) {
    c.SetWindowPos(0, r.left, r.top, r.right - r.left, r.bottom - r.top, vanta::kPlaceOnly);
}

const WarOrderInfo* OrderInfo(int32_t id) { return CWarOrderInfoContainer::Instance().Find(id); }

bool OrderParamExists(int32_t id) { return id > 0 && CWarOrderParamContainer::Instance().Find(id) != nullptr; }

// The war's state as the windows use it: 0 greys the detail lines, and 1 makes the countdown run,
// shows the marker buttons and lets Update check the areas.
int32_t OrderTimerMode() { return GetWarOrderData().resultState; }

// Minutes above 0 are filled into the form's own text, 0 gives the text for the last minute, and a
// negative value gives an empty string, which blanks the value label.
std::u16string TimeValueText(bool mini, int32_t minutes) {
    if (minutes < 0) return {};
    if (minutes == 0) return LookupTextF("GAME_WARORDERWND_DETAIL_MINI_PARAM1_LAST");
    return FillTextArguments(LookupTextF(mini ? "GAME_WARORDERWND_DETAIL_MINI_PARAM1" : "GAME_WARORDERWND_DETAIL_TIME"),
                             {TextArgument::Number(minutes)});
}

// Counts UTF-16 units, not displayed characters.
std::u16string Cut(std::u16string text, size_t chars) {
    if (text.size() > chars) text.resize(chars);
    return text;
}

}  // namespace
}  // namespace war_order_wnd

using namespace war_order_wnd;

// The model.

std::vector<WarOrderEntry> WarOrderVisibleOrders(int32_t filter) {
    // An entry without a positive id and number ends the list, so nothing behind it is shown.
    // Filter 1 keeps every order before that point; another value keeps those whose result is
    // below 1, the undecided ones. The entries are copies, so a caller may change the manager
    // while it holds them.
    std::vector<WarOrderEntry> out;
    for (const WarOrderEntry& e : CWarOrderMng::Instance().Orders()) {
        if (e.id <= 0 || e.number <= 0) break;
        if (filter == 1 || e.result < 1) out.push_back(e);
    }
    return out;
}

// Gives the minutes left for the order's timed target. -1 stands for no time to show: no timed
// target, a decided one, a negative value or exactly 0 seconds left. For example, 3725 seconds
// left is 1 hour and 2 whole minutes, so 62, and 59 seconds left is 0.
int32_t WarOrderTimedMinutes(const WarOrderEntry& e, uint32_t nowMs) {
    if (e.timed < 0 || e.timed > 2) return -1;
    const auto t = static_cast<size_t>(e.timed);
    // The state is read as signed, so the undecided mark 255 becomes -1 and fails the test; 1 to
    // 127 count as decided.
    if (static_cast<int8_t>(e.states[t]) >= 1) return -1;
    const int32_t value = e.values[t];
    if (value < 0) return -1;
    int64_t seconds = value;
    // The start value is lowered by the elapsed time only while the war runs; otherwise the full
    // value is shown. The unsigned subtraction stays right when the millisecond tick wraps: a
    // start 1000 ms before the wrap and a now of 2000 give 3000 ms, so 3 seconds.
    if (OrderTimerMode() == 1) seconds -= static_cast<int64_t>((nowMs - e.startTick) / 1000);
    if (seconds == 0) return -1;
    // Overdue time is counted on the positive amount and then shifted by one, so it can never come
    // out as 0, which would read as the last minute. 30 seconds over gives -1 and 90 seconds over
    // gives -2.
    if (seconds < 0) return static_cast<int32_t>(-((-seconds % 86400) / 3600 * 60 + (-seconds % 3600) / 60)) - 1;
    return static_cast<int32_t>((seconds % 86400) / 3600 * 60 + (seconds % 3600) / 60);
}

// The first match decides for a set colour, then failure, then success. Among undecided orders the
// new colour is applied last and so covers the little time colour.
uint32_t WarOrderRowColour(const WarOrderEntry& e, uint32_t nowMs) {
    if (e.colour >= 0) return e.colour == 0 ? kWarOrderTableColour : kWarOrderDefaultColour;
    if (e.result == 2) return kWarOrderFailureColour;
    if (e.result == 1) return kWarOrderSuccessColour;
    uint32_t colour = kWarOrderDefaultColour;
    // The -1 of WarOrderTimedMinutes is also below 4, so a timed target without a time to show
    // takes this colour too.
    if (e.timed >= 0 && WarOrderTimedMinutes(e, nowMs) < 4) colour = kWarOrderLittleTimeColour;
    if (e.newFlag != 0) colour = kWarOrderNewColour;
    return colour;
}

// Follows the same order as WarOrderRowColour but leaves out the new flag, so a new order's title
// still shows when its time is short.
uint32_t WarOrderTitleColour(const WarOrderEntry& e, uint32_t nowMs) {
    if (e.colour >= 0) return e.colour == 0 ? kWarOrderTableColour : kWarOrderDefaultColour;
    if (e.result == 2) return kWarOrderFailureColour;
    if (e.result == 1) return kWarOrderSuccessColour;
    if (e.timed >= 0 && WarOrderTimedMinutes(e, nowMs) <= 3) return kWarOrderLittleTimeColour;
    return kWarOrderDefaultColour;
}

std::u16string WarOrderRowText(const WarOrderEntry& e) {
    // The number is padded to two digits and parted from the name by a full-width space, so order
    // 3 starts with "03".
    return FillTextArguments(u"%02d\u3000%s", {TextArgument::Number(e.number), TextArgument::Text(e.name.c_str())});
}

// Turns the table's "$R" marks into line breaks. The lines argument is how many text lines fit the
// comment label; with none there is no text, and with up to four the long segments are broken up
// first.
std::u16string FormatWarOrderComment(const std::u16string& comment, int32_t lines) {
    if (lines <= 0) return {};
    std::u16string text = comment;
    if (lines <= 4) {
        std::u16string broken;
        size_t start = 0;
        for (size_t mark = text.find(u"$R"); mark != std::u16string::npos; mark = text.find(u"$R", start)) {
            std::u16string segment = text.substr(start, mark - start);
            // A segment is split once, after 32 characters: 40 characters become 32 and 8, and 70
            // become 32 and 38. This covers segments that end in a mark; the tail after the last
            // mark is appended as it is.
            if (segment.size() > kCommentSegment) segment.insert(kCommentSegment, u"$R");
            broken += segment + u"$R";
            start = mark + 2;
        }
        // When the comment ends with a mark, start equals the size, for which substr returns an
        // empty string and does not throw.
        text = broken + text.substr(start);
    }
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both characters of the mark are consumed here, the second by the extra step of i. A lone
        // "$", also at the very end, is copied unchanged.
        if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'R') {
            out.push_back(u'\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Works out everything the detail part shows for the selected order, as plain data. RefreshDetail
// puts it into the labels, and ShowComment takes the comment from it.
WarOrderDetail BuildWarOrderDetail(bool mini, uint32_t nowMs) {
    WarOrderDetail d;
    CWarOrderMng& mng = CWarOrderMng::Instance();
    // With nothing selected, the first line carries a single label as a hint and the other lines
    // stay empty.
    if (mng.Selected() < 1) {
        d.title = LookupTextF("GAME_WARORDERWND_DETAIL_TAG");
        d.lines[0].shown = true;
        d.lines[0].labelShown = true;
        d.lines[0].label = LookupTextF("GAME_WARORDERWND_DETAIL0");
        return d;
    }
    // An id below 1 asks the manager for the selected order.
    const WarOrderEntry e = mng.GetOrder(-1);
    const WarOrderInfo* info = OrderInfo(e.id);
    const std::u16string& tag = LookupTextF("GAME_WARORDERWND_DETAIL_TAG");
    d.title = mini ? FillTextArguments(u"%s%02d", {TextArgument::Text(tag.c_str()), TextArgument::Number(e.number)})
                   : FillTextArguments(u"%s%02d\u3000%s", {TextArgument::Text(tag.c_str()), TextArgument::Number(e.number),
                                                          TextArgument::Text(e.name.c_str())});
    d.titleColour = WarOrderTitleColour(e, nowMs);
    // Without a table row there are no targets or comment to show, so the detail ends with the
    // title.
    if (info == nullptr) return d;
    d.comment = info->text;
    // Differs from the group 0 or above of a first target, so that target's label is shown.
    int32_t previousGroup = -2;
    for (size_t i = 0; i < 3; ++i) {
        const WarOrderBlock& target = info->blocks[i];
        WarOrderDetailLine& line = d.lines[i];
        // A skipped block still records its group, so a following target of the same group counts
        // as a continuation and may go without its label.
        if ((!mini && target.paramId < 1) || target.group == -1) {
            previousGroup = target.group;
            continue;
        }
        // Here previousGroup is left alone, unlike in the skip above. In the small form a block
        // without a parameter ends up here if its group is not -1.
        if (!OrderParamExists(target.paramId)) continue;
        line.shown = true;
        // With value16 at 1 every shown target has its label; otherwise a label appears where the
        // group changes. Groups 0, 0, 1 give labels on the first and third lines.
        line.labelShown = info->value16 == 1 || target.group != previousGroup;
        previousGroup = target.group;
        // The small form picks its label by the line's position, the big form by the target's
        // group.
        line.label = mini ? LookupTextF("GAME_WARORDERWND_DETAIL_MINI_TAG%d", static_cast<int32_t>(i))
                          : LookupTextF("GAME_WARORDERWND_DETAIL%d", target.group);
        const bool targetDecided = static_cast<int8_t>(e.states[i]) >= 1;
        const bool orderDecided = e.result > 0;
        if (OrderTimerMode() == 0) {
            line.labelColour = line.colour = kWarOrderInactiveColour;
        } else {
            // The label always takes the colour of its group, while the target's text and value
            // take it once the target is decided.
            line.labelColour = target.group != 0 ? kWarOrderFailureColour : kWarOrderSuccessColour;
            line.colour = targetDecided ? line.labelColour : kWarOrderDefaultColour;
        }
        // A decided target shows the result text in place of its own while the order itself is
        // still open, provided value16 is 0. Once the order has a result, the target's own text
        // comes back.
        line.text = info->value16 == 0 && targetDecided && !orderDecided ? LookupTextF("GAME_WARORDERWND_DETAIL_RESULT")
                                                                         : target.text;
        if (!targetDecided && !orderDecided) {
            const WarOrderParam* param = CWarOrderParamContainer::Instance().Find(target.paramId);
            // A slot counts when its entry in counted holds its own index. The value shown is what
            // is left of the parameter's total: with a total of 10 and 3 done it is 7, and a count
            // still at -1 or 0 shows the full 10.
            if (e.counted[i] == static_cast<int32_t>(i) && param != nullptr) {
                const int32_t count = e.values[i] >= 1 ? param->values[4] - e.values[i] : param->values[4];
                line.value = FillTextArguments(
                    LookupTextF(mini ? "GAME_WARORDERWND_DETAIL_MINI_PARAM0" : "GAME_WARORDERWND_DETAIL_ENEMY"),
                    {TextArgument::Number(count)});
            } else if (e.timed == static_cast<int32_t>(i)) {
                line.value = TimeValueText(mini, WarOrderTimedMinutes(e, nowMs));
            }
        }
        // The button is offered while the war runs, for an open target of an open order.
        line.marker = OrderTimerMode() == 1 && target.value >= 0 && !targetDecided && !orderDecided;
    }
    return d;
}

// The shared form.

CWarOrderWndBase::~CWarOrderWndBase() {
    // Cleared first so that a close reached from this destructor does not write to the static
    // placement, which was created after the window object and is therefore destroyed before it.
    // Virtual calls made here reach the base class's versions, since the derived part is already
    // gone.
    keepPlace_ = false;
    if (IsCreated()) DestroyCtrl();
}

WindowParamId CWarOrderWndBase::Layout() const {
    return WindowParamDoc::FindWindowId(mini_ ? u"UI_WARORDER_MINIWND" : u"UI_WARORDER_WND");
}

Rect CWarOrderWndBase::Part(const char16_t* part, Rect fallback) const { return WarLayoutRect(Layout(), part, fallback); }

int32_t CWarOrderWndBase::Int(const char16_t* path, int32_t fallback) const {
    return WarLayoutInt(Layout(), path, fallback);
}

// Creates the controls both forms have and reads their layout. Each OnCreate calls this first and
// sets rows_ itself afterwards; the rectangles read here are the unmoved ones that later moves
// start from.
void CWarOrderWndBase::CreateShared() {
    scroll_.Create(vanta::kStyleVisible, Part(u"SCBER_TITLE", Rect{212, 26, 228, 180}), this, kScrollId);
    scroll_.SetImages(97);
    listX_ = Int(u"POINT_TITLE_BG/CODE[@KEY='cx']", 8);
    listWidth_ = Int(u"POINT_TITLE_BG/CODE[@KEY='cy']", 200);
    rowText_ = Part(u"RECT_TITLE_TEXT", Rect{28, 30, 168, 42});
    // At least 1, so that successive rows always move down even if the layout gives 0 or less.
    rowPitch_ = std::max(1, Int(u"RECT_TITLE_TEXT/CODE[@KEY='addy']", 14));
    rowIcon_ = Part(u"RECT_TITLE_ICON", Rect{10, 30, 22, 42});
    rowResult_ = Part(u"RECT_TITLE_RESULT", Rect{170, 30, 206, 42});
    detailFrame_ = Part(u"RECT_DETAIL_FRAME", Rect{8, 210, 228, 270});
    titleRect_ = MovedRect(Part(u"STC_DETAIL_TAG", Rect{12, 192, 228, 206}), -4, -4);
    MakeOrderLabel(title_, this, titleRect_, kWindowId, LookupTextF("GAME_WARORDERWND_DETAIL_TAG"));
    const Rect first = Part(u"STC_DETAIL_TEXT", Rect{12, 214, 228, 228});
    const int32_t lineStep = Int(u"STC_DETAIL_TEXT/CODE[@KEY='addy']", 18);
    const Rect marker = Part(u"BTN_DETAIL_ICON", Rect{214, 214, 228, 228});
    // Falls back to the text's step, so the buttons stay level with their lines when the layout
    // names no step for them.
    const int32_t markerStep = Int(u"BTN_DETAIL_ICON/CODE[@KEY='addy']", lineStep);
    const int32_t detailTip = mini_ ? kMiniDetailTipFirst : kBigDetailTipFirst;
    for (size_t i = 0; i < 3; ++i) {
        const auto n = static_cast<int32_t>(i);
        detailRects_[i] = MovedRect(first, -4, -4 + lineStep * n);
        markerRects_[i] = MovedRect(marker, 0, markerStep * n);
        // The ids run on from kMarkerFirstId because OnCommand subtracts it to find the target.
        // The buttons start disabled, and RefreshDetail shows and enables those that apply.
        markers_[i].Create(vanta::kStyleDisabled, markerRects_[i], this, kMarkerFirstId + n);
        markers_[i].SetImages(3345, 3346, 3347);
        markers_[i].SetFocusAndDisabledImages(3348, 3349);
        for (size_t k = 0; k < 3; ++k) MakeOrderLabel(detail_[i][k], this, detailRects_[i], detailTip + n);
    }
    PlaceDetail(0);
}

// The label, text and value of each line: the label on the left, the value
// right-aligned before the marker button, the text between (12 pixels apart
// in the small form).
void CWarOrderWndBase::PlaceDetail(int32_t dy) {
    // The offset is applied to the stored rectangles and not to the current positions, so repeated
    // calls do not add up.
    PlaceOrderCtrl(title_, MovedRect(titleRect_, 0, dy));
    const int32_t gap = mini_ ? 12 : 4;
    for (size_t i = 0; i < 3; ++i) {
        const Rect r = MovedRect(detailRects_[i], 0, dy);
        // The label gets the left fifth. A line from 8 to 224 has its label from 8 to 51, its text
        // from 55 (63 in the small form) to 158 and its value from 160 to 206, which leaves the
        // right end for the button.
        const int32_t labelRight = r.left + (r.right - r.left) / 5;
        const int32_t valueLeft = r.right - 16 - kValueWidth;
        PlaceOrderCtrl(detail_[i][0], Rect{r.left, r.top, labelRight, r.bottom});
        PlaceOrderCtrl(detail_[i][1], Rect{labelRight + gap, r.top, valueLeft - 2, r.bottom});
        PlaceOrderCtrl(detail_[i][2], Rect{valueLeft, r.top, r.right - 18, r.bottom});
        detail_[i][1].mode = 3;  // a long text ends with the ellipsis
        detail_[i][2].textFormat = kAlignValueRight;
        PlaceOrderCtrl(markers_[i], MovedRect(markerRects_[i], 0, dy));
    }
}

void CWarOrderWndBase::RefreshDetail() {
    if (!IsCreated()) return;
    if (mini_) {
        // Draw writes only the rows that have an order. Without this clearing, rows behind the end
        // of a shortened list would keep their old text.
        for (vanta::CStatic& s : static_cast<CWarOrderMiniWnd*>(this)->rowTexts_) s.SetText(u"");
        for (vanta::CStatic& s : static_cast<CWarOrderMiniWnd*>(this)->rowResults_) s.SetText(u"");
    }
    UpdateScrollRange();
    const WarOrderDetail d = BuildWarOrderDetail(mini_, CWarOrderMng::GetHooks().now());
    title_.SetText(d.title.c_str());
    title_.textColour = d.titleColour;
    for (size_t i = 0; i < 3; ++i) {
        const WarOrderDetailLine& line = d.lines[i];
        detail_[i][0].SetText(line.labelShown ? line.label.c_str() : u"");
        detail_[i][0].textColour = line.labelColour;
        detail_[i][1].SetText(line.text.c_str());
        detail_[i][2].SetText(line.value.c_str());
        detail_[i][1].textColour = detail_[i][2].textColour = line.colour;
        // Both calls are needed: the buttons were created disabled, so showing one alone would not
        // make it usable.
        markers_[i].ShowWindow(line.marker ? 1 : 0);
        markers_[i].EnableWindow(line.marker ? 1 : 0);
    }
    if (!mini_) {
        CWarOrderWnd& big = *static_cast<CWarOrderWnd*>(this);
        // A 0 leaves the panel open or closed as it is and renews the comment text for the
        // selected order.
        big.ShowComment(0);
    }
}

void CWarOrderWndBase::UpdateScrollRange() {
    if (!IsCreated()) return;
    const auto count = static_cast<int32_t>(WarOrderVisibleOrders(CWarOrderMng::Instance().Display().filter).size());
    // The bar's range is the whole count; its page keeps the last rows in view.
    scroll_.page = rows_;
    scroll_.SetRange(0, count);
    // After the filter has shortened the list, the old position may lie beyond the new end.
    scroll_.ClampPos();
}

Rect CWarOrderWndBase::RowRect(int32_t row) const {
    // In the small form a row spans its two labels, so these must exist before the first call. The
    // big form draws its rows and has no controls for them, so there the rectangle comes from the
    // layout.
    if (mini_) {
        const auto& mini = *static_cast<const CWarOrderMiniWnd*>(this);
        const Rect& t = mini.rowTexts_[static_cast<size_t>(row)].rect;
        const Rect& r = mini.rowResults_[static_cast<size_t>(row)].rect;
        return Rect{t.left, t.top, r.right, r.bottom};
    }
    return MovedRect(Part(u"RECT_TITLE_HELP", Rect{8, 28, 208, 42}), 0, Int(u"RECT_TITLE_HELP/CODE[@KEY='addy']", rowPitch_) * row);
}

// Returns the row on screen, not the position in the list; SelectRow adds the scroll position.
// Right and bottom edges are excluded, so adjoining rows never both match.
int32_t CWarOrderWndBase::RowAt(int32_t x, int32_t y) const {
    for (int32_t r = 0; r < rows_; ++r) {
        const Rect box = RowRect(r);
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return r;
    }
    return -1;
}

bool CWarOrderWndBase::SelectRow(int32_t row) {
    const std::vector<WarOrderEntry> orders = WarOrderVisibleOrders(CWarOrderMng::Instance().Display().filter);
    // With the list scrolled down by 3, the second row on screen (row 1) is the order at position
    // 4. Empty rows below the last order are refused by the size test.
    const int32_t at = scroll_.position + row;
    if (row < 0 || at < 0 || at >= static_cast<int32_t>(orders.size()) || orders[static_cast<size_t>(at)].id <= 0) {
        return false;
    }
    CWarOrderMng& mng = CWarOrderMng::Instance();
    mng.Select(orders[static_cast<size_t>(at)].id);
    // Opening an order counts as seeing it, so it loses the new colour. This comes before the
    // refresh so that the redrawn detail belongs to the new selection.
    mng.ClearNewFlag(mng.Selected());
    RefreshDetail();
    return true;
}

void CWarOrderWndBase::Navigate(int32_t direction) {
    const int32_t n = CWarOrderMng::Instance().SelectAdjacent(direction);
    // -1 means there is no order to move to, so selection, scroll position and detail stay as they
    // are.
    if (n < 0) return;
    // The list follows by a single row when the new selection leaves it: with 5 rows from position
    // 0, moving to 5 scrolls to 1.
    if (direction == 1 && n >= scroll_.position + rows_) scroll_.SetPos(scroll_.position + 1);
    if (direction == 0 && n < scroll_.position) scroll_.SetPos(scroll_.position - 1);
    RefreshDetail();
}

int32_t CWarOrderWndBase::OnCommand(int32_t id) {
    // Handles the three marker buttons, which put the target's places on the mini map; other ids
    // go to the dialog.
    if (id < kMarkerFirstId || id > kMarkerFirstId + 2) return CCtrlDialog::OnCommand(id);
    const WarOrderInfo* info = OrderInfo(CWarOrderMng::Instance().Selected());
    if (info == nullptr) return 0;
    CMiniMap& map = CMiniMap::Instance();
    // A map that exists but is hidden is not forced open; the player gets a log line and no
    // markers are set.
    if (map.IsCreated() && !map.IsVisible()) {
        AddLogMessage(0, LookupTextF("GAME_MINIMAP_OPENERROR").c_str());
        return 0;
    }
    if (!map.IsCreated()) OpenMiniMap();
    // Opening can fail, so the map is checked again before it is used.
    if (!map.IsCreated()) return 0;
    map.SetLargeStyle(1);
    // Removes the places of the previously shown target, which could otherwise remain when the new
    // one has fewer.
    map.ClearWarOrderMarkers();
    const WarOrderBlock& target = info->blocks[id - kMarkerFirstId];
    int32_t set = 0;
    // Up to five places are used, and the first pair with a negative first value ends the list.
    for (int32_t k = 0; k < 5 && target.pairs[k][0] >= 0; ++k) {
        map.SetWarOrderMarker(k, target.pairs[k][0], target.pairs[k][1]);
        ++set;
    }
    return set > 0 ? 1 : 0;
}

int32_t CWarOrderWndBase::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message != kLeftDoubleClick) return 0;
    const int32_t row = RowAt(x, y);
    if (row >= 0) SelectRow(row);
    return 0;
}

int32_t CWarOrderWndBase::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // Only over the list's band: the scroll bar's height across the client;
    // over the detail below it the wheel does nothing.
    const Rect abs = GetAbsRect();
    // The position is compared with the window's absolute rectangle here, whereas OnMouse hands
    // its position to RowAt, which works relative to the window.
    if (x < abs.left || x >= abs.right || y < abs.top + scroll_.rect.top || y >= abs.top + scroll_.rect.bottom) return 0;
    // One row per message, whatever the size of delta; a positive delta moves towards the top. The
    // clamp then pulls a step past either end back.
    scroll_.SetPos(scroll_.position + (delta <= 0 ? 1 : -1));
    scroll_.ClampPos();
    return 1;
}

int32_t CWarOrderWndBase::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // One press moves one row: a held key's repeats do nothing.
    if ((flags & kKeyRepeatBit) != 0) return 1;
    if (key == kKeyUp || key == kKeyLeft) {
        Navigate(0);
        return 1;
    }
    if (key == kKeyDown || key == kKeyRight) {
        Navigate(1);
        return 1;
    }
    return CCtrlDialog::OnKeyDown(key, repeat, flags);
}

int32_t CWarOrderWndBase::Update() {
    // Scrolling does not refresh by itself, so the small form notices a moved position here and
    // has its row labels cleared and the detail renewed.
    if (mini_ && scroll_.position != lastScroll_) {
        lastScroll_ = scroll_.position;
        RefreshDetail();
    }
    // The area checks, which can report to the server, run while the war does.
    if (OrderTimerMode() == 1) {
        CWarOrderMng::Instance().CheckTargetAreas();
        CWarOrderMng::Instance().CheckOrderAreas();
    }
    return CCtrlDialog::Update();
}

void CWarOrderWndBase::Draw() {
    CCtrlDialog::Draw();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2);
    if (frames != nullptr) {
        const Rect column{listX_ - 2, scroll_.rect.top - 2, listX_ + listWidth_ + 2, scroll_.rect.bottom + 2};
        vanta::DrawClientFrameImages(this, column, *frames, frameColour);
    }
    const uint32_t now = CWarOrderMng::GetHooks().now();
    const std::vector<WarOrderEntry> orders = WarOrderVisibleOrders(CWarOrderMng::Instance().Display().filter);
    // Zeroed first, so if the lookup finds no image the width stays 0 and the icon is skipped
    // below.
    ImageRecord clock{};
    vanta::LookupUiSpriteImage(kRowClock, &clock);
    CdxTexFont* font = vanta::GetTexFont(1);
    const int32_t selected = CWarOrderMng::Instance().Selected();
    for (int32_t r = 0; r < rows_; ++r) {
        const int32_t at = scroll_.position + r;
        if (at >= static_cast<int32_t>(orders.size())) break;
        const WarOrderEntry& e = orders[static_cast<size_t>(at)];
        const uint32_t colour = WarOrderRowColour(e, now);
        const Rect text = MovedRect(rowText_, 0, rowPitch_ * r);
        const Rect result = MovedRect(rowResult_, 0, rowPitch_ * r);
        // The bar is painted before the row's text so that the text lies on top of it.
        if (e.id == selected) {
            const Rect bar = mini_ ? MovedRect(RowRect(r), 3, 3) : Rect{text.left - 1, text.top - 1, result.right + 1, text.bottom + 1};
            vanta::FillRect(MovedRect(bar, abs.left, abs.top), 1.0f, kSelectionColour);
        }
        const std::u16string resultText =
            e.result == 1 ? LookupTextF("GAME_WARORDERWND_LIST_RESULT0")
                          : e.result == 2 ? LookupTextF("GAME_WARORDERWND_LIST_RESULT1") : std::u16string();
        // The small form hands the row to its labels, while the big form writes straight to the
        // screen and so has to add the window's absolute position.
        if (mini_) {
            auto& mini = *static_cast<CWarOrderMiniWnd*>(this);
            mini.rowTexts_[static_cast<size_t>(r)].SetText(WarOrderRowText(e).c_str());
            mini.rowTexts_[static_cast<size_t>(r)].textColour = colour;
            mini.rowResults_[static_cast<size_t>(r)].SetText(resultText.c_str());
            mini.rowResults_[static_cast<size_t>(r)].textColour = colour;
        } else if (font != nullptr) {
            const Rect t = MovedRect(text, abs.left, abs.top);
            font->DrawTextRect(&t, 1.0f, colour, WarOrderRowText(e).c_str(), 0);
            if (!resultText.empty()) {
                const Rect rr = MovedRect(result, abs.left, abs.top);
                font->DrawTextRect(&rr, 1.0f, colour, resultText.c_str(), 0);
            }
        }
        if (e.timed >= 0 && clock.width > 0) {
            const Rect icon = MovedRect(rowIcon_, abs.left, abs.top + rowPitch_ * r);
            vanta::DrawImageStretched(clock, icon.left, icon.top, icon.right, icon.bottom, 1.0f, 0xFFFFFFFF);
        }
        // The selected order's time text follows the clock every frame.
        if (e.id == selected && e.timed >= 0 && e.timed < 3) {
            const int32_t minutes = WarOrderTimedMinutes(e, now);
            // -1 for a target still undecided leaves the last text standing. For a decided target
            // the same -1 goes through and blanks the value, as does an overdue time below -1.
            // This sits in the row loop, so it happens while the selected order is scrolled into
            // view.
            if (minutes != -1 || static_cast<int8_t>(e.states[static_cast<size_t>(e.timed)]) >= 1) {
                detail_[static_cast<size_t>(e.timed)][2].SetText(TimeValueText(mini_, minutes).c_str());
            }
        }
    }
    if (frames != nullptr) vanta::DrawClientFrameImages(this, detailFrame_, *frames, frameColour);
    ImageRecord bar{};
    if (mini_ || !vanta::LookupUiSpriteImage(kLabelBar, &bar) || bar.height <= 0) return;
    // A bar under each shown label, across the detail frame.
    for (const auto& line : detail_) {
        const vanta::CStatic& label = line[0];
        // Lines that continue the group above have an empty label and get no bar.
        if (OrderLabelText(label).empty()) continue;
        const int32_t top = abs.top + label.rect.top + 2;
        vanta::DrawImageStretched(bar, abs.left + detailFrame_.left, top, abs.left + detailFrame_.right,
                                  top + std::min(bar.height, 2), 1.0f, frameColour);
    }
}

int32_t CWarOrderWndBase::OnButtonIcon(int32_t type) {
    if (type != kSwitchIcon) return CCtrlDialog::OnButtonIcon(type);
    // A window in pass-through mode ignores the switch but still reports the click as handled.
    // Opening the other form closes this one within the call, so nothing after it may rely on the
    // window being open.
    if (passThrough == 0) {
        if (mini_) {
            OpenWarOrderWnd();
        } else {
            OpenWarOrderMiniWnd();
        }
    }
    return 1;
}

// Rows and detail lines each have a run of keys, from which the row or target is found by
// subtraction. A row's tip is the full order name; a line's tip is the target's own text from the
// table, even while the line shows the result text.
int32_t CWarOrderWndBase::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t rowFirst = mini_ ? CWarOrderMiniWnd::kRowFirstKey : kBigTipFirst;
    const int32_t detailFirst = mini_ ? kMiniDetailTipFirst : kBigDetailTipFirst;
    std::u16string text;
    if (key >= rowFirst && key < rowFirst + rows_) {
        const std::vector<WarOrderEntry> orders = WarOrderVisibleOrders(CWarOrderMng::Instance().Display().filter);
        const auto at = static_cast<size_t>(scroll_.position + key - rowFirst);
        if (at < orders.size()) text = orders[at].name;
    } else if (key >= detailFirst && key < detailFirst + 3) {
        const WarOrderInfo* info = OrderInfo(CWarOrderMng::Instance().Selected());
        if (info != nullptr && info->blocks[key - detailFirst].paramId > 0) text = info->blocks[key - detailFirst].text;
    } else {
        return CCtrlDialog::GetToolTip(key, request, extra);
    }
    if (request == nullptr || text.empty()) return 0;
    // The request keeps a bare pointer, so the text is held in a member that outlives this call.
    // The next tip replaces it.
    tip_ = Cut(std::move(text), kTipChars);
    static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
    return 1;
}

void CWarOrderWndBase::OnClose() {
    // The position is stored and the tooltips are withdrawn before the base class closes the
    // window.
    if (keepPlace_) OrderPlace().Remember(rect.left, rect.top);
    if (GetDesktop() && GetDesktop()->ToolTip()) GetDesktop()->ToolTip()->DelAllTools(this);
    CCtrlDialog::OnClose();
}

std::u16string CWarOrderWndBase::TitleText() const { return OrderLabelText(title_); }
// The second index of detail_ is 0 for the label, 1 for the text and 2 for the value; line must be
// 0 to 2.
std::u16string CWarOrderWndBase::LineText(size_t line) const { return OrderLabelText(detail_[line][1]); }
std::u16string CWarOrderWndBase::LineValue(size_t line) const { return OrderLabelText(detail_[line][2]); }
std::u16string CWarOrderWndBase::LineLabel(size_t line) const { return OrderLabelText(detail_[line][0]); }

// The big form.

CWarOrderWnd& CWarOrderWnd::Instance() {
    static CWarOrderWnd window;
    return window;
}

int32_t CWarOrderWnd::OnCreate() {
    // The same object serves every opening, so the flag may still be set from last time. While it
    // is false OnSize does no layout, which would otherwise move controls that are not yet
    // created.
    laidOut_ = false;
    vanta::SuspendAutoFocus();
    CreateShared();
    WarOrderDisplay& display = CWarOrderMng::Instance().Display();
    filterTagRect_ = MovedRect(Part(u"STC_TITLE_FILTERTAG", Rect{12, 184, 92, 198}), -4, -4);
    MakeOrderLabel(filterTag_, this, filterTagRect_, kWindowId, LookupTextF("GAME_WARORDERWND_FILTERTAG"), kFilterTagColour);
    filterRect_ = Part(u"CHKBTN_TITLE_FILTER", Rect{92, 182, 108, 198});
    filter_.Create(vanta::kStyleVisible, filterRect_, this, kFilterId);
    filter_.buttonType = vanta::kButtonToggle;
    filter_.SetImages(971, 972, 971);
    filter_.SetFocusAndDisabledImages(973, 971);
    filter_.SetImageState(display.filter == 1 ? 1 : 0);
    sortRect_ = Part(u"BTN_TITLE_SORT", Rect{150, 182, 180, 198});
    sortStep_ = Int(u"BTN_TITLE_SORT/CODE[@KEY='addx']", 34);
    sortNumber_.Create(vanta::kStyleVisible, sortRect_, this, kSortNumberId);
    sortNumber_.SetImages(3335, 3336, 3337);
    sortNumber_.SetFocusAndDisabledImages(3338, 3339);
    sortState_.Create(vanta::kStyleVisible, MovedRect(sortRect_, sortStep_, 0), this, kSortStateId);
    sortState_.SetImages(3340, 3341, 3342);
    sortState_.SetFocusAndDisabledImages(3343, 3344);
    commentButtonRect_ = Part(u"BTN_COMMENT", Rect{216, 276, 226, 286});
    commentButton_.Create(vanta::kStyleVisible, commentButtonRect_, this, kCommentButtonId);
    commentRect_ = MovedRect(Part(u"STC_COMMENT", Rect{12, 294, 228, 350}), -4, -4);
    commentFrameRect_ = Part(u"RC_COMMENT", Rect{8, 290, 232, 350});
    // Several lines, wrapped inside the frame (a comment longer than the
    // frame is wide would run out of the window).
    MakeOrderLabel(comment_, this, commentRect_, kWindowId);
    comment_.mode = 5;
    vanta::ResumeAutoFocus();
    baseWidth_ = Int(u"BASE/CODE[@KEY='cx']", 240);
    // A layout without a usable BASE box gives a height of 290, the same as OpenOrderForm falls
    // back to.
    baseHeight_ = GetLayoutBox(Layout(), u"BASE").cy > 0 ? GetLayoutBox(Layout(), u"BASE").cy : 290;
    minHeight_ = Int(u"BASE/CODE[@KEY='miny']", 220);
    maxHeight_ = Int(u"BASE/CODE[@KEY='maxy']", 480);
    commentHeight_ = Int(u"BASE/CODE[@KEY='addy']", 64);
    // The list's top and height before any stretching; Relayout starts from these each time.
    scrollTop_ = scroll_.rect.top;
    scrollHeight_ = scroll_.rect.bottom - scroll_.rect.top;
    laidOut_ = true;
    // bigHeight is the height without the comment panel, as OnClose stores it. A value of 0 or
    // below means none was kept, and the window keeps the size it was created with.
    if (display.bigHeight > 0) SetWindowPos(0, 0, 0, Width(), display.bigHeight, vanta::kSizeOnly);
    Relayout();
    ShowComment(0);
    RefreshDetail();
    return CCtrlDialog::OnCreate();
}

bool CWarOrderWnd::CommentOpen() const { return CWarOrderMng::Instance().Display().commentOpen != 0; }
std::u16string CWarOrderWnd::CommentText() const { return OrderLabelText(comment_); }

// A 1 flips the stored setting; other values just bring the panel in line with it and renew its
// text, which is how RefreshDetail calls it.
void CWarOrderWnd::ShowComment(int32_t toggle) {
    if (!IsCreated()) return;
    WarOrderDisplay& display = CWarOrderMng::Instance().Display();
    const bool wasOpen = comment_.IsVisible();
    if (toggle == 1) display.commentOpen = display.commentOpen != 0 ? 0 : 1;
    const bool open = display.commentOpen != 0;
    if (open) {
        commentButton_.SetImages(983, 985, 984);
    } else {
        commentButton_.SetImages(979, 981, 980);
    }
    // The height changes only when the panel's visibility really changes, so repeated refreshes do
    // not make the window grow. The panel is switched before the resize because Relayout reads its
    // visibility; the other way round, everything would shift by the panel's height.
    if (open != wasOpen) {
        comment_.ShowWindow(open ? 1 : 0);
        SetWindowPos(0, 0, 0, Width(), Height() + (open ? commentHeight_ : -commentHeight_), vanta::kSizeOnly);
    }
    const WarOrderDetail d = BuildWarOrderDetail(false, CWarOrderMng::GetHooks().now());
    const int32_t lineHeight = 14;
    // The number of 14-pixel lines that fit: a label 56 high gives (56 - 4) / 14 = 3, few enough
    // for long segments to be broken.
    comment_.SetText(FormatWarOrderComment(d.comment, (commentRect_.bottom - commentRect_.top - 4) / lineHeight).c_str());
}

void CWarOrderWnd::OnSizing(int32_t* width, int32_t* height) {
    // The width is fixed. An open comment raises both height limits by its own height, so limits
    // of 220 and 480 with a panel of 64 become 284 and 544, and the list's share stays the same.
    const int32_t extra = CommentOpen() ? commentHeight_ : 0;
    *width = baseWidth_;
    *height = std::clamp(*height, minHeight_ + extra, maxHeight_ + extra);
}

void CWarOrderWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (laidOut_) Relayout();
}

// Everything below the list moves with the window's height (less the
// comment while it is open); the list grows with it.
void CWarOrderWnd::Relayout() {
    const int32_t open = comment_.IsVisible() ? commentHeight_ : 0;
    // How far the window is from its base height without the comment. At a height of 374 with a
    // panel of 64 and a base of 290, dy is 20, so a list of 154 grows to 174 and holds (174 - 4) /
    // 14 = 12 rows.
    const int32_t dy = Height() - open - baseHeight_;
    PlaceOrderCtrl(scroll_, Rect{scroll_.rect.left, scrollTop_, scroll_.rect.right, scrollTop_ + scrollHeight_ + dy});
    // The upper limit of 20 matches the number of row tooltips removed below.
    rows_ = std::clamp((scrollHeight_ + dy - 4) / 14, 5, 20);
    PlaceOrderCtrl(filterTag_, MovedRect(filterTagRect_, 0, dy));
    PlaceOrderCtrl(filter_, MovedRect(filterRect_, 0, dy));
    PlaceOrderCtrl(sortNumber_, MovedRect(sortRect_, 0, dy));
    PlaceOrderCtrl(sortState_, MovedRect(sortRect_, sortStep_, dy));
    PlaceDetail(dy);
    PlaceOrderCtrl(commentButton_, MovedRect(commentButtonRect_, 0, dy));
    PlaceOrderCtrl(comment_, MovedRect(commentRect_, 0, dy));
    commentFrame_ = MovedRect(commentFrameRect_, 0, dy);
    // Read from the layout again because the member holds the already moved frame; adding dy to
    // that would accumulate over several resizes.
    detailFrame_ = MovedRect(Part(u"RECT_DETAIL_FRAME", Rect{8, 210, 228, 270}), 0, dy);
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
        // All 20 possible rows are removed, since the previous layout may have had more rows than
        // the present one. Then the rows in use are added at their current places.
        for (int32_t r = 0; r < 20; ++r) tips->DelTool(this, kBigTipFirst + r);
        for (int32_t r = 0; r < rows_; ++r) {
            const Rect box = RowRect(r);
            tips->AddTool(this, nullptr, &box, kBigTipFirst + r);
        }
        for (int32_t i = 0; i < 3; ++i) {
            tips->DelTool(this, kBigDetailTipFirst + i);
            tips->AddTool(this, nullptr, &detail_[static_cast<size_t>(i)][1].rect, kBigDetailTipFirst + i);
        }
    }
    // rows_ may have changed, and it is the scroll bar's page.
    UpdateScrollRange();
}

void CWarOrderWnd::Draw() {
    CWarOrderWndBase::Draw();
    // The comment's frame is drawn while the panel is visible, around the rectangle that Relayout
    // last placed.
    if (!IsCreated() || !comment_.IsVisible()) return;
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(2)) {
        const Rect around{commentFrame_.left - 2, commentFrame_.top - 2, commentFrame_.right + 2, commentFrame_.bottom + 2};
        vanta::DrawClientFrameImages(this, around, *frames, frameColour);
    }
}

void CWarOrderWnd::OnClose() {
    WarOrderDisplay& display = CWarOrderMng::Instance().Display();
    // The panel's height is taken off so that the stored value means the same whether the comment
    // is open or closed at the next opening. It is read before the base class closes the window.
    if (keepPlace_) display.bigHeight = Height() - (comment_.IsVisible() ? commentHeight_ : 0);
    CWarOrderWndBase::OnClose();
}

// The small form.

CWarOrderMiniWnd& CWarOrderMiniWnd::Instance() {
    static CWarOrderMiniWnd window;
    return window;
}

int32_t CWarOrderMiniWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CreateShared();
    // This form has a fixed number of rows. It is set before RefreshDetail, which uses it as the
    // scroll bar's page.
    rows_ = kRows;
    const Rect text = Part(u"STC_TITLE_TEXT", Rect{28, 30, 168, 42});
    const Rect result = Part(u"STC_TITLE_RESULT", Rect{170, 30, 206, 42});
    const int32_t step = Int(u"STC_TITLE_TEXT/CODE[@KEY='addy']", 14);
    // Replaces the pitch and rectangles that CreateShared read, so that the selection and clock
    // icons in Draw follow this form's labels.
    rowPitch_ = step;
    rowText_ = text;
    rowResult_ = result;
    for (size_t r = 0; r < kRows; ++r) {
        const auto n = static_cast<int32_t>(r);
        // A row's two labels share one id, which is also the key GetToolTip uses for that row.
        MakeOrderLabel(rowTexts_[r], this, MovedRect(text, -4, -4 + step * n), kRowFirstKey + n);
        MakeOrderLabel(rowResults_[r], this, MovedRect(result, -4, -4 + step * n), kRowFirstKey + n);
    }
    vanta::ResumeAutoFocus();
    if (vanta::CToolTip* tips = GetDesktop() ? GetDesktop()->ToolTip() : nullptr) {
        for (int32_t r = 0; r < kRows; ++r) {
            // RowRect reads the labels' positions, so the tooltips can be added only after the
            // loop that creates them.
            const Rect box = RowRect(r);
            tips->DelTool(this, kRowFirstKey + r);
            tips->AddTool(this, nullptr, &box, kRowFirstKey + r);
        }
        for (int32_t i = 0; i < 3; ++i) {
            tips->DelTool(this, kMiniDetailTipFirst + i);
            tips->AddTool(this, nullptr, &detailRects_[static_cast<size_t>(i)], kMiniDetailTipFirst + i);
        }
    }
    lastScroll_ = 0;
    RefreshDetail();
    return CCtrlDialog::OnCreate();
}

std::u16string CWarOrderMiniWnd::RowText(size_t row) const { return OrderLabelText(rowTexts_[row]); }
std::u16string CWarOrderMiniWnd::RowResult(size_t row) const { return OrderLabelText(rowResults_[row]); }

// Openers and closers.

namespace war_order_wnd {
namespace {

// Closing comes first: it stores the old form's pass-through state, which the new form takes over
// below, and it clears both open flags. If there is no desktop or the creation fails, the flags
// therefore stay false.
void OpenOrderForm(CWarOrderWndBase& w, bool mini) {
    CloseWarOrderWnd();
    CloseWarOrderMiniWnd();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(mini ? u"UI_WARORDER_MINIWND" : u"UI_WARORDER_WND"), u"BASE");
    // A layout without a usable BASE box falls back to a fixed size, 240 by 260 for the small form
    // and 240 by 290 for the big one.
    if (base.cx <= 0 || base.cy <= 0) base = mini ? LayoutBox{0, 0, 240, 260} : LayoutBox{0, 0, 240, 290};
    const platform::Rect r = OrderPlace().OpenRect(base);
    if (!w.Create(LookupTextF("GAME_WARORDERWND_TITLE").c_str(), mini ? kMiniStyle : kBigStyle,
                  Rect{r.left, r.top, r.right, r.bottom}, desktop, CWarOrderWndBase::kWindowId)) {
        return;
    }
    w.RefreshDetail();
    w.SetPassThrough(GetWarGaugeState().warOrderPassThrough);
    // Applies when the placement reports itself as centred, and overrides the position the window
    // was created at.
    if (OrderPlace().Centred()) w.CenterWindow();
    WarGaugeState& s = GetWarGaugeState();
    (mini ? s.warOrderMiniOpen : s.warOrderOpen) = true;
}

void CloseOrderForm(CWarOrderWndBase& w, bool& open, WarGaugeWindow which, int32_t size) {
    // The flag is cleared even if the window does not exist. The rest is skipped then, so closing
    // both forms in a row does not overwrite what the one that was open has stored.
    open = false;
    if (!w.IsCreated()) return;
    WarGaugeState& s = GetWarGaugeState();
    s.lastWarOrder = size;
    s.lastShown = which;
    // Read before Destroy, while the window still has its state.
    s.warOrderPassThrough = w.passThrough;
    w.Destroy();
}

}  // namespace
}  // namespace war_order_wnd

void OpenWarOrderWnd() { OpenOrderForm(CWarOrderWnd::Instance(), false); }
void OpenWarOrderMiniWnd() { OpenOrderForm(CWarOrderMiniWnd::Instance(), true); }

void CloseWarOrderWnd() {
    CloseOrderForm(CWarOrderWnd::Instance(), GetWarGaugeState().warOrderOpen, WarGaugeWindow::WarOrder,
                   WarGaugeState::kLarge);
}

void CloseWarOrderMiniWnd() {
    CloseOrderForm(CWarOrderMiniWnd::Instance(), GetWarGaugeState().warOrderMiniOpen, WarGaugeWindow::WarOrderMini,
                   WarGaugeState::kSmall);
}

// For callers that change the orders or the selection from outside. It reaches whichever form is
// open and does nothing when neither is.
void RefreshWarOrderDetail() {
    if (CWarOrderWnd::Instance().IsCreated()) CWarOrderWnd::Instance().RefreshDetail();
    if (CWarOrderMiniWnd::Instance().IsCreated()) CWarOrderMiniWnd::Instance().RefreshDetail();
}

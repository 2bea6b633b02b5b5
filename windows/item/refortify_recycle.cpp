/*
 * Runs two windows over the one shared RecycleState: the first shows points, gauge and campaign
 * advantages, the second lets the player carry items between a bag grid and a box and deliver the
 * box. Dropping or using an icon leads through PieceToMove to RecycleState::MoveItem, with a
 * question or the quantity dialog in between where one is needed, and Refresh then fills both
 * grids from the state again. A confirmed delivery sends the box's serials and counts, and
 * FinishRecycleDelivery takes the new gauge and points and closes the delivery window.
 * RegisterRecycleWindows must have run before the quantity dialog can hand a count back.
 */
#include "windows/item/refortify_recycle.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kRecycleLayout = u"UI_RECYCLE_WND";
constexpr const char16_t* kRecycleDeliveryLayout = u"UI_RECYCLEDELIVERY_WND";
constexpr const char* kRecycleSection = "RecycleWin";
constexpr uint32_t kRecycleStyle = 0x12C80000;  // visible, caption, close and help icons
constexpr uint32_t kRecycleDeliveryStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kRecycleBrown = 0xFF86411F, kRecycleGrey = 0xFF505050;
constexpr uint32_t kRecycleCampaignColour = 0xFF009999, kRecycleIdleColour = 0xFF5F5F5F;
constexpr uint32_t kRecycleAlignRight = 0x80;
constexpr int32_t kRecycleHelpIconType = 21, kRecycleHelpImage = 209, kRecycleCloseIconType = 20;
constexpr int32_t kRecycleHelpTipKey = 1000, kRecycleGaugeTipKey = 10200;
constexpr int32_t kRecycleGaugeIcon = 2840, kRecycleBar = 2494, kRecycleCampaignBar = 2495;
constexpr int32_t kRecycleCapLeft = 2496, kRecycleCapRight = 2497;
constexpr int32_t kRecycleLine = 1078, kRecycleColumn = 1079, kRecycleTabImage = 1193;
constexpr int32_t kRecycleSkin = 1082, kRecycleBarSkin = 97;
constexpr int32_t kRecyclePitch = 36;
// These two numbers tell the quantity dialog's operations apart; RegisterRecycleWindows binds them
// to moves into the box and back out of it.
constexpr int32_t kRecycleQuantityIn = 27, kRecycleQuantityBack = 28;
// An item with this flag leaves the bag only after the player has confirmed it, see PieceToMove.
constexpr uint32_t kRecycleAskFirstFlag = 0x800;
constexpr int32_t kRecycleNameChars = 255;
// The bag grid's column on the window; the box grid lies right of it.
constexpr int32_t kRecycleBagColumnRight = 215;
constexpr int32_t kRecycleCloseOrder = window_order::kItemDetail + 1;
// Window position flags: keep the size, the order, the activation.

std::u16string RecycleText(const char* key) { return LookupTextF("%s", key); }

Rect RecycleBox(const char16_t* layout, const char16_t* part, const Rect& fallback) {
    return ItemLayoutBox(layout, part, fallback);
}

// The fallback stands in when the layout has no such parameter, so the window can be laid out
// without it.
int32_t RecycleParam(const char16_t* layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(layout), path) ? value : fallback;
}

void RecycleStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, const char16_t* text, int32_t font,
                   uint32_t colour, int32_t id) {
    s.Create(vanta::kStyleVisible, text, r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = colour;
}

// An image that cannot be found or has no texture is skipped, and the rest of the window still
// draws.
void RecycleSprite(int32_t id, const Rect& r) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(id, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
    }
}

// The remembered place of the point window.
WindowPlacement& RememberedRecyclePlace() {
    static WindowPlacement place(kRecycleSection);
    return place;
}

void RememberRecyclePlace(const CRecycleWnd& w) {
    Rect r{};
    w.GetRect(&r);
    RememberedRecyclePlace().Remember(r.left, r.top);
}

std::u16string RecycleFormat(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(RecycleText(key), args, kRecycleNameChars);
}

// Fills the icons from the given row on, one list entry per icon. The start index is row times the
// column count, so scrolling moves by whole rows; a negative row counts as 0. Entries without a
// master record take no icon, and the entries after them close up.
template <size_t N>
void RecycleFillGrid(std::array<CRecycleDeliveryIcon, N>& icons, const std::vector<ItemRecord>& list, int32_t row) {
    size_t next = 0;
    for (size_t e = static_cast<size_t>(std::max(row, 0) * kRecycleColumns); e < list.size() && next < N; ++e) {
        const ItemRecord& r = list[e];
        if (r.Master == nullptr) continue;
        CRecycleDeliveryIcon& icon = icons[next++];
        icon.SetItem(static_cast<int32_t>(r.Serial), r.Master, static_cast<int32_t>(r.Value1));
        icon.badgeValue = std::max<int32_t>(r.Count, 1);
    }
    // The icons left over are emptied. Serial 0 is what OnDrop and Use test for, so an emptied
    // icon cannot start a move.
    for (; next < N; ++next) {
        icons[next].SetItem(0, nullptr, 0);
        icons[next].badgeValue = 0;
    }
}

// Places the icons row by row, 36 pixels apart, starting from the first cell's top left corner.
// They share one id per grid, and that id is how a drop or a use tells bag from box.
template <size_t N>
void RecycleCreateGrid(std::array<CRecycleDeliveryIcon, N>& icons, CCtrlDialog* parent, const Rect& first, int32_t id) {
    for (size_t i = 0; i < N; ++i) {
        const int32_t x = first.left + kRecyclePitch * static_cast<int32_t>(i % kRecycleColumns);
        const int32_t y = first.top + kRecyclePitch * static_cast<int32_t>(i / kRecycleColumns);
        icons[i].Create(vanta::kStyleVisible, Rect{x, y, x + kRecyclePitch, y + kRecyclePitch}, parent, id);
        icons[i].SetSkin(kRecycleSkin);
        icons[i].RegisterToolTip();
    }
}

}  // namespace

// ---- the point window ----

CRecycleWnd& CRecycleWnd::Instance() {
    static CRecycleWnd window;
    return window;
}

int32_t CRecycleWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; an early return between the two would leave automatic
    // focus suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width();
    // There may be no desktop yet, so both tooltip registrations below check the pointer first.
    vanta::CToolTip* tips = vanta::CCtrlBase::GetDesktop() != nullptr ? vanta::CCtrlBase::GetDesktop()->ToolTip() : nullptr;
    const int32_t help = GetButtonIconIndex(vanta::kStyleHelpIcon2);
    if (help >= 0) {
        BtnIcon(help)->Set(kRecycleHelpIconType, BtnIcon(help)->rect, kRecycleHelpImage);
        if (tips != nullptr) tips->AddTool(this, nullptr, &BtnIcon(help)->rect, kRecycleHelpTipKey);
    }
    // Measured from the right edge, so the spot follows the window's width: at 260 wide it spans
    // 224 to 238.
    const Rect gaugeTip{w - 36, 1, w - 22, 15};
    if (tips != nullptr) tips->AddTool(this, nullptr, &gaugeTip, kRecycleGaugeTipKey);
    RecycleStatic(gaugeTag_, this, RecycleBox(kRecycleLayout, u"STC_GAUGE_TAG", Rect{12, 24, 212, 38}),
                  RecycleText("GAME_RECYCLEWND_GAUGE_TAG").c_str(), 2, kRecycleBrown, kRecycleWndId);
    RecycleStatic(endTimeTag_, this, RecycleBox(kRecycleLayout, u"STC_ENDTIME_TAG", Rect{12, 64, 102, 78}),
                  RecycleText("GAME_RECYCLEWND_ENDTIME_TAG").c_str(), 0, kRecycleBrown, kRecycleWndId);
    RecycleStatic(endTime_, this, RecycleBox(kRecycleLayout, u"STC_ENDTIME", Rect{104, 64, 248, 78}), u"", 0,
                  kRecycleBrown, kRecycleWndId);
    const Rect tag = RecycleBox(kRecycleLayout, u"STC_ADVANTAGE_TAG", Rect{12, 84, 102, 98});
    const Rect value = RecycleBox(kRecycleLayout, u"STC_ADVANTAGE", Rect{104, 84, 248, 98});
    const int32_t addY = RecycleParam(kRecycleLayout, u"STC_ADVANTAGE_TAG/CODE[@KEY='addY']", 18);
    // All six rows are created here, each addY below the one before; with 18 the third starts 36
    // pixels under the first. Refresh later hides the rows without an advantage.
    for (int32_t i = 0; i < recycle::kAdvantageRows; ++i) {
        const int32_t dy = addY * i;
        RecycleStatic(tags_[static_cast<size_t>(i)], this, Rect{tag.left, tag.top + dy, tag.right, tag.bottom + dy},
                      RecycleText("GAME_RECYCLEWND_ADVAN_TAG").c_str(), 2, kRecycleBrown, kRecycleWndId);
        RecycleStatic(values_[static_cast<size_t>(i)], this, Rect{value.left, value.top + dy, value.right, value.bottom + dy},
                      u"", 1, kRecycleGrey, kRecycleWndId);
    }
    // Created with an empty rectangle, because PlacePointRow gives both point labels their real
    // place.
    RecycleStatic(pointTag_, this, Rect{}, RecycleText("GAME_RECYCLEWND_POINT_TAG").c_str(), 2, kRecycleBrown,
                  kRecycleWndId);
    RecycleStatic(pointValue_, this, Rect{}, u"", 1, kRecycleBrown, kRecycleWndId);
    pointValue_.textFormat = kRecycleAlignRight;
    PlacePointRow();
    gaugeShown_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The layout gives these tops relative to the window's bottom edge, hence the negative fallbacks:
// -30 in a window 204 high becomes 186. It has to run again whenever the height changes, which
// happens with the number of advantage rows.
void CRecycleWnd::PlacePointRow() {
    const int32_t h = Height();
    const Rect tag = RecycleBox(kRecycleLayout, u"STC_PONIT_TAG", Rect{12, -30, 102, -16});
    const Rect value = RecycleBox(kRecycleLayout, u"STC_PONIT", Rect{104, -30, 248, -16});
    pointTag_.SetWindowPos(0, tag.left, tag.top + h, tag.Width(), tag.Height(), vanta::kPlaceOnly);
    pointValue_.SetWindowPos(0, value.left, value.top + h, value.Width(), value.Height(),
                             vanta::kPlaceOnly);
}

// Copies the state into the labels; does nothing while the window is closed, so callers need not
// check. It does not resize the window: a changed row count needs OpenRecycleWnd, which sets the
// height and then calls this.
void CRecycleWnd::Refresh() {
    if (!IsCreated()) return;
    const RecycleState& s = RecycleState::Instance();
    pointValue_.SetText(RecycleFormat("GAME_RECYCLEWND_POINT", {TextArgument::Number(s.points)}).c_str());
    PlacePointRow();
    // DrawAlt paints from this copy, so a new gauge value shows only after a Refresh.
    gaugeShown_ = s.gauge;
    const std::vector<int32_t> numbers = recycle::AdvantageNumbers(s.mask);
    for (int32_t i = 0; i < recycle::kAdvantageRows; ++i) {
        vanta::CStatic& v = values_[static_cast<size_t>(i)];
        // Both bounds are needed: rowCount was counted when the mask was last set, while the
        // numbers come from the mask as it is now, and indexing past them would be out of range.
        const bool shown = i < s.rowCount && i < static_cast<int32_t>(numbers.size());
        v.SetText(shown ? LookupTextF("GAME_RECYCLEWND_ADVAN%d", numbers[static_cast<size_t>(i)]).c_str() : u"");
        v.textColour = s.campaign ? kRecycleCampaignColour : kRecycleIdleColour;
        v.ShowWindow(shown ? 1 : 0);
        tags_[static_cast<size_t>(i)].ShowWindow(shown ? 1 : 0);
    }
    endTimeTag_.ShowWindow(s.campaign ? 1 : 0);
    endTime_.ShowWindow(s.campaign ? 1 : 0);
    // The end time is converted to local time and is read only during a campaign, when its labels
    // are visible.
    if (s.campaign) {
        const platform::LocalTime t = platform::LocalTimeOfEpoch(static_cast<uint32_t>(s.endTime));
        endTime_.SetText(RecycleFormat("GAME_RECYCLEWND_ENDTIME",
                                       {TextArgument::Number(t.month), TextArgument::Number(t.day),
                                        TextArgument::Number(t.hour), TextArgument::Number(t.minute)})
                             .c_str());
    }
}

void CRecycleWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // Layout boxes are relative to the window, while the sprites are drawn in absolute
    // coordinates.
    const auto place = [&abs](const Rect& r) { return Rect{abs.left + r.left, abs.top + r.top, abs.left + r.right, abs.top + r.bottom}; };
    RecycleSprite(kRecycleGaugeIcon, place(RecycleBox(kRecycleLayout, u"ICON_GAUGE", Rect{12, 42, 28, 58})));
    const Rect bar = place(RecycleBox(kRecycleLayout, u"IMG_GAUGE", Rect{40, 42, 240, 58}));
    // A campaign shows its own bar at full width whatever the gauge says. Otherwise the bar is cut
    // to the fill, and a fill below one pixel draws nothing.
    if (RecycleState::Instance().campaign) {
        RecycleSprite(kRecycleCampaignBar, bar);
    } else if (const int32_t fill = recycle::GaugeFill(gaugeShown_, bar.Width()); fill >= 1) {
        RecycleSprite(kRecycleBar, Rect{bar.left, bar.top, bar.left + fill, bar.bottom});
    }
    // The end caps come after the bar, so they lie on top of it where they meet.
    RecycleSprite(kRecycleCapLeft, place(RecycleBox(kRecycleLayout, u"IMG_GAUGE_BG_L", Rect{32, 40, 40, 60})));
    RecycleSprite(kRecycleCapRight, place(RecycleBox(kRecycleLayout, u"IMG_GAUGE_BG_R", Rect{240, 40, 248, 60})));
    // The gauge runs to 10000, so dividing by 100 gives whole percent, rounded down: 7550 shows
    // 75.
    UINumberImage::DrawNumber(bar.right - 52, bar.top, gaugeShown_ / 100, 3, 0);
    UINumberImage::DrawGlyph(bar.right - 16, bar.top, 2, 0);
}

int32_t CRecycleWnd::OnButtonIcon(int32_t type) {
    if (type != kRecycleHelpIconType) return CCtrlDialog::OnButtonIcon(type);
    SendChat(u"/recycle_help");
    return 1;
}

int32_t CRecycleWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (request != nullptr && (key == kRecycleHelpTipKey || key == kRecycleGaugeTipKey)) {
        // Kept in a member because the request stores only a pointer to the characters; a local
        // string would be gone by the time the tip is drawn.
        tip_ = RecycleText(key == kRecycleHelpTipKey ? "GAME_RECYCLEWND_HELPTOOL" : "GAME_RECYCLEWND_HELP");
        if (!tip_.empty()) {
            static_cast<vanta::ToolTipRequest*>(request)->text = tip_.c_str();
            return 1;
        }
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CRecycleWnd::OnClose() {
    // Must come before the base class closes the window, while its rectangle can still be read.
    RememberRecyclePlace(*this);
    CCtrlDialog::OnClose();
}

// Opens the window, or brings an open one up to date in size and content. Either way it ends up
// active and refreshed.
void OpenRecycleWnd() {
    CRecycleWnd& w = CRecycleWnd::Instance();
    RecycleState& s = RecycleState::Instance();
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(kRecycleLayout), u"BASE");
    // Setting the mask to itself recounts its rows, so the height below fits the current mask even
    // if rowCount was out of step.
    s.SetMask(s.mask);
    const int32_t addY = RecycleParam(kRecycleLayout, u"BASE/CODE[@KEY='winaddY']", 18);
    // Each advantage row adds winaddY to the height: 150 with three rows of 18 makes 204.
    const int32_t width = box.cx > 0 ? box.cx : 260, height = (box.cy > 0 ? box.cy : 150) + s.rowCount * addY;
    // An open window's place is stored first, so that OpenRect works from where the player has it
    // now and a refresh does not move it back to an older place.
    if (w.IsCreated()) RememberRecyclePlace(w);
    const Rect r = RememberedRecyclePlace().OpenRect(box.px, box.py, width, height);
    if (w.IsCreated()) {
        w.SetWindowPos(0, r.left, r.top, width, height, vanta::kNoZOrder);
    } else {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        if (!w.Create(RecycleText("GAME_RECYCLEWND_TITTLE").c_str(), kRecycleStyle, r, desktop, kRecycleWndId)) return;
        RememberedRecyclePlace().Track(&w);
    }
    w.Activate();
    w.Refresh();
}

void CloseRecycleWnd() {
    if (CRecycleWnd::Instance().IsCreated()) CRecycleWnd::Instance().Destroy();
}

bool IsRecycleWndOpen() { return CRecycleWnd::Instance().IsCreated(); }

// Goes through the full opening path, since a changed number of advantages also changes the
// height. This activates the window too.
void RefreshRecycleWndIfOpen() {
    if (IsRecycleWndOpen()) OpenRecycleWnd();
}

// A closed window only loses its remembered place, so the next opening uses the layout's. An open
// one is moved there at once, and OnClose remembers that place later.
void ResetRecycleWndPos() {
    CRecycleWnd& w = CRecycleWnd::Instance();
    if (!w.IsCreated()) {
        RememberedRecyclePlace().Forget();
        return;
    }
    const LayoutBox box = GetLayoutBox(WindowParamDoc::FindWindowId(kRecycleLayout), u"BASE");
    w.SetWindowPos(0, box.px, box.py, 0, 0, vanta::kMoveOnly);
}

// ---- the delivery window's icons ----

void CRecycleDeliveryIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    // Empty icons are ignored, and so is a drop while another window is active, such as a question
    // box in front.
    if (serial == 0 || !w.IsCreated() || vanta::CCtrlBase::GetActiveWindow() != &w) return;
    // Has to be set before DropFrom, which reads it back from the icons to see where the piece
    // landed; -1 means it hit no control.
    droppedOn = target != nullptr ? target->id : -1;
    w.DropFrom(id, static_cast<uint32_t>(serial));
}

void CRecycleDeliveryIcon::Use() {
    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    if (serial == 0 || !w.IsCreated() || vanta::CCtrlBase::GetActiveWindow() != &w) return;
    w.UseIcon(*this);
}

// ---- the delivery window ----

CRecycleDeliveryWnd& CRecycleDeliveryWnd::Instance() {
    static CRecycleDeliveryWnd window;
    return window;
}

// Builds the controls, then resets the pending question and move and collects the items afresh, so
// nothing from an earlier delivery carries over.
int32_t CRecycleDeliveryWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    vanta::GetImage(kRecycleLine, &line_);
    vanta::GetImage(kRecycleColumn, &column_);
    tabs_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, RecycleBox(kRecycleDeliveryLayout, u"TAB", Rect{8, 20, 208, 40}),
                 this, 0);
    tabs_.SetTabCount(1);
    vanta::CTabCtrl::Tab tab;
    vanta::GetImage(kRecycleTabImage, &tab.normal);
    tab.selected = tab.disabled = tab.normal;
    tabs_.SetTabImages(0, tab);
    tabs_.SetCurSel(0);
    RecycleState& s = RecycleState::Instance();
    // The state keeps the tab between openings, so it is matched to the new tab control here;
    // Refresh picks the bag list by it.
    s.tab = std::max(tabs_.GetCurSel(), 0);
    RecycleCreateGrid(bag_, this, RecycleBox(kRecycleDeliveryLayout, u"ICON_HAVE", Rect{12, 46, 48, 82}), kRecycleBagIconId);
    RecycleCreateGrid(box_, this, RecycleBox(kRecycleDeliveryLayout, u"ICON_BOX", Rect{224, 22, 260, 58}), kRecycleBoxIconId);
    bagBar_.Create(vanta::kStyleVisible, RecycleBox(kRecycleDeliveryLayout, u"SCR_HAVE", Rect{194, 46, 210, 298}), this,
                   kRecycleBagBarId);
    bagBar_.SetImages(kRecycleBarSkin);
    bagBar_.page = kRecycleBagRows;
    bagBar_.SetPos(0);
    boxBar_.Create(vanta::kStyleVisible, RecycleBox(kRecycleDeliveryLayout, u"SCR_BOX", Rect{404, 22, 420, 346}), this,
                   kRecycleBoxBarId);
    boxBar_.SetImages(kRecycleBarSkin);
    boxBar_.page = kRecycleBoxRows;
    boxBar_.SetPos(0);
    lastBag_ = lastBox_ = 0;
    RecycleStatic(itemCountTag_, this, RecycleBox(kRecycleDeliveryLayout, u"STC_ITEMNUM_TAG", Rect{12, 318, 112, 332}),
                  RecycleText("GAME_RECYCLEDELIVERYWND_ITEMNUM_TAG").c_str(), 1, kRecycleBrown, kRecycleDeliveryWndId);
    RecycleStatic(itemCount_, this, RecycleBox(kRecycleDeliveryLayout, u"STC_ITEMNUM", Rect{112, 318, 202, 332}), u"", 1,
                  kRecycleBrown, kRecycleDeliveryWndId);
    itemCount_.textFormat = kRecycleAlignRight;
    ok_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, RecycleBox(kRecycleDeliveryLayout, u"OKBTN", Rect{80, 352, 136, 368}),
               this, kRecycleDeliveryOkId);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    ok_.EnableWindow(0);
    // A picture without size or visible style. It is handed to the question boxes, whose answers
    // arrive in OnMessage.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, kRecycleDeliveryWndId);
    question_ = nullptr;
    excessConfirmed_ = moveWaiting_ = false;
    waitingSerial_ = 0;
    waitingCount_ = -1;
    waitingTab_ = -1;
    // Empties the box as well, so each creation of the window starts with everything back in the
    // bag lists.
    s.CollectItems();
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    // Comes last, when the controls exist and the lists have been rebuilt; while IsCreated is
    // false it would return without filling anything.
    Refresh();
    return created;
}

// Brings grids, scroll ranges, count and button in line with the state. MoveItem touches no
// control, so each move made from this window is followed by this call.
void CRecycleDeliveryWnd::Refresh() {
    if (!IsCreated()) return;
    const RecycleState& s = RecycleState::Instance();
    const std::vector<ItemRecord>& bag = s.BagList(s.tab);
    // Full rows plus one, which leaves room for a partly filled last row and keeps the range at 1
    // or more even for an empty list.
    bagBar_.SetRange(0, static_cast<int32_t>(bag.size()) / kRecycleColumns + 1);
    boxBar_.SetRange(0, static_cast<int32_t>(s.Box().size()) / kRecycleColumns + 1);
    RecycleFillGrid(bag_, bag, bagBar_.position);
    RecycleFillGrid(box_, s.Box(), boxBar_.position);
    // An empty box cannot be delivered, so the button works only while something is in it.
    ok_.EnableWindow(s.Box().empty() ? 0 : 1);
    itemCount_.SetText(RecycleFormat("GAME_RECYCLEDELIVERYWND_ITEMNUM",
                                     {TextArgument::Number(static_cast<int64_t>(s.Box().size())),
                                      TextArgument::Number(static_cast<int64_t>(recycle::kBoxEntries))})
                           .c_str());
}

// The pointer alone is not enough: the box may have closed without question_ being cleared, so the
// message box side is asked as well.
bool CRecycleDeliveryWnd::QuestionOpen() const { return question_ != nullptr && IsMsgBoxOpen(question_); }

// Only one question at a time. Answered tells the kinds apart by moveWaiting_ and
// excessConfirmed_, so a second box would mix up their answers.
void CRecycleDeliveryWnd::AskDeliver() {
    if (QuestionOpen()) return;
    question_ = ShowMsgBox(nullptr, RecycleText("GAME_RECYCLEDELIVERYWND_CONFIRM").c_str(), true, kMsgBoxOkCancel, 0, 0, 0,
                           &relay_, kRecycleDeliveryAnswer);
}

// Keeps serial, count and tab rather than the record, because the entry's address may not hold
// until the answer comes. The count is the entire entry, with 0 taken as one piece, and the tab is
// the one shown when the question was asked.
void CRecycleDeliveryWnd::AskWaitingMove(const ItemRecord& entry) {
    if (QuestionOpen()) return;
    moveWaiting_ = true;
    waitingSerial_ = entry.Serial;
    waitingCount_ = static_cast<int16_t>(std::max<int32_t>(entry.Count, 1));
    waitingTab_ = RecycleState::Instance().tab;
    // A named string, so that the characters the text argument points to live through the call
    // below.
    const std::u16string name = GetItemName(static_cast<int32_t>(entry.ItemId), &entry);
    question_ = ShowMsgBox(nullptr,
                           RecycleFormat("GAME_PARTNER_DROP_CONFIRMMSGBOX0", {TextArgument::Text(name.c_str())}).c_str(),
                           true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kRecycleDeliveryAnswer);
}

// Using an icon moves its whole entry to the other side without asking for a quantity, unlike a
// drop.
void CRecycleDeliveryWnd::UseIcon(const CRecycleDeliveryIcon& icon) {
    const auto serial = static_cast<uint32_t>(icon.serial);
    const bool fromBag = icon.id == kRecycleBagIconId;
    const ItemRecord* piece = PieceToMove(serial, fromBag);
    if (piece == nullptr) return;
    RecycleState& s = RecycleState::Instance();
    s.MoveItem(serial, std::max<int32_t>(piece->Count, 1), s.tab, !fromBag);
    Refresh();
}

// Moves a piece only when it was dropped on the other grid. The icon that carries the serial holds
// the target's id in droppedOn; a drop on its own grid or elsewhere changes nothing.
void CRecycleDeliveryWnd::DropFrom(int32_t gridId, uint32_t serial) {
    const bool fromBag = gridId == kRecycleBagIconId;
    const int32_t otherGrid = fromBag ? kRecycleBoxIconId : kRecycleBagIconId;
    bool onOther = false;
    for (const CRecycleDeliveryIcon& icon : bag_) onOther |= fromBag && icon.serial == static_cast<int32_t>(serial) && icon.droppedOn == otherGrid;
    for (const CRecycleDeliveryIcon& icon : box_) onOther |= !fromBag && icon.serial == static_cast<int32_t>(serial) && icon.droppedOn == otherGrid;
    if (!onOther) return;
    const ItemRecord* piece = PieceToMove(serial, fromBag);
    if (piece == nullptr) return;
    // One piece needs no quantity dialog. For larger counts nothing moves yet: the dialog's
    // operation calls MoveCount once the player has chosen, and the operation number carries the
    // direction.
    if (piece->Count <= 1) {
        RecycleState& s = RecycleState::Instance();
        s.MoveItem(serial, 1, s.tab, !fromBag);
        Refresh();
        return;
    }
    OpenMoveItem(serial, piece->Master, piece->Count, fromBag ? kRecycleQuantityIn : kRecycleQuantityBack,
                 recycle::kStackLimit, static_cast<int32_t>(piece->Value1));
}

// Looks up the entry behind an icon. Null means there is nothing to move now: either the serial is
// not in the list, or the item needs confirming and AskWaitingMove has taken over. The pointer
// leads into the state's own vector, so callers must be done with it before MoveItem changes that
// list.
const ItemRecord* CRecycleDeliveryWnd::PieceToMove(uint32_t serial, bool fromBag) {
    RecycleState& s = RecycleState::Instance();
    const std::vector<ItemRecord>& list = fromBag ? s.BagList(s.tab) : s.Box();
    const auto it = std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    if (it == list.end()) return nullptr;
    // Asked only on the way into the box; taking an item back out needs no confirmation.
    if (fromBag && (it->ItemFlags & kRecycleAskFirstFlag) != 0) {
        AskWaitingMove(*it);
        return nullptr;
    }
    return &*it;
}

// The end of the quantity dialog's path. MoveItem limits the count to what the entry holds and
// refuses anything below 1, and the grids are filled again either way.
void CRecycleDeliveryWnd::MoveCount(int32_t count, uint32_t serial, bool back) {
    RecycleState& s = RecycleState::Instance();
    s.MoveItem(serial, count, s.tab, back);
    Refresh();
}

void CRecycleDeliveryWnd::SelectTab(int32_t tab) {
    RecycleState::Instance().tab = std::max(tab, 0);
    // The new list starts at its top; the old scroll position could lie beyond its end.
    bagBar_.SetPos(0);
    Refresh();
}

// Handles the answer of whichever question was open. A pending move comes first, then the warning
// about points over the limit, and only then is the delivery sent.
void CRecycleDeliveryWnd::Answered(int32_t answer) {
    RecycleState& s = RecycleState::Instance();
    // Cleared before anything else, so the follow-up question below can store its own box here.
    question_ = nullptr;
    // Any answer but the agreed code is a refusal. Both flags are dropped, so the next attempt to
    // deliver starts from the first question again.
    if (answer != kRecycleDeliveryAnswer) {
        excessConfirmed_ = false;
        moveWaiting_ = false;
        return;
    }
    if (moveWaiting_) {
        moveWaiting_ = false;
        s.MoveItem(waitingSerial_, waitingCount_, waitingTab_, false);
        Refresh();
        return;
    }
    // Over the limit, the first agreement leads to a second question that names the excess. The
    // flag is set before it opens, so agreeing once more passes this test and sends.
    if (s.overLimit && !excessConfirmed_) {
        excessConfirmed_ = true;
        question_ = ShowMsgBox(
            nullptr, RecycleFormat("GAME_RECYCLEDELIVERYWND_CONFIRM_POINT", {TextArgument::Number(s.excess)}).c_str(), true,
            kMsgBoxOkCancel, 0, 0, 0, &relay_, kRecycleDeliveryAnswer);
        return;
    }
    // Two parallel lists: the count at index i belongs to the serial at index i. A stored count of
    // 0 goes out as 1, as elsewhere for single pieces.
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    for (const ItemRecord& r : s.Box()) {
        serials.push_back(r.Serial);
        counts.push_back(static_cast<uint16_t>(std::max<int32_t>(r.Count, 1)));
    }
    SendRecycleDelivery(serials.data(), static_cast<int32_t>(serials.size()), counts.data(),
                        static_cast<int32_t>(counts.size()));
    // The box is not emptied here. The window stays as it is until FinishRecycleDelivery closes
    // it.
    excessConfirmed_ = false;
}

int32_t CRecycleDeliveryWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Only a message box answer is taken here, and only while a question is pending; other
    // commands go on to the base class.
    if (message == platform::WM_COMMAND && lParam == kMsgBoxCtrlId && question_ != nullptr) {
        Answered(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CRecycleDeliveryWnd::OnCommand(int32_t command) {
    if (command == kRecycleDeliveryOkId) {
        AskDeliver();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CRecycleDeliveryWnd::OnButtonIcon(int32_t type) {
    // With something in the box, the close icon asks about delivering instead of closing; refusing
    // leaves the window open. With an empty box the base class handles it.
    if (type == kRecycleCloseIconType && !RecycleState::Instance().Box().empty()) {
        AskDeliver();
        return 1;
    }
    return CCtrlDialog::OnButtonIcon(type);
}

// Notices tab and scroll changes by comparing with the last known values, and only while this
// window is the active one.
int32_t CRecycleDeliveryWnd::Update() {
    if (IsVisible() && GetActiveWindow() == this) {
        RecycleState& s = RecycleState::Instance();
        const int32_t chosen = std::max(tabs_.GetCurSel(), 0);
        // SelectTab stores the choice in the state, so this is true once per change. It also
        // refreshes, which is why the scroll check is skipped this time.
        if (chosen != s.tab) {
            SelectTab(chosen);
            return CCtrlDialog::Update();
        }
        if (bagBar_.position != lastBag_ || boxBar_.position != lastBox_) {
            // The positions are stored before the refresh; without that the grids would be filled
            // again on each update.
            lastBag_ = bagBar_.position;
            lastBox_ = boxBar_.position;
            Refresh();
            return CCtrlDialog::Update();
        }
    }
    // Brings an open question back to the front, so the player has to answer it before going on
    // with this window.
    if (QuestionOpen()) question_->Activate();
    return CCtrlDialog::Update();
}

int32_t CRecycleDeliveryWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!IsVisible() || GetActiveWindow() != this) return 1;
    const Rect abs = GetAbsRect();
    // A grid scrolls only with the pointer over its column: the bag's from
    // the window's left edge to 215 pixels in, the box's from there to the
    // window's right edge.
    if (x < abs.left || x >= abs.right) return 0;
    // A positive delta scrolls one row towards the top, any other one row down.
    const int32_t rows = delta > 0 ? -1 : 1;
    vanta::CScrollBar& bar = x < abs.left + kRecycleBagColumnRight ? bagBar_ : boxBar_;
    // The pointer must also be within the bar's height. Only the bar moves here; the next Update
    // sees the new position and fills the grids.
    if (bar.IsVisible() && y >= abs.top + bar.rect.top && y < abs.top + bar.rect.bottom) bar.SetPos(bar.position + rows);
    return 1;
}

void CRecycleDeliveryWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // The two separators were loaded in OnCreate; one without a texture is left out.
    if (line_.texture != nullptr) {
        vanta::DrawImageStretched(line_, abs.left + 1, abs.top + 311, abs.left + 216, abs.top + 311 + line_.height, 1.0f,
                                  0xFFFFFFFF);
    }
    if (column_.texture != nullptr) {
        vanta::DrawImageStretched(column_, abs.left + 215, abs.top + 16, abs.left + 215 + column_.width, abs.bottom - 1, 1.0f,
                                  0xFFFFFFFF);
    }
    // The frame sits 2 pixels outside the count label on each side and is shifted down by 4.
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        const Rect& r = itemCount_.rect;
        vanta::DrawPanelFrame(abs.left + r.left - 2, abs.top + r.top + 4 - 2, abs.left + r.right + 2,
                              abs.top + r.bottom + 4 + 2, *set, false, activeColour);
    }
}

void CRecycleDeliveryWnd::OnClose() {
    // An open question would otherwise outlast the window that is to receive its answer.
    if (QuestionOpen()) CloseMsgBox(question_);
    question_ = nullptr;
    RecycleState& s = RecycleState::Instance();
    // ItemGain is worked out with rateA, so a rate granted for this delivery must not carry over
    // into the next one.
    s.rateA = s.rateB = recycle::kFullRate;
    SendRecycleDeliveryOpen();  // 8821: the delivery ends
    CCtrlDialog::OnClose();
}

// Makes sure the point window is open and current first, then opens the delivery window or brings
// it forward. The items are collected only on creation, so calling this with the window open keeps
// the box as it is.
void OpenRecycleDeliveryWnd() {
    if (!IsRecycleWndOpen()) OpenRecycleWnd();
    CRecycleWnd::Instance().Refresh();
    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kRecycleDeliveryLayout), u"BASE");
        const Rect size{0, 0, base.cx > 0 ? base.cx : 424, base.cy > 0 ? base.cy : 380};
        if (!w.Create(RecycleText("GAME_RECYCLEDELIVERYWND_TITTLE").c_str(), kRecycleDeliveryStyle, size, desktop,
                      kRecycleDeliveryWndId)) {
            return;
        }
        // Centred only when newly created; a window already open stays where the player put it.
        w.CenterWindow();
    }
    w.Activate();
    w.Refresh();
}

void CloseRecycleDeliveryWnd() {
    if (CRecycleDeliveryWnd::Instance().IsCreated()) CRecycleDeliveryWnd::Instance().Destroy();
}

bool IsRecycleDeliveryWndOpen() { return CRecycleDeliveryWnd::Instance().IsCreated(); }

// Takes the results of a delivery. Gauge and points replace the old values rather than being
// added, and SetGauge may start or end the campaign with them. The point window is refreshed
// before the delivery window closes.
void FinishRecycleDelivery(int32_t gauge, int64_t points) {
    RecycleState& s = RecycleState::Instance();
    s.SetGauge(gauge);
    s.points = points;
    CRecycleWnd::Instance().Refresh();
    CloseRecycleDeliveryWnd();
}

// Makes both windows known by name with their close and open checks, and binds the position reset
// and the two quantity operations.
void RegisterRecycleWindows() {
    struct RecycleWindowEntry {
        const char* name;
        void (*close)();
        bool (*isOpen)();
    };
    for (const RecycleWindowEntry& e : {RecycleWindowEntry{"RecycleWnd", CloseRecycleWnd, IsRecycleWndOpen},
                                        RecycleWindowEntry{"RecycleDeliveryWnd", CloseRecycleDeliveryWnd,
                                                           IsRecycleDeliveryWndOpen}}) {
        GameWindowEntry entry;
        entry.name = e.name;
        entry.close = e.close;
        entry.isOpen = e.isOpen;
        entry.closeOrder = kRecycleCloseOrder;
        entry.fieldCloseOrder = kRecycleCloseOrder;
        RegisterGameWindow(std::move(entry));
    }
    RegisterWindowAction("ResetRecycleWndPosition", ResetRecycleWndPos);
    // The delivery window may have closed while the quantity dialog was still up, so both
    // operations check for it and otherwise drop the count.
    SetMoveItemOperation(kRecycleQuantityIn, [](const MoveItemRequest& r) {
        if (IsRecycleDeliveryWndOpen()) CRecycleDeliveryWnd::Instance().MoveCount(r.count, r.serial, false);
    });
    SetMoveItemOperation(kRecycleQuantityBack, [](const MoveItemRequest& r) {
        if (IsRecycleDeliveryWndOpen()) CRecycleDeliveryWnd::Instance().MoveCount(r.count, r.serial, true);
    });
}

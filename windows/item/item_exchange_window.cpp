/*
 * Lets the player pair one owned item with one thing it can become and sends that pair to the
 * server. Refresh rebuilds the lists from the session singleton. A press on a list icon arrives in
 * OnMessage and goes on to PressIcon, which changes sourceSerial_ or targetId_ and then has
 * FillList and ShowResult redraw from those two fields. The source is kept as a serial and looked
 * up again at each redraw of the targets and the result, so no record pointer is held between
 * calls. Scrolling is polled: Update refills a column when its bar has moved away from lastBar_.
 */
#include "windows/item/item_exchange_window.h"

#include <algorithm>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/input_snapshot.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kItemExChgLayout = u"UI_ITEMEXCHG_WND";
constexpr const char* kItemExChgSection = "ItemExChgWin";
constexpr int32_t kItemExChgSkin = 1082, kItemExChgChosenSkin = 1084, kItemExChgBarSkin = 97;
constexpr int32_t kItemExChgBand = 1079;
constexpr uint32_t kItemExChgTextColour = 0xFF86411F;
constexpr uint32_t kItemExChgStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;

// Lives outside the window object, so the position outlasts the window being destroyed and opened
// again.
WindowPlacement& RememberedItemExChgPlace() {
    static WindowPlacement place{kItemExChgSection};
    return place;
}

// The fallback is for a failed read only. A layout that really gives 0 keeps its 0.
int32_t ItemExChgParam(const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(kItemExChgLayout), path) ? value : fallback;
}

Rect ItemExChgBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(kItemExChgLayout, part, fallback); }

Rect MovedBy(const Rect& r, int32_t dx, int32_t dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Gives callers one test for "no such item": ids of 0 or less and the container's default record
// both come back as null. ShowResult relies on this, since targetId_ is -1 or 0 while nothing is
// chosen.
const ItemMasterRecord* ItemExChgMaster(int32_t itemId) {
    const ItemMasterRecord* m = itemId > 0 ? CItemContainer::Instance().Find(itemId) : nullptr;
    return m != nullptr && m != &CItemContainer::DefaultRecord() ? m : nullptr;
}

void ItemExChgStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font) {
    s.Create(vanta::kStyleVisible, u"", r, parent, kItemExChgWindowId);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.textColour = kItemExChgTextColour;
}

}  // namespace

CItemExChgWnd& CItemExChgWnd::Instance() {
    static CItemExChgWnd window;
    return window;
}

int32_t CItemExChgWnd::OnCreate() {
    // Paired with the resume near the end of the method. A return added between the two would
    // leave the suspension standing.
    vanta::SuspendAutoFocus();
    const Rect list = ItemExChgBox(u"ICON_LIST", Rect{20, 40, 56, 76});
    const int32_t listAddX = ItemExChgParam(u"ICON_LIST/CODE[@KEY='addx']", 180);
    const int32_t listAddY = ItemExChgParam(u"ICON_LIST/CODE[@KEY='addy']", 40);
    // The layout describes the first icon only, and the others are offset from it. With the
    // fallback numbers the target icon of row 3 lands at left 20 + 180 = 200 and top 40 + 3 * 40 =
    // 160. The ids run on in the same way: sources 10476 to 10480, targets 10481 to 10485. The
    // ranges touch each other and the bar ids, so a sixth row would need new ids.
    for (int32_t k = 0; k < kItemExChgRows; ++k) {
        const auto at = static_cast<size_t>(k);
        for (auto [icon, dx, id] : {std::tuple{&sources_[at], 0, kItemExChgFirstSourceId + k},
                                    std::tuple{&targets_[at], listAddX, kItemExChgFirstTargetId + k}}) {
            icon->Create(vanta::kStyleVisible, MovedBy(list, dx, k * listAddY), this, id);
            icon->SetSkin(kItemExChgSkin);
            // Never dragged: a closed icon starts draggable again.
            icon->SetDragEnabled(0);
            icon->count = -1;
        }
    }
    const Rect result = ItemExChgBox(u"ICON_RESULT", Rect{20, 250, 56, 286});
    const int32_t resultAddY = ItemExChgParam(u"ICON_RESULT/CODE[@KEY='addy']", 44);
    // The result icons are disabled and carry the window's own id, which lies outside both ranges
    // PressIcon tests, so they cannot change the choice.
    for (int32_t k = 0; k < 2; ++k) {
        CItemExChgIcon& icon = results_[static_cast<size_t>(k)];
        icon.Create(vanta::kStyleVisible | vanta::kStyleDisabled, MovedBy(result, 0, k * resultAddY), this,
                    kItemExChgWindowId);
        icon.SetSkin(kItemExChgSkin);
        icon.SetDragEnabled(0);
        icon.count = -1;
    }
    // One row describes a pair of labels: the first stands at the layout box, the second one step
    // further, to the right when across is set and downward otherwise. With the fallbacks the
    // second caption starts at x 10 + 180 = 190, and the second name at y 260 + 44 = 304.
    struct StaticRow {
        std::array<vanta::CStatic, 2>* statics;
        const char16_t* part;
        const char16_t* addPath;
        Rect fallback;
        int32_t fallbackAdd;
        bool across;
        int32_t font;
    };
    for (const StaticRow& s :
         {StaticRow{&captions_, u"STC_TAG", u"STC_TAG/CODE[@KEY='addx']", Rect{10, 20, 170, 36}, 180, true, 1},
          StaticRow{&names_, u"STC_NAME", u"STC_NAME/CODE[@KEY='addy']", Rect{64, 260, 340, 276}, 44, false, 2},
          StaticRow{&texts_, u"STC_TEXT", u"STC_TEXT/CODE[@KEY='addy']", Rect{10, 336, 350, 352}, 16, false, 1}}) {
        const Rect box = ItemExChgBox(s.part, s.fallback);
        const int32_t add = ItemExChgParam(s.addPath, s.fallbackAdd);
        ItemExChgStatic((*s.statics)[0], this, box, s.font);
        ItemExChgStatic((*s.statics)[1], this, s.across ? MovedBy(box, add, 0) : MovedBy(box, 0, add), s.font);
    }
    const Rect bar = ItemExChgBox(u"SCBAR", Rect{150, 40, 166, 236});
    const int32_t barAddX = ItemExChgParam(u"SCBAR/CODE[@KEY='addx']", 180);
    for (auto [b, dx, id] : {std::tuple{&sourceBar_, 0, kItemExChgSourceBarId},
                             std::tuple{&targetBar_, barAddX, kItemExChgTargetBarId}}) {
        b->Create(vanta::kStyleVisible, MovedBy(bar, dx, 0), this, id);
        b->SetImages(kItemExChgBarSkin);
        b->page = kItemExChgRows;
        b->SetRange(0, 0);
        b->SetPos(0);
    }
    // Matches the position both bars were just given, so Update sees no movement until Refresh
    // asks for a refill.
    lastBar_ = {0, 0};
    const Rect button = ItemExChgBox(u"BTN", Rect{100, 372, 156, 388});
    const int32_t buttonAddX = ItemExChgParam(u"BTN/CODE[@KEY='addx']", 100);
    CreateOkCancelButtons(ok_, cancel_, this, button, MovedBy(button, buttonAddX, 0));
    ok_.EnableWindow(0);
    // Only the left and top of this box are used. lineX_ and lineAddX_ also mark the column
    // borders for the mouse wheel in Update, so moving the lines moves the wheel areas too.
    const Rect line = ItemExChgBox(u"RC_LINE", Rect{175, 36, 177, 240});
    lineX_ = line.left;
    lineY_ = line.top;
    lineAddX_ = ItemExChgParam(u"RC_LINE/CODE[@KEY='addx']", 180);
    sourceSerial_ = -1;
    targetId_ = -1;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The count is a separate field that SetItem is not given, so it is put back to -1 by hand.
void CItemExChgWnd::ClearIcon(CItemExChgIcon& icon) {
    icon.SetItem(0, nullptr, 0);
    icon.count = -1;
}

// The number picks a whole set of texts at once, so title, captions and explanations always change
// together.
void CItemExChgWnd::SetTexts(int32_t kind) {
    SetText(LookupTextF("GAME_ITEMEXCHANGE_TITLE_%d", kind).c_str());
    captions_[0].SetText(LookupTextF("GAME_ITEMEXCHANGE_BEFORE_%d", kind).c_str());
    texts_[0].SetText(LookupTextF("GAME_ITEMEXCHANGE_KIND_%d", kind).c_str());
    captions_[1].SetText(LookupTextF("GAME_ITEMEXCHANGE_AFTER_%d", kind).c_str());
    texts_[1].SetText(LookupTextF("GAME_ITEMEXCHANGE_CONFIRM_%d", kind).c_str());
}

// Everything is cleared before the session is asked, so an exchange id without rows leaves blank
// columns and a disabled OK button rather than the previous choice.
void CItemExChgWnd::Refresh() {
    if (!IsCreated()) return;
    for (CItemExChgIcon& icon : results_) ClearIcon(icon);
    for (vanta::CStatic& name : names_) name.SetText(u"");
    for (CItemExChgIcon& icon : sources_) ClearIcon(icon);
    for (CItemExChgIcon& icon : targets_) ClearIcon(icon);
    sourceSerial_ = -1;
    targetId_ = -1;
    sourceBar_.SetRange(0, 0);
    targetBar_.SetRange(0, 0);
    // Differs from a bar resting at 0, so the next Update of the active window refills both
    // columns even if no bar was moved.
    lastBar_ = {-1, -1};
    ok_.EnableWindow(0);
    ItemExChgSession& session = ItemExChgSession::Instance();
    // The order matters: MatchRows pairs the rows with the candidates that CollectCandidates has
    // just stored.
    session.CollectCandidates();
    session.MatchRows();
    const std::vector<ExchangeOffer> rows = CItemExChgInfoContainer::Instance().GetOffers(session.ExchangeId());
    if (rows.empty()) return;
    // Until a source is pressed no row is chosen, so the first row of the id supplies the texts.
    // ShowTexts replaces them later.
    SetTexts(rows.front().textNo);
    FillList(0);
    ShowResult();
}

void CItemExChgWnd::FillList(int32_t column) {
    auto& icons = column == 0 ? sources_ : targets_;
    // All five icons are emptied first, so places past the end of a short list stay blank and none
    // keeps the chosen skin.
    for (CItemExChgIcon& icon : icons) {
        ClearIcon(icon);
        icon.SetSkin(kItemExChgSkin);
    }
    ItemExChgSession& session = ItemExChgSession::Instance();
    if (column == 0) {
        if (session.MatchedRows().empty()) return;
        const std::vector<ItemRecord>& matched = session.MatchedCandidates();
        // The bar position is the index of the first entry shown. At position 3 with nine matches
        // the icons show entries 3 to 7; with six matches they show 3 to 5 and two stay empty.
        const auto first = static_cast<size_t>(std::max(sourceBar_.position, 0));
        for (size_t k = 0; k < icons.size() && first + k < matched.size(); ++k) {
            const ItemRecord& item = matched[first + k];
            icons[k].SetItem(static_cast<int32_t>(item.Serial), item.Master, static_cast<int32_t>(item.Value1));
            icons[k].count = item.Count;
            // The comparison is by serial. An item accepted more than once has several entries in
            // the list, and each of them that is on view gets the chosen skin.
            const bool chosen = sourceSerial_ > 0 && sourceSerial_ == static_cast<int32_t>(item.Serial);
            icons[k].SetSkin(chosen ? kItemExChgChosenSkin : kItemExChgSkin);
        }
        sourceBar_.SetRange(0, static_cast<int32_t>(matched.size()));
        return;
    }
    // A source that can no longer be found leaves the target column empty, and the bar keeps the
    // range it had. That is why PressIcon sets the range to 0 beforehand.
    const ItemRecord* source = sourceSerial_ > 0 ? CItemManager::Instance().FindItem(sourceSerial_) : nullptr;
    if (source == nullptr) return;
    const auto sourceId = static_cast<int32_t>(source->ItemId);
    // ChooseRowFor does more than look up: it stores the row in the session as the chosen one.
    // ShowTexts reads that row, so this column has to be filled before the texts are set.
    const std::vector<int32_t> ids = item_exchange::TargetsOf(session.ChooseRowFor(sourceId), sourceId);
    const auto first = static_cast<size_t>(std::max(targetBar_.position, 0));
    for (size_t k = 0; k < icons.size() && first + k < ids.size(); ++k) {
        const int32_t id = ids[first + k];
        // A target is not an owned item yet, so it gets serial 0 and is told apart by its item id
        // alone.
        icons[k].SetItem(0, CItemContainer::Instance().Find(id), 0);
        icons[k].count = 1;
        icons[k].SetSkin(targetId_ > 0 && targetId_ == id ? kItemExChgChosenSkin : kItemExChgSkin);
    }
    targetBar_.SetRange(0, static_cast<int32_t>(ids.size()));
}

// Both halves depend on the source: without it the target half is cleared as well, whatever
// targetId_ holds. The source is shown with a count of 1, not with the size of its stack.
void CItemExChgWnd::ShowResult() {
    const ItemRecord* source = sourceSerial_ > 0 ? CItemManager::Instance().FindItem(sourceSerial_) : nullptr;
    if (source != nullptr && source->Master != nullptr) {
        results_[0].SetItem(static_cast<int32_t>(source->Serial), source->Master, static_cast<int32_t>(source->Value1));
        results_[0].count = 1;
        names_[0].SetText(source->Master->name.c_str());
    } else {
        ClearIcon(results_[0]);
        names_[0].SetText(u"");
    }
    const ItemMasterRecord* target = source != nullptr ? ItemExChgMaster(targetId_) : nullptr;
    if (target != nullptr) {
        results_[1].SetItem(0, target, 0);
        results_[1].count = 1;
        names_[1].SetText(target->name.c_str());
    } else {
        ClearIcon(results_[1]);
        names_[1].SetText(u"");
    }
}

void CItemExChgWnd::ShowTexts() {
    const ExchangeOffer& row = ItemExChgSession::Instance().ChosenRow();
    // The empty row has no first id. In that case the texts already on screen stay.
    if (row.itemId[0] > 0) SetTexts(row.textNo);
}

// A source press and a target press differ in what they undo. A new source drops the target,
// because the old target came from another item's row; a new target leaves the source alone.
void CItemExChgWnd::PressIcon(int32_t iconId) {
    if (iconId >= kItemExChgFirstSourceId && iconId < kItemExChgFirstSourceId + kItemExChgRows) {
        const CItemExChgIcon& icon = sources_[static_cast<size_t>(iconId - kItemExChgFirstSourceId)];
        // Pressing an empty place takes the choice back.
        sourceSerial_ = icon.master != nullptr ? icon.serial : -1;
        // 0 means "none" here just as -1 does after Refresh; the tests in this class ask for
        // values above 0.
        targetId_ = 0;
        ok_.EnableWindow(0);
        targetBar_.SetRange(0, 0);
        // The steps build on each other: the source column moves its highlight, the result shows
        // the new source without a target, the target column picks the row, and the texts follow
        // that row.
        FillList(0);
        ShowResult();
        FillList(1);
        ShowTexts();
        return;
    }
    if (iconId >= kItemExChgFirstTargetId && iconId < kItemExChgFirstTargetId + kItemExChgRows) {
        const CItemExChgIcon& icon = targets_[static_cast<size_t>(iconId - kItemExChgFirstTargetId)];
        // An empty target place keeps the earlier target, unlike an empty source place.
        if (icon.master != nullptr) targetId_ = icon.master->id;
        FillList(1);
        ShowResult();
        ok_.EnableWindow(sourceSerial_ > 0 && targetId_ > 0 ? 1 : 0);
    }
}

int32_t CItemExChgWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The press is handled first and then still passed on to the dialog.
    if (message == kItemExChgIconPressed && IsCreated()) PressIcon(static_cast<int32_t>(wParam));
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CItemExChgWnd::Update() {
    // The wheel and the bars are read only while this is the active window. A refill that Refresh
    // asked for therefore waits until the window is active.
    if (IsVisible() && GetActiveWindow() == this) {
        const int32_t wheel = GetMouseWheelDelta();
        platform::Point cursor{};
        GetMousePos(&cursor);
        const Rect own = GetAbsRect();
        for (int32_t column = 0; column < 2; ++column) {
            vanta::CScrollBar& bar = Bar(column);
            const Rect barRect = bar.GetAbsRect();
            // The wheel area of a column is wider than its icons: it reaches from border to
            // border, and from top to bottom of the bar. With the fallbacks, column 0 covers x 0
            // to 174 and column 1 covers 175 to 354 inside the window.
            const int32_t left = column == 0 ? own.left : own.left + lineX_;
            const int32_t right = column == 0 ? own.left + lineX_ : own.left + lineX_ + lineAddX_;
            const bool over = cursor.x >= left && cursor.x < right && cursor.y >= barRect.top && cursor.y < barRect.bottom;
            // One step per frame in which the wheel turned, whatever the size of the turn. Wheel
            // up goes towards the first entry.
            if (bar.IsVisible() && wheel != 0 && over) bar.Scroll(wheel > 0 ? -1 : 1);
            // Catches the wheel step above, a bar moved with the mouse and the -1 left by Refresh,
            // all in one place.
            if (bar.position != lastBar_[static_cast<size_t>(column)]) {
                lastBar_[static_cast<size_t>(column)] = bar.position;
                FillList(column);
            }
        }
    }
    return CCtrlDialog::Update();
}

// There is no check of the choice here. PressIcon enables OK once both parts are chosen, and a new
// source or a Refresh disables it again.
void CItemExChgWnd::OnOK() {
    // The window stays open: the server's answer rebuilds it.
    SendItemExchange(ItemExChgSession::Instance().ExchangeId(), sourceSerial_, targetId_);
}

void CItemExChgWnd::OnCancel() {
    SendItemExchangeClose();
    if (IsCreated()) Destroy();
}

int32_t CItemExChgWnd::OnButtonIcon(int32_t icon) {
    // The end is sent before the dialog handles the icon. Other routes that close the window, such
    // as CloseItemExChgWnd, do not pass here and send nothing.
    if (icon == vanta::kIconTypeClose) SendItemExchangeClose();
    return CCtrlDialog::OnButtonIcon(icon);
}

void CItemExChgWnd::OnClose() {
    RememberedItemExChgPlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void CItemExChgWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    vanta::ImageRecord band{};
    if (!vanta::GetImage(kItemExChgBand, &band) || band.texture == nullptr) return;
    const Rect abs = GetAbsRect();
    // Draws the two column lines, with the fallbacks at x 175 and 355, from the line's top down to
    // one pixel above the window's bottom.
    for (const int32_t x : {lineX_, lineX_ + lineAddX_}) {
        vanta::DrawImageStretched(band, abs.left + x, abs.top + lineY_, abs.left + x + band.width,
                                  abs.top + Height() - 1, 1.0f, 0xFFFFFFFF);
    }
}

// ---- openers ----

void OpenItemExChgWnd() {
    CItemExChgWnd& w = CItemExChgWnd::Instance();
    if (w.IsCreated()) {
        w.Refresh();
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kItemExChgLayout), u"BASE");
    const int32_t width = base.cx > 0 ? base.cx : 360, height = base.cy > 0 ? base.cy : 400;
    WindowPlacement& p = RememberedItemExChgPlace();
    // The stored place is read once, on the first opening; later openings use the remembered one.
    // The arguments are the centred position: on a desktop 1024 wide a window of 360 starts at x
    // 332.
    if (p.y == WindowPlacement::kUnread) p.Read((desktop->Width() - width) / 2, (desktop->Height() - height) / 2);
    if (!w.Create(u"", kItemExChgStyle, Rect{p.x, p.y, p.x + width, p.y + height}, desktop, kItemExChgWindowId)) {
        return;
    }
    if (p.Unread() && p.y == WindowPlacement::kUnread) w.CenterWindow();
    p.Track(&w);
    // Comes after the creation because Refresh does nothing on a window that does not exist.
    w.Refresh();
}

void CloseItemExChgWnd() {
    CItemExChgWnd& w = CItemExChgWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemExChgWndOpen() { return CItemExChgWnd::Instance().IsCreated(); }

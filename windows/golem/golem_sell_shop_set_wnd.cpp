// The owner's set-up window of the golem sell shop.
#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "field/map_services.h"
#include "services/ingame_utils.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/menu_texts.h"
#include "platform/window/messages.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/shop/shop_windows.h"

using shop_window_layout::Box;
using shop_window_layout::Code;
using vanta::Rect;

namespace {

// Lets the owner fill the golem's shop from the bag on the left and set prices in the rows on the
// right. The draft lives in `CGolemShopManager`: controls write into it, `Refresh` copies it back
// into them, and `DrawAlt` paints counts and totals straight from it. Money edits report when they
// lose the focus, so a value still being typed has to be committed before the rows scroll or the
// shop is sent. Certain items need two confirmations, tracked by `stage_` and `waiting_`, before
// they move. Closing resets the draft, so `OnOK` sends it first.
constexpr const char16_t* kSetLayout = u"UI_GOLEM_SELL_SET";
constexpr int32_t kSetWindowCommand = 700;
// The rows repeat every 46 pixels in layout, drawing and the count of visible rows, so all three
// have to use this same step to stay aligned.
constexpr int32_t kRowStep = 46;
constexpr int32_t kRowMargin = 19;
constexpr int32_t kCatalogueTip = 726;
constexpr int32_t kMsgBoxCtrl = 9;
constexpr uint32_t kSetStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon |
                               vanta::kStyleSizable;
constexpr uint32_t kSetBodyColour = 0xFF86411F;
constexpr uint32_t kSetLabelColour = 0xFFCFC0C0;
constexpr uint32_t kSetTagColour = 0xFF5A280F;
constexpr uint32_t kSetWarnColour = 0xFFFF0033;
constexpr uint32_t kSetHintColour = 0xFFE9CEBD;
constexpr int32_t kMapKindNoCatalogue = 2;

// The one record of where the window was. `OnClose` stores the corner, `OpenGolemShopSetup` opens
// from it, and `ResetGolemShopWindowPlaces` forgets it.
WindowPlacement& SetPlacement() {
    static WindowPlacement place("GolemShop");
    return place;
}

// Read once in `OnCreate` and kept in `mapKind2_`, so the hidden check box and its tool tip agree
// for as long as the window is open.
bool OnMapWithoutCatalogue() { return GetMapKind(GetCurrentMapId()) == kMapKindNoCatalogue; }

}  // namespace

CGolemSellShopSetWnd& CGolemSellShopSetWnd::Instance() {
    static CGolemSellShopSetWnd window;
    return window;
}

// Creates the controls with sizes but no real places; `LayoutControls` moves them when the first
// size arrives. The order matters for `relay_`, which has to exist before the price warning is
// given it.
int32_t CGolemSellShopSetWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CdxTexFont* font = vanta::GetTexFont(1);
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    golem_shop_layout::SetUpButton(category_, this, kCategoryButton, {956, 959, 957, 958, 960});
    golem_shop_layout::SetUpButton(catalogue_, this, kCatalogueBox, {971, 972, 971, 0, 0});
    catalogue_.buttonType = vanta::kButtonToggle;
    maxEdit_.CreateDefault(Rect{0, 0, 110, 16}, this, kMaxPriceEdit);
    minEdit_.CreateDefault(Rect{0, 0, 110, 16}, this, kMinPriceEdit);
    maxEdit_.moneyFlags = minEdit_.moneyFlags = CMoneyEdit::kShowGold;
    comment_.Create(vanta::kStyleVisible, vanta::kInputAny, Rect{0, 0, 196, 16}, this, kCommentEdit);
    // An invisible control without an area, handed to the message boxes to receive their answers.
    // These are dealt with in `OnMessage`.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    comment_.SetLimitText(90);
    if (font != nullptr) comment_.SetFont(font);
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        // The row icons share one id, because their messages carry the item's serial in `lParam`.
        // Prices and try boxes get one id per row instead, from which the row is worked out.
        row.icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemShopRowIconId);
        row.icon.SetSkin(1082);
        row.icon.RegisterToolTip();
        golem_shop_layout::SetUpRowName(row.name, this, 700, kSetBodyColour);
        row.price.CreateDefault(Rect{0, 0, 110, 16}, this, kPriceEditFirst + r);
        row.price.moneyFlags = CMoneyEdit::kShowGold | CMoneyEdit::kColourBySize;
        if (font != nullptr) row.price.SetFont(font);
        row.tryBox.Create(vanta::kStyleVisible, Rect{0, 0, 16, 16}, this, kTryBoxFirst + r);
        row.tryBox.SetImages(971, 972, 971);
        row.tryBox.buttonType = vanta::kButtonToggle;
    }
    for (CGolemShopCtrl& icon : grid_) {
        icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemShopBagIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    golem_shop_layout::SetUpButton(ok_, this, kIdOk, {857, 859, 858, 860, 861});
    golem_shop_layout::SetUpButton(cancel_, this, kIdCancel, {862, 864, 863, 865, 866});
    golem_shop_layout::SetUpLabel(itemLabel_, this, "GAME_GOLEMSHOP_ITEM", 724);
    golem_shop_layout::SetUpLabel(categoryLabel_, this, "GAME_GOLEM_CATEGORY_0", 725);
    golem_shop_layout::SetUpLabel(catalogueLabel_, this, "GAME_GOLEMSHOP_REG_CATALOG", kCatalogueTip);
    golem_shop_layout::CreateListBars(left_, right_, this);
    // Start values for the bars. `Refresh` replaces both ranges, and the page of the right bar
    // once the number of visible rows changes.
    left_.page = 2;
    left_.SetRange(0, 4);
    right_.page = 6;
    right_.SetRange(0, 12);
    mapKind2_ = OnMapWithoutCatalogue();
    if (mapKind2_) {
        catalogue_.ShowWindow(0);
        catalogueLabel_.ShowWindow(0);
    }
    // The window object is reused, so a question left open at the last closing must not count as
    // half answered now.
    waiting_ = false;
    stage_ = 0;
    ShowPriceWarningWhenDue(&relay_);
    lastLeft_ = lastRight_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Places the controls from the layout data for the current size. Numbers passed to `Code` are the
// fallbacks for entries the layout does not have, and the `max` calls keep controls at a usable
// size.
void CGolemSellShopSetWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    const int32_t vline = Code(kSetLayout, u"BASE", u"vline_x", 228);
    // Width beyond the layout's minimum goes to the price edits: with a minimum of 480 and a width
    // of 600 they grow by 120. Without a `cx_min` entry the fallback is the width itself, and
    // nothing is added.
    const int32_t extra = std::max(w - Code(kSetLayout, u"BASE", u"cx_min", w), 0);
    const Rect tab = Box(kSetLayout, u"TABCTRL");
    // The tab is as wide as the room left of the dividing line allows, but between 16 and 64
    // pixels.
    tabs_[0].SetWindowPos(0, tab.left, tab.top, std::max(std::min(vline - tab.left, 64), 16), 20, flags);
    const auto place = [&](vanta::CCtrlBase& c, const char16_t* part, int32_t dy = 0) {
        const Rect b = Box(kSetLayout, part);
        c.SetWindowPos(0, b.left, b.top + dy, std::max(b.Width(), 16), std::max(b.Height(), 14), flags);
    };
    place(category_, u"CATEGORYBTN");
    place(catalogue_, u"CHKBOX");
    place(maxEdit_, u"HILOWPRICEEDIT");
    // The lowest price edit has no layout part of its own; it sits 20 pixels below the highest
    // price edit, matching the line step in `DrawAlt`.
    place(minEdit_, u"HILOWPRICEEDIT", 20);
    place(comment_, u"COMMENTEDIT");
    place(itemLabel_, u"ITEMSTATIC");
    place(categoryLabel_, u"CATEGORYSTATIC");
    place(catalogueLabel_, u"REGCATALOGSTATIC");
    const Rect grid = Box(kSetLayout, u"L_ICONS");
    for (int32_t i = 0; i < kGolemShopGridIcons; ++i) {
        grid_[static_cast<size_t>(i)].SetWindowPos(0, grid.left + 36 * (i % 5), grid.top + 36 * (i / 5), 36, 36, flags);
    }
    const Rect lsc = Box(kSetLayout, u"L_SC");
    left_.SetWindowPos(0, lsc.left, lsc.top, 16, std::max(lsc.Height(), 72), flags);
    const int32_t rscTop = Code(kSetLayout, u"R_SC", u"py", 24);
    // The right bar follows the window's right and bottom edges. With the fallbacks and a height
    // of 203 it is 203 - 24 - 30 = 149 pixels high.
    right_.SetWindowPos(0, w - Code(kSetLayout, u"R_SC", u"fromright", 20), rscTop, 16,
                        std::max(h - rscTop - Code(kSetLayout, u"R_SC", u"frombottom", 30), 16), flags);
    const Rect icon = Box(kSetLayout, u"R_ICONS");
    const Rect name = Box(kSetLayout, u"ITEMNAME");
    const Rect price = Box(kSetLayout, u"PRICEEDIT");
    const int32_t tryX = w - Code(kSetLayout, u"CHK_TRY", u"fromright", 34);
    const int32_t tryY = Code(kSetLayout, u"CHK_TRY", u"py", 48);
    const int32_t nameRight = w - Code(kSetLayout, u"ITEMNAME", u"fromright", 64);
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t dy = kRowStep * r;
        row.icon.SetWindowPos(0, icon.left, icon.top + dy, 36, 36, flags);
        // The name's left edge is measured from the dividing line, while icon and price count from
        // the window's edge. The right end follows the window, so names gain room when it widens.
        row.name.SetWindowPos(0, vline + name.left, name.top + dy, std::max(nameRight - vline - name.left, 16),
                              std::max(name.Height(), 14), flags);
        row.price.SetWindowPos(0, price.left, price.top + dy, std::max(price.Width() + extra, 32),
                               std::max(price.Height(), 14), flags);
        row.tryBox.SetWindowPos(0, tryX, tryY + dy, 16, 16, flags);
    }
    ok_.SetWindowPos(0, Code(kSetLayout, u"OKBTN", u"px", 40), h - Code(kSetLayout, u"OKBTN", u"frombottom", 26), 56, 16,
                     flags);
    cancel_.SetWindowPos(0, Code(kSetLayout, u"CANCELBTN", u"px", 130),
                         h - Code(kSetLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
}

// Counts rows on the screen and not scrolled entries: a shop with 3 entries shows at most the rows
// 0 to 2, and fewer when the window is too low for them.
bool CGolemSellShopSetWnd::RowShown(int32_t r) const {
    return r < visibleRows_ && r < static_cast<int32_t>(CGolemShopManager::Instance().shop.size());
}

// Writes prices and try boxes from the shop without touching icons or names. `TakeMaxPrice` and
// `TakeMinPrice` use it alone, as they change nothing but prices.
void CGolemSellShopSetWnd::FillPriceColumn() {
    const CGolemShopManager& m = CGolemShopManager::Instance();
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const size_t at = static_cast<size_t>(right_.position + r);
        if (at >= m.shop.size()) {
            row.tryBox.ShowWindow(0);
            row.price.SetDigits(u"");
            row.price.ShowWindow(0);
            continue;
        }
        const GolemShopEntry& e = m.shop[at];
        // A negative price marks an entry that is offered for trying and has no amount. Its box is
        // pressed and its price edit hidden, which also stops `TakeRowPrice` from overwriting the
        // mark.
        row.tryBox.SetImageState(e.price < 0 ? 1 : 0);
        const bool shown = RowShown(r);
        row.tryBox.ShowWindow(shown ? 1 : 0);
        if (e.price < 0 || !shown) {
            if (!shown) row.price.SetDigits(u"");
            row.price.ShowWindow(0);
            continue;
        }
        row.price.SetValue(e.price);
        row.price.textColour = GetAmountColor(e.price);
        row.price.ShowWindow(1);
        row.price.EnableWindow(1);
    }
    // The two limits show the highest and lowest price in the shop. They are written only on a
    // difference, so a refill without a price change leaves these edits alone.
    if (maxEdit_.value != m.GetMaxPrice()) maxEdit_.SetValue(m.GetMaxPrice());
    if (minEdit_.value != m.GetMinPrice()) minEdit_.SetValue(m.GetMinPrice());
}

// Copies the whole draft into the controls. Call it after any change to the shop, the bag, the
// scroll positions or the window's height.
void CGolemSellShopSetWnd::Refresh() {
    if (!IsCreated()) return;
    CGolemShopManager& m = CGolemShopManager::Instance();
    // The height decides how many rows fit, and the bar's page follows so that it scrolls by what
    // can be seen. This has to come before the ranges, which depend on the pages.
    const int32_t rows = golem_shop_layout::VisibleRows(Height(), kRowMargin, kRowStep);
    if (rows != visibleRows_) {
        visibleRows_ = rows;
        right_.page = rows;
    }
    const auto tabSize = static_cast<int32_t>(m.CurrentTab().size());
    const auto shopSize = static_cast<int32_t>(m.shop.size());
    // Whole lines of five plus one more: 12 items give 3 lines, and 10 items also give 3, the last
    // one empty.
    left_.SetRange(0, left_.page > 0 ? tabSize / 5 + 1 : 0);
    right_.SetRange(0, right_.page > 0 ? shopSize : 0);
    // Left grid: the current bag from the scroll row on.
    golem_shop_layout::FillGrid(grid_, m.CurrentTab(), left_.position);
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        // The bar's position is read after its range was set, so the rows start from where the bar
        // stands now. Row 2 with the bar at 3 shows entry 5.
        const size_t at = static_cast<size_t>(right_.position + r);
        if (at < m.shop.size() && m.shop[at].master != nullptr) {
            const GolemShopEntry& e = m.shop[at];
            row.icon.SetItem(static_cast<int32_t>(e.serial), e.master, static_cast<int32_t>(e.linkedItemId));
            row.icon.badgeValue = e.count;
            row.name.SetText(e.name.c_str());
        } else if (at >= m.shop.size()) {
            row.icon.SetItem(-1, nullptr, 0);
            row.icon.badgeValue = 0;
            row.name.SetText(u"");
        }
        // Icon and name cells stay visible for each row that fits, even past the last entry, so
        // the column also shows empty places.
        row.icon.ShowWindow(r < visibleRows_ ? 1 : 0);
        row.name.ShowWindow(r < visibleRows_ ? 1 : 0);
    }
    FillPriceColumn();
    // This pass has to follow `FillPriceColumn`, because it reads the try boxes just set there to
    // decide which price edits may be seen.
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const bool shown = RowShown(r);
        row.price.EnableWindow(shown ? 1 : 0);
        row.price.ShowWindow(shown && row.tryBox.GetCheck() == 0 ? 1 : 0);
        row.tryBox.ShowWindow(shown ? 1 : 0);
        if (!shown) row.price.SetDigits(u"");
    }
    categoryLabel_.SetText(CGolemShopManager::GetCategoryText(m.category).c_str());
    catalogue_.SetImageState(m.catalogue ? 1 : 0);
    // `Update` compares the bars with these values, so a position already drawn does not cause
    // another refresh.
    lastLeft_ = left_.position;
    lastRight_ = right_.position;
}

void CGolemSellShopSetWnd::SetComment(const std::u16string& text) {
    if (IsCreated()) comment_.SetText(text.c_str());
}

// Runs when a row's price edit loses the focus and stores the value in the entry that row shows.
// Hidden edits are ignored, since they hold no price the player could have entered.
void CGolemSellShopSetWnd::TakeRowPrice(int32_t row) {
    if (!IsCreated() || row < 0 || row >= kGolemShopRows || refusingPrice_) return;
    Row& r = rows_[static_cast<size_t>(row)];
    if (!r.price.IsVisible()) return;
    CGolemShopManager& m = CGolemShopManager::Instance();
    if (r.price.value == 0) {
        // A price of 0 is refused: the edit shows 1 and the entry keeps its price.
        r.price.SetValue(1);
        r.price.textColour = GetAmountColor(1);
        // Taking the focus ends the entry's focus again: that is no new price.
        refusingPrice_ = true;
        SetFocus();
        Activate();
        refusingPrice_ = false;
        return;
    }
    // The row has to be translated by the scroll position: with the bar at 3, row 2 writes entry
    // 5. The bar must therefore not move between typing and this call.
    m.SetRowPrice(right_.position + row, r.price.value);
    r.price.textColour = GetAmountColor(r.price.value);
    // One changed price can be the new highest or lowest, so both limits are read again from the
    // shop.
    maxEdit_.SetValue(m.GetMaxPrice());
    minEdit_.SetValue(m.GetMinPrice());
}

// The upper limit works downwards only. With prices of 500 and 900, entering 700 calls
// `CapPrices`, while entering 1000 returns here and leaves the prices as they are.
void CGolemSellShopSetWnd::TakeMaxPrice() {
    CGolemShopManager& m = CGolemShopManager::Instance();
    if (m.shop.empty() || m.GetMaxPrice() <= maxEdit_.value) return;
    m.CapPrices(maxEdit_.value);
    FillPriceColumn();
}

// The mirror image of the upper limit: a value above the current lowest price is applied, and one
// at or below it changes nothing.
void CGolemSellShopSetWnd::TakeMinPrice() {
    CGolemShopManager& m = CGolemShopManager::Instance();
    if (m.shop.empty() || m.GetMinPrice() >= minEdit_.value) return;
    m.RaisePrices(minEdit_.value);
    FillPriceColumn();
}

// Asks up to two questions before the item moves. The first call names the item; the second comes
// from `OnMessage` with -1 and `stage_` at 1. While a box is open, further requests are dropped,
// so the waiting serial cannot be replaced under it.
void CGolemSellShopSetWnd::ConfirmPartner(uint32_t serial, int32_t itemId) {
    if (pendingBox_ != nullptr) return;
    const bool again = itemId == -1 && stage_ == 1;
    const std::optional<std::u16string> text = golem_shop_layout::PartnerDropQuestion(itemId, again, false);
    // Without a question text no box opens, and this call moves nothing.
    if (!text) return;
    if (!again) {
        // The serial is kept because the box's answer does not bring it back. The second question
        // leaves it as it is.
        waitingSerial_ = serial;
        waiting_ = true;
        stage_ = 0;
    }
    pendingBox_ = ShowMsgBox(nullptr, text->c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPartnerAnswer);
}

// Ends the entry in a money edit by hand, as if the focus had left it, so its value reaches
// `OnMessage` right away. Nothing happens when the focus is elsewhere, the comment edit included.
void CGolemSellShopSetWnd::CommitPriceEdits() {
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    if (focus == nullptr) return;
    bool ours = focus == &maxEdit_ || focus == &minEdit_;
    for (Row& r : rows_) ours = ours || focus == &r.price;
    if (!ours) return;
    focus->OnKillFocus(this);
    Activate();
}

// Moves either bar by a number of lines; 0 leaves that bar alone. The refresh follows at once
// instead of waiting for `Update` to notice.
void CGolemSellShopSetWnd::ScrollRows(int32_t left, int32_t right) {
    if (left != 0) left_.SetPos(left_.position + left);
    if (right != 0) right_.SetPos(right_.position + right);
    Refresh();
}

int32_t CGolemSellShopSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // A money edit reports its value under its own id when it loses the focus.
    if (message >= static_cast<uint32_t>(kPriceEditFirst) && message < static_cast<uint32_t>(kPriceEditFirst + kGolemShopRows)) {
        TakeRowPrice(static_cast<int32_t>(message) - kPriceEditFirst);
        return 1;
    }
    if (message == static_cast<uint32_t>(kMaxPriceEdit)) {
        TakeMaxPrice();
        return 1;
    }
    if (message == static_cast<uint32_t>(kMinPriceEdit)) {
        TakeMinPrice();
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        CGolemShopManager& m = CGolemShopManager::Instance();
        if (pendingBox_ != nullptr && lParam == kMsgBoxCtrl) {
            // Has to be cleared before the second question is asked, because `ConfirmPartner`
            // returns early while a box is recorded.
            pendingBox_ = nullptr;
            // The second yes moves the item. Both branches test `waiting_`, so an answer without a
            // waiting item ends in the last branch and merely resets the state.
            if (id == kPartnerAnswer && stage_ == 1 && waiting_) {
                m.MoveItem(1, waitingSerial_, kGolemMoveToShop);
                waiting_ = false;
                stage_ = 0;
            } else if (id == kPartnerAnswer && stage_ == 0 && waiting_) {
                // The stage is raised before the call, since -1 counts as the second question only
                // when `stage_` is already 1.
                stage_ = 1;
                ConfirmPartner(waitingSerial_, -1);
            } else {
                waiting_ = false;
                stage_ = 0;
            }
            return 1;
        }
        if (lParam == kMsgBoxCtrl && id == kPriceWarningAnswerId) {
            SendNoticeSeenFlag(0);
            return 1;
        }
        if (id == kGolemShopBagIconId) {
            const auto serial = static_cast<uint32_t>(lParam);
            const ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
            // Items with this flag are not moved here; they wait for the two answers. Other
            // serials, including one the item manager does not find, go straight to the manager.
            if (owned != nullptr && owned->Master != nullptr && (owned->ItemFlags & 0x800) != 0) {
                ConfirmPartner(serial, static_cast<int32_t>(owned->ItemId));
            } else {
                m.DropItem(serial, kGolemMoveToShop);
            }
            Refresh();
        } else if (id == kGolemShopRowIconId) {
            m.DropItem(static_cast<uint32_t>(lParam), kGolemMoveToBag);
            Refresh();
        } else if (id >= kGolemCategoryFirstCommand && id < kGolemCategoryFirstCommand + kGolemCategoryCount) {
            // The menu's commands are numbered from the first category, so the third entry, first
            // command plus 2, selects category 2. The range check keeps the value within the
            // category count.
            m.category = static_cast<uint8_t>(id - kGolemCategoryFirstCommand);
            categoryLabel_.SetText(CGolemShopManager::GetCategoryText(m.category).c_str());
            Activate();
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CGolemSellShopSetWnd::OnCommand(int32_t command) {
    CGolemShopManager& m = CGolemShopManager::Instance();
    if (command == kCategoryButton) {
        const Rect r = category_.GetAbsRect();
        // The choice is not known when this call ends; it arrives later as a command in
        // `OnMessage`.
        ShowPopupMenu(r.left, r.top, GetGolemCategoryMenu().Items(), this, kGolemCategoryFirstCommand, -1);
        return 1;
    }
    if (command == kCatalogueBox) {
        m.catalogue = catalogue_.GetCheck() != 0;
        return 1;
    }
    if (command >= kTryBoxFirst && command < kTryBoxFirst + kGolemShopRows) {
        const int32_t r = command - kTryBoxFirst;
        // Pressing the box stores -1, the mark for a try item. Releasing it stores 1, the smallest
        // price `TakeRowPrice` accepts; the amount from before is not brought back.
        m.SetRowPrice(right_.position + r, rows_[static_cast<size_t>(r)].tryBox.GetCheck() != 0 ? -1 : 1);
        Refresh();
        return 1;
    }
    if (command == kIdOk) {
        OnOK();
        return 1;
    }
    return 0;
}

int32_t CGolemSellShopSetWnd::Update() {
    // Refreshes when a bar has left the position last drawn, which covers dragging as well as
    // clicks on its arrows.
    if (golem_shop_layout::FocusMovedBar(*this, left_, lastLeft_, right_, lastRight_)) Refresh();
    int32_t wheel = 0;
    vanta::Point at{};
    if (golem_shop_layout::TakeFrameWheel(*this, &wheel, &at)) Wheel(wheel, at.x, at.y);
    return CCtrlDialog::Update();
}

int32_t CGolemSellShopSetWnd::Wheel(int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    // The price has to be stored before the rows move. An entry typed in row 1 with the bar at 0
    // belongs to entry 1; after scrolling by one line the same row would stand for entry 2.
    CommitPriceEdits();
    // Left of 228 pixels the wheel moves the bag, further right the shop rows. The number equals
    // the fallback for the dividing line in `LayoutControls`.
    golem_shop_layout::ScrollByWheel(*this, delta, x < GetAbsRect().left + 228);
    return 1;
}

int32_t CGolemSellShopSetWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kCatalogueTip) {
        golem_shop_layout::CatalogueToolTip(mapKind2_, request);
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// Adjusts the proposed size through the two pointers before it takes effect, using the layout's
// limits.
void CGolemSellShopSetWnd::OnSizing(int32_t* width, int32_t* height) {
    golem_shop_layout::ClampSize(kSetLayout, Width(), Height(), width, height);
}

void CGolemSellShopSetWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size can arrive before the controls exist, and then there is nothing to place. The refresh
    // comes second because the new height can change how many rows are shown.
    if (comment_.IsCreated()) {
        LayoutControls();
        Refresh();
    }
}

// Paints what has no control of its own: frames, labels, counts and totals. Values come from the
// manager at drawing time, so they follow the draft without a call to `Refresh`.
void CGolemSellShopSetWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CGolemShopManager& m = CGolemShopManager::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    const int32_t vline = Code(kSetLayout, u"BASE", u"vline_x", 228);
    shop_window_layout::DrawPanelLines(abs, vline, -1, true);
    const Rect pricePic = Box(kSetLayout, u"PRICEPIC");
    const Rect numFrame = Box(kSetLayout, u"NUMFRAME");
    const Rect priceFrame = Box(kSetLayout, u"PRICEFRAME");
    const Rect numStr = Box(kSetLayout, u"NUMSTR");
    const Rect tryStr = Box(kSetLayout, u"STC_TRY");
    // Places given as `fromright` move with the window's right edge. The price frame keeps its
    // left edge and so widens together with the price edits.
    const int32_t numPicX = w - Code(kSetLayout, u"NUMPIC", u"fromright", 96);
    const int32_t numPicY = Code(kSetLayout, u"NUMPIC", u"py", 50);
    const int32_t numFrameX = w - Code(kSetLayout, u"NUMFRAME", u"fromright", 78);
    const int32_t priceRight = w - Code(kSetLayout, u"PRICEFRAME", u"fromright", 110);
    const int32_t numStrX = w - Code(kSetLayout, u"NUMSTR", u"fromright", 76);
    const int32_t tryX = w - Code(kSetLayout, u"STC_TRY", u"fromright", 44);
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        const int32_t dy = kRowStep * r;
        // A try item has no amount, so the price and count parts of its row give way to a single
        // line of warning text.
        const bool tryOnly = row.tryBox.IsVisible() && row.tryBox.GetCheck() != 0;
        if (!tryOnly) {
            shop_window_layout::DrawSprite(610, abs.left + pricePic.left, abs.top + pricePic.top + dy);
            shop_window_layout::DrawSprite(611, abs.left + numPicX, abs.top + numPicY + dy);
        }
        if (tryOnly) {
            const Rect text{abs.left + pricePic.left + 2, abs.top + priceFrame.top + dy + 2, abs.left + priceRight,
                            abs.top + priceFrame.bottom + dy};
            golem_shop_layout::DrawText(text, kSetWarnColour, LookupTextF("%s", "GAME_GOLEM_TRY_PRICE"), 2);
        } else {
            golem_shop_layout::DrawCountAndPriceFrames(this, abs, numFrameX, numFrame, priceFrame, priceRight, dy);
        }
        if (row.tryBox.IsVisible()) {
            golem_shop_layout::DrawText(Rect{abs.left + tryX, abs.top + tryStr.top + dy, abs.left + tryX + tryStr.Width(),
                           abs.top + tryStr.bottom + dy},
                      kSetTagColour, LookupTextF("%s", "GAME_GOLEM_TRY_ITEM"));
        }
        const size_t at = static_cast<size_t>(right_.position + r);
        if (!tryOnly && at < m.shop.size()) {
            shop_window_layout::DrawRight(abs.left + numStrX + numStr.Width(), abs.top + numStr.top + dy, kSetBodyColour,
                           golem_shop_layout::CountText(m.shop[at].count));
        }
    }
    const Rect frames = Box(kSetLayout, u"L_TEXTFRAMES");
    for (int32_t k = 0; k < 4; ++k) golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(frames, abs.left, abs.top + 20 * k), k < 2 ? 1 : 2);
    golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(Box(kSetLayout, u"COMMENTFRAME"), abs.left, abs.top), 2);
    golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(Box(kSetLayout, u"CATEGORYFRAME"), abs.left, abs.top), 1);
    const Rect labels = shop_window_layout::Moved(Box(kSetLayout, u"L_STRSBASE"), abs.left, abs.top);
    const std::array<const char*, 4> keys = {"GAME_GOLEMSHOP_NUM_KIND_SELL", "GAME_GOLEMSHOP_SELL_TOTAL_PRICE",
                                             "GAME_GOLEMSHOP_MAX_SET_PRICE", "GAME_GOLEMSHOP_MIN_SET_PRICE"};
    for (int32_t k = 0; k < 4; ++k) {
        golem_shop_layout::DrawText(shop_window_layout::Moved(labels, 0, 20 * k), kSetLabelColour, LookupTextF("%s", keys[static_cast<size_t>(k)]));
    }
    const int32_t valueRight = abs.left + frames.right - 4;
    // Shows the number of entries, not of pieces: five kinds of goods read 5/100 however many of
    // each are offered.
    shop_window_layout::DrawRight(valueRight, labels.top, kSetBodyColour,
                   golem_shop_layout::CountText(static_cast<int64_t>(m.shop.size())) + u"/100");
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        DrawMoneyText(*f, valueRight, labels.top + 20, 1.0f, kSetBodyColour, m.GetSaleTotal(),
                      static_cast<uint32_t>(TextFlagsForColor(kSetBodyColour)), 1);
    }
    // The hint stands in for a comment while the edit is empty and does not have the focus;
    // clicking into it makes the hint vanish. The null test has to come before the first character
    // is read.
    if (vanta::CCtrlBase::GetFocus() != &comment_ && (comment_.GetText() == nullptr || comment_.GetText()[0] == 0)) {
        Rect r = comment_.GetAbsRect();
        r.left += 8;
        r.right -= 8;
        golem_shop_layout::DrawText(r, kSetHintColour, LookupTextF("%s", "GAME_COMMENT_INPUT_COLUMN"));
    }
}

void CGolemSellShopSetWnd::OnOK() {
    CGolemShopManager& m = CGolemShopManager::Instance();
    const char16_t* text = comment_.GetText();
    // Read from the edit directly, because the comment may still have the focus and
    // `CGolemComment::OnKillFocus` has then not stored it yet.
    m.comment = text != nullptr ? text : u"";
    // A price still being typed is stored first, otherwise the shop would be sent with the old
    // one.
    CommitPriceEdits();
    // A refused set-up keeps the window open with everything in it.
    if (!m.SendShopSetting()) return;
    CloseGolemShopSetup();
}

void CGolemSellShopSetWnd::OnCancel() { CloseGolemShopSetup(); }

// Runs the same way after OK and Cancel. The corner is remembered while the window still has its
// place, and the draft is reset, so nothing of a cancelled set-up carries over to the next
// opening.
void CGolemSellShopSetWnd::OnClose() {
    pendingBox_ = nullptr;
    SetPlacement().Remember(rect.left, rect.top);
    SendGolemSellShopSetClose();
    CGolemShopManager::Instance().Reset();
    CCtrlDialog::OnClose();
}

// Stores the comment in the draft as soon as the player leaves the edit, before the base class
// finishes the change of focus.
void CGolemComment::OnKillFocus(vanta::CCtrlBase* next) {
    const char16_t* text = GetText();
    CGolemShopManager::Instance().comment = text != nullptr ? text : u"";
    vanta::CEditLine::OnKillFocus(next);
}

// Does nothing when the window is already open, so a draft in progress is not disturbed.
void OpenGolemShopSetup() {
    CGolemSellShopSetWnd& w = CGolemSellShopSetWnd::Instance();
    if (w.IsCreated()) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSetLayout), u"BASE");
    // Raises the layout's size to at least 480 by 203, which also covers a layout that gives no
    // usable size.
    base.cx = std::max(base.cx, 480);
    base.cy = std::max(base.cy, 203);
    if (!w.Create(LookupTextF("%s", "GAME_GOLEM_SALEPRICE_TITLE").c_str(), kSetStyle, SetPlacement().OpenRect(base),
                  desktop, kSetWindowCommand)) {
        return;
    }
    SetPlacement().Track(&w);
    // Called by hand because the controls were created without places; this first call lays them
    // out and fills them from the draft.
    w.OnSize(0, w.Width(), w.Height());
    w.Activate();
}

void CloseGolemShopSetup() {
    CGolemSellShopSetWnd& w = CGolemSellShopSetWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemShopSetupOpen() { return CGolemSellShopSetWnd::Instance().IsCreated(); }

// Ignored unless the set-up window is open. An item id must not be -1 after the conversion, as
// `ConfirmPartner` keeps that value for its second question.
void ConfirmGolemShopPartner(uint32_t serial, uint32_t itemId) {
    if (IsGolemShopSetupOpen()) CGolemSellShopSetWnd::Instance().ConfirmPartner(serial, static_cast<int32_t>(itemId));
}

void ResetGolemShopWindowPlaces() {
    SetPlacement().Forget();
}

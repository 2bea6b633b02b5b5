// The owner's set-up window of the golem purchase shop.
#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "field/map_services.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "session/game_send.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/golem/golem_hock_set.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/shop/shop_windows.h"

using shop_window_layout::Box;
using shop_window_layout::Code;
using vanta::Rect;

namespace {

constexpr const char16_t* kHockSetLayout = u"UI_GOLEM_BUY_SET";
constexpr int32_t kHockSetCommand = 700;
// The distance between two purchase rows. Refresh counts the visible rows with it, and both the
// controls and the painted frames are placed by it, so row 2 lies 92 lower than row 0 in each.
constexpr int32_t kHockSetRowStep = 46;
constexpr int32_t kHockSetRowMargin = 19;
constexpr uint32_t kHockSetStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption |
                                   vanta::kStyleCloseIcon | vanta::kStyleSizable;
constexpr uint32_t kHockSetBodyColour = 0xFF86411F;
constexpr uint32_t kHockSetLabelColour = 0xFFCFC0C0;
constexpr uint32_t kHockSetHintColour = 0xFFE9CEBD;
constexpr uint32_t kHockSetWhite = 0xFFFFFFFF;
constexpr int32_t kHockSetNoCatalogueMap = 2;

// Outlives the window, so a closed window's place is still known at the next opening.
WindowPlacement& HockSetPlacement() {
    static WindowPlacement place("GolemHockSet");
    return place;
}

// The x that divides the bag side from the purchase rows. Layout, drawing and the mouse wheel all
// ask here, so they agree on where one side ends.
int32_t HockSetCenter() { return Code(kHockSetLayout, u"BASE", u"center_x", 228); }

}  // namespace

CGolemHockSetWnd& CGolemHockSetWnd::Instance() {
    static CGolemHockSetWnd window;
    return window;
}

// Creates the controls at provisional places; LayoutControls puts them where they belong once
// OnSize runs.
int32_t CGolemHockSetWnd::OnCreate() {
    // Automatic focus stays suspended while the many controls are created, and OK receives the
    // focus at the end. Nothing may return before the matching resume further down.
    vanta::SuspendAutoFocus();
    CdxTexFont* font = vanta::GetTexFont(1);
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    golem_shop_layout::SetUpButton(category_, this, kCategoryButton, {956, 959, 957, 958, 960}, Rect{0, 0, 16, 16});
    golem_shop_layout::SetUpButton(catalogue_, this, kCatalogueBox, {971, 972, 971, 0, 0}, Rect{0, 0, 16, 16});
    catalogue_.buttonType = vanta::kButtonToggle;
    limit_.CreateDefault(Rect{0, 0, 104, 16}, this, kLimitEdit);
    limit_.moneyFlags = CMoneyEdit::kShowGold;
    if (font != nullptr) limit_.SetFont(font);
    comment_.Create(vanta::kStyleVisible, vanta::kInputAny, Rect{0, 0, 200, 16}, this, kCommentEdit);
    comment_.SetLimitText(90);
    if (font != nullptr) comment_.SetFont(font);
    for (int32_t r = 0; r < kGolemHockRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        row.icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemHockSecondIconId);
        row.icon.SetSkin(1082);
        row.icon.RegisterToolTip();
        // Each row's controls take a base id plus the row number, so the handlers recover the row
        // by subtraction: kUpFirst + 2 is the up button of row 2.
        golem_shop_layout::SetUpButton(row.up, this, kUpFirst + r, {961, 964, 962, 963, 965}, Rect{0, 0, 12, 10});
        golem_shop_layout::SetUpButton(row.down, this, kDownFirst + r, {966, 969, 967, 968, 970}, Rect{0, 0, 12, 10});
        golem_shop_layout::SetUpRowName(row.name, this, 750, kHockSetBodyColour);
        row.price.CreateDefault(Rect{0, 0, 96, 16}, this, kPriceEditFirst + r);
        row.price.moneyFlags = CMoneyEdit::kShowGold | CMoneyEdit::kColourBySize;
        if (font != nullptr) row.price.SetFont(font);
        row.count.Create(vanta::kStyleVisible, 3, Rect{0, 0, 34, 16}, this, kCountEditFirst + r);
        // Four characters are just enough for the largest wanted count, 9999.
        row.count.SetLimitText(4);
        if (font != nullptr) row.count.SetFont(font);
    }
    for (CGolemHockIcon& icon : grid_) {
        icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemHockBagIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    golem_shop_layout::SetUpButton(ok_, this, kOkButton, {857, 859, 858, 860, 861});
    golem_shop_layout::SetUpButton(cancel_, this, kIdCancel, {862, 864, 863, 865, 866});
    golem_shop_layout::SetUpLabel(itemLabel_, this, "GAME_GOLEMSHOP_ITEM", 724);
    golem_shop_layout::SetUpLabel(categoryLabel_, this, "GAME_GOLEM_CATEGORY_0", 725);
    golem_shop_layout::SetUpLabel(catalogueLabel_, this, "GAME_GOLEMSHOP_REG_CATALOG", kCatalogueLabel);
    golem_shop_layout::CreateListBars(left_, right_, this);
    left_.page = 2;
    left_.SetRange(0, 0);
    right_.SetRange(0, 0);
    mapKind2_ = GetMapKind(GetCurrentMapId()) == kHockSetNoCatalogueMap;
    // The manager must know whether the box exists, because MoneyLessFee holds the fee back only
    // then. It is set at each creation, as Reset does not touch it.
    CGolemHockMng::Instance().catalogueShown = !mapKind2_;
    if (mapKind2_) {
        catalogue_.ShowWindow(0);
        catalogueLabel_.ShowWindow(0);
    }
    visibleRows_ = 0;
    lastLeft_ = lastRight_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t created = CCtrlDialog::OnCreate();
    ok_.SetFocus();
    return created;
}

// Places every control from the named layout boxes. The left side keeps fixed places, while the
// controls given by a distance from the right edge follow the window's width. The lower bounds
// keep a control usable when the layout gives a tiny or empty box.
void CGolemHockSetWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    const int32_t center = HockSetCenter();
    // The width beyond the layout's minimum goes to the item names and price boxes. If the minimum
    // is 480 and the window is 560 wide, each of them grows by 80.
    const int32_t extra = std::max(w - Code(kHockSetLayout, u"BASE", u"cx_min", w), 0);
    const Rect tab = Box(kHockSetLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, tab.left, tab.top, std::max(std::min(center - tab.left, 64), 16), 20, flags);
    const auto place = [&](vanta::CCtrlBase& c, const char16_t* part) {
        const Rect b = Box(kHockSetLayout, part);
        c.SetWindowPos(0, b.left, b.top, std::max(b.Width(), 12), std::max(b.Height(), 12), flags);
    };
    place(category_, u"CATEGORYBTN");
    place(catalogue_, u"CHKBOX");
    place(limit_, u"BUYLIMITEDIT");
    place(comment_, u"COMMENTEDIT");
    place(itemLabel_, u"ITEMSTATIC");
    place(categoryLabel_, u"CATEGORYSTATIC");
    place(catalogueLabel_, u"REGCATALOGSTATIC");
    // The tooltip area is a copy of the label's rectangle, so it has to be set after the label has
    // been placed.
    golem_shop_layout::SetToolRegion(this, catalogueLabel_.rect, kCatalogueLabel);
    const Rect grid = Box(kHockSetLayout, u"L_ICONS");
    for (int32_t i = 0; i < kGolemHockGridIcons; ++i) {
        // Five icons to a row: icon 7 falls in column 2 of row 1, thus 72 to the right and 36
        // down.
        grid_[static_cast<size_t>(i)].SetWindowPos(0, grid.left + 36 * (i % 5), grid.top + 36 * (i / 5), 36, 36, flags);
    }
    const Rect lsc = Box(kHockSetLayout, u"L_SC");
    left_.SetWindowPos(0, lsc.left, lsc.top, 16, std::max(lsc.Height(), 36), flags);
    const int32_t rscTop = Code(kHockSetLayout, u"R_SC", u"py", 24);
    // The bar's height is what remains between its top and the gap at the bottom, so it stretches
    // with the window but never falls below 16.
    right_.SetWindowPos(0, w - Code(kHockSetLayout, u"R_SC", u"fromright", 20), rscTop, 16,
                        std::max(h - rscTop - Code(kHockSetLayout, u"R_SC", u"frombottom", 30), 16), flags);
    const Rect icon = Box(kHockSetLayout, u"R_ICONS");
    const Rect name = Box(kHockSetLayout, u"ITEMNAME");
    const Rect price = Box(kHockSetLayout, u"PRICEEDIT");
    const Rect num = Box(kHockSetLayout, u"NUMEDIT");
    const Rect up = Box(kHockSetLayout, u"UPBTN");
    const Rect down = Box(kHockSetLayout, u"DOWNBTN");
    const int32_t numX = w - Code(kHockSetLayout, u"NUMEDIT", u"fromright", 95);
    const int32_t upX = w - Code(kHockSetLayout, u"UPBTN", u"fromright", 54);
    const int32_t downX = w - Code(kHockSetLayout, u"DOWNBTN", u"fromright", 54);
    for (int32_t r = 0; r < kGolemHockRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t dy = kHockSetRowStep * r;
        row.icon.SetWindowPos(0, center + icon.left, icon.top + dy, 36, 36, flags);
        row.name.SetWindowPos(0, center + name.left, name.top + dy, std::max(name.Width() + extra, 16),
                              std::max(name.Height(), 14), flags);
        // The icon and name are measured from the dividing line, but the price box from the
        // window's left edge, just like the frame that DrawAlt paints round it.
        row.price.SetWindowPos(0, price.left, price.top + dy, std::max(price.Width() + extra, 32),
                               std::max(price.Height(), 14), flags);
        row.count.SetWindowPos(0, numX, num.top + dy, std::max(num.Width(), 16), std::max(num.Height(), 14), flags);
        row.up.SetWindowPos(0, upX, up.top + dy, std::max(up.Width(), 8), std::max(up.Height(), 8), flags);
        row.down.SetWindowPos(0, downX, down.top + dy, std::max(down.Width(), 8), std::max(down.Height(), 8), flags);
    }
    ok_.SetWindowPos(0, Code(kHockSetLayout, u"OKBTN", u"px", 40), h - Code(kHockSetLayout, u"OKBTN", u"frombottom", 26),
                     56, 16, flags);
    cancel_.SetWindowPos(0, Code(kHockSetLayout, u"CANCELBTN", u"px", 130),
                         h - Code(kHockSetLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
}

bool CGolemHockSetWnd::RowShown(int32_t r) const {
    return r < visibleRows_ && r < static_cast<int32_t>(CGolemHockMng::Instance().purchase.size());
}

// OK is disabled while any unit price exceeds the limit, the same condition on which
// SendRegistration refuses; a price equal to the limit passes. It must be called after every
// change to a price or to the limit.
void CGolemHockSetWnd::UpdateOkButton() {
    const CGolemHockMng& m = CGolemHockMng::Instance();
    const bool over = std::any_of(m.purchase.begin(), m.purchase.end(), [&m](const ItemRecord& r) {
        return static_cast<int64_t>(r.Stamp1) > m.purchaseLimit;
    });
    ok_.EnableWindow(over ? 0 : 1);
}

// Row r shows the entry at the scroll position plus r, so at position 3 the top row shows entry 3.
// Rows beyond the end of the list are emptied, so no old price stays behind.
void CGolemHockSetWnd::FillPriceEdits() {
    const CGolemHockMng& m = CGolemHockMng::Instance();
    for (int32_t r = 0; r < kGolemHockRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const size_t at = static_cast<size_t>(right_.position + r);
        const bool shown = RowShown(r);
        if (at < m.purchase.size()) {
            const auto price = static_cast<int64_t>(m.purchase[at].Stamp1);
            row.price.SetValue(price);
            row.price.textColour = GetAmountColor(price);
        } else {
            row.price.SetDigits(u"");
        }
        row.price.ShowWindow(shown ? 1 : 0);
        row.price.EnableWindow(shown ? 1 : 0);
        // The wanted count is not written into its box here; DrawAlt paints it whenever the box
        // does not have the focus.
        row.count.ShowWindow(shown ? 1 : 0);
        row.count.EnableWindow(shown ? 1 : 0);
    }
    limit_.SetValue(m.purchaseLimit);
}

void CGolemHockSetWnd::FillRows() {
    const CGolemHockMng& m = CGolemHockMng::Instance();
    for (int32_t r = 0; r < kGolemHockRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const size_t at = static_cast<size_t>(right_.position + r);
        // Clears what the row showed earlier, for instance after the last entry was taken off the
        // list.
        if (at >= m.purchase.size()) {
            row.icon.SetItem(-1, nullptr, 0);
            row.icon.badgeValue = 0;
            row.name.SetText(u"");
        } else if (const ItemRecord& e = m.purchase[at]; e.Master != nullptr) {
            row.icon.SetItem(static_cast<int32_t>(e.Serial), e.Master, static_cast<int32_t>(e.Value1));
            row.icon.badgeValue = e.Count;
            row.name.SetText(e.Master->name.c_str());
        }
        // Goes by the window's height alone, so an empty row keeps its icon and arrows on view
        // while FillPriceEdits hides its two edit boxes.
        const int32_t show = r < visibleRows_ ? 1 : 0;
        row.icon.ShowWindow(show);
        row.up.ShowWindow(show);
        row.down.ShowWindow(show);
        row.name.ShowWindow(show);
    }
}

// Brings the whole window in line with the manager and is called after each change to the lists or
// the size. It returns at once while the controls do not exist yet.
void CGolemHockSetWnd::Refresh() {
    if (!IsCreated() || !rows_[0].name.IsCreated()) return;
    CGolemHockMng& m = CGolemHockMng::Instance();
    // The number of rows follows from the current height and serves as the right bar's page too,
    // so a resize reaches both here.
    const int32_t rows = golem_shop_layout::VisibleRows(Height(), kHockSetRowMargin, kHockSetRowStep);
    if (rows != visibleRows_ || rows != right_.page) {
        visibleRows_ = rows;
        right_.page = rows;
    }
    // The bag grid scrolls by lines of five: 12 entries give 12 / 5 + 1 = 3 lines.
    left_.SetRange(0, left_.page > 0 ? static_cast<int32_t>(m.CurrentTab().size()) / 5 + 1 : 0);
    right_.SetRange(0, right_.page > 0 ? static_cast<int32_t>(m.purchase.size()) : 0);
    golem_hock_layout::FillIcons(kGolemHockGridIcons, left_.position, 5, grid_.data(), m.CurrentTab(), 2);
    // Gold less the fee can be negative, and an edit box needs a maximum of at least 0.
    const int64_t most = std::max<int64_t>(m.MoneyLessFee(), 0);
    limit_.maximum = most;
    for (Row& row : rows_) row.price.maximum = most;
    UpdateOkButton();
    // Stored in the manager because DrawAlt only reads the total; every path that changes a price
    // or count has to renew it.
    m.purchaseTotal = m.GetListTotal(true);
    FillPriceEdits();
    FillRows();
    // Every refresh hands the keyboard focus to OK; a window behind another
    // (a box, the quantity dialog) is not brought forward for it.
    if (GetActiveWindow() == this) ok_.SetFocus();
    catalogue_.EnableWindow(m.MoneyLessFee() >= CGolemHockMng::kCatalogueFee ? 1 : 0);
    // Update hands these positions to FocusMovedBar, which decides from them whether the window
    // needs another refresh.
    lastLeft_ = left_.position;
    lastRight_ = right_.position;
}

// This and the two setters below do nothing without a window, since OpenSetup calls them even if
// the window failed to open.
void CGolemHockSetWnd::SetCategory(int32_t category) {
    if (IsCreated()) categoryLabel_.SetText(CGolemShopManager::GetCategoryText(category).c_str());
}

void CGolemHockSetWnd::SetCatalogue(bool on) {
    if (IsCreated()) catalogue_.SetImageState(on ? 1 : 0);
}

void CGolemHockSetWnd::SetComment(const std::u16string& text) {
    if (IsCreated()) comment_.SetText(text.c_str());
}

// A null text from the edit box becomes an empty string, so callers need no check of their own.
std::u16string CGolemHockSetWnd::CommentText() const {
    const char16_t* text = comment_.GetText();
    return text != nullptr ? text : u"";
}

// A zero leaves that bar where it is, so one side can scroll without the other.
void CGolemHockSetWnd::ScrollRows(int32_t left, int32_t right) {
    if (left != 0) left_.SetPos(left_.position + left);
    if (right != 0) right_.SetPos(right_.position + right);
    Refresh();
}

// Makes a price, limit or count box that is being typed in lose its focus, so its value is handed
// over now. This has to happen before the rows scroll: a box finds its entry by scroll position
// plus row, so text typed for entry 1 would land on entry 3 after scrolling by two. The comment
// box is left out, because OnOK reads its text directly.
void CGolemHockSetWnd::EndEditing() {
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    if (focus == nullptr) return;
    bool ours = focus == &limit_;
    for (Row& r : rows_) ours = ours || focus == &r.price || focus == &r.count;
    if (!ours) return;
    focus->OnKillFocus(this);
    Activate();
}

// Takes over the amount of a price box or of the limit box and returns true if the id was one of
// them. Both are cut to the gold at hand, and the box is corrected to show what was really stored.
bool CGolemHockSetWnd::OnMoneyEdit(int32_t id) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    if (id >= kPriceEditFirst && id < kPriceEditFirst + kGolemHockRows) {
        CMoneyEdit& edit = rows_[static_cast<size_t>(id - kPriceEditFirst)].price;
        // A hidden box has no entry behind it, so its notice is consumed without storing anything.
        if (!edit.IsVisible()) return true;
        const int32_t row = right_.position + id - kPriceEditFirst;
        m.SetPurchasePrice(row, edit.value);
        if (row < static_cast<int32_t>(m.purchase.size())) {
            // SetPurchasePrice may have lowered the amount: with 10000 gold and no fee, a typed
            // 15000 is stored as 10000. The box is rewritten only when the two differ.
            const auto stored = static_cast<int64_t>(m.purchase[static_cast<size_t>(row)].Stamp1);
            if (stored != edit.value) edit.SetValue(stored);
        }
        edit.textColour = GetAmountColor(edit.value);
        m.purchaseTotal = m.GetListTotal(true);
        UpdateOkButton();
        return true;
    }
    if (id == kLimitEdit) {
        const int64_t most = m.MoneyLessFee();
        if (limit_.value <= most) {
            m.purchaseLimit = limit_.value;
        } else {
            m.purchaseLimit = most;
            limit_.SetValue(most);
        }
        // Lowering the limit can put an existing price above it, and raising it can clear that
        // again, so OK is checked here as well.
        UpdateOkButton();
        return true;
    }
    return false;
}

// Applies a typed wanted count through StepPurchaseCount, where 0 removes the row. An empty box
// changes nothing.
void CGolemHockSetWnd::CommitEdit(int32_t id) {
    if (!IsCreated() || id < kCountEditFirst || id >= kCountEditFirst + kGolemHockRows) return;
    CNumEdit& edit = rows_[static_cast<size_t>(id - kCountEditFirst)].count;
    const char16_t* text = edit.GetText();
    if (text == nullptr || text[0] == 0) return;
    CGolemHockMng::Instance().StepPurchaseCount(right_.position + id - kCountEditFirst, ParseTypedInt(text));
    // Emptied so that the number cannot be applied twice. After a typed 0 the next entry has moved
    // up into this row, and a second commit would remove that one as well.
    edit.SetText(u"");
    Refresh();
}

int32_t CGolemHockSetWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // Money boxes report with their own control id as the message number. The range is only a
    // first sieve: for an id in it that is no money box OnMoneyEdit returns false, and the message
    // goes on.
    if (message >= static_cast<uint32_t>(kPriceEditFirst) && message <= static_cast<uint32_t>(kLimitEdit) &&
        OnMoneyEdit(static_cast<int32_t>(message))) {
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        // The control or menu id sits in the low 16 bits of wParam.
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        CGolemHockMng& m = CGolemHockMng::Instance();
        if (id >= kGolemCategoryFirstCommand && id < kGolemCategoryFirstCommand + kGolemCategoryCount) {
            // Menu commands run on from the first one, so the difference is the category: the
            // fourth entry gives 3.
            m.category = static_cast<uint8_t>(id - kGolemCategoryFirstCommand);
            SetCategory(m.category);
            Activate();
        } else if (id >= kCountEditFirst && id < kCountEditFirst + kGolemHockRows) {
            CNumEdit& edit = rows_[static_cast<size_t>(id - kCountEditFirst)].count;
            const char16_t* text = edit.GetText();
            const int32_t row = right_.position + id - kCountEditFirst;
            if (text != nullptr && text[0] != 0) {
                CommitEdit(id);
            } else {
                // An empty box is filled with the stored count instead, which leaves the manager's
                // row unchanged.
                edit.SetText(golem_hock_layout::WantedNumber(m.GetPurchaseCount(row)).c_str());
            }
            Refresh();
            rows_[0].icon.SetFocus();
        }
    }
    // WM_COMMAND is passed on to the base class even when it was dealt with above.
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Returns 1 for the commands handled here and 0 for all others. The row buttons add the scroll
// position to their row number to find the entry.
int32_t CGolemHockSetWnd::OnCommand(int32_t command) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    if (command == kCatalogueBox) {
        m.catalogue = catalogue_.GetCheck() != 0;
        // Ticking the box takes the fee off the available gold, so the limit is pulled down with
        // it: from 10000 to 9500 when all the gold was allowed. Unticking does not raise it again.
        // The flag must be stored first, because MoneyLessFee reads it.
        m.purchaseLimit = std::min(m.purchaseLimit, m.MoneyLessFee());
        Refresh();
        return 1;
    }
    if (command == kCategoryButton) {
        const Rect r = category_.GetAbsRect();
        // The choice is not known on return; it arrives later as a menu command in OnMessage.
        ShowPopupMenu(r.left, r.top, GetGolemHockCategoryMenu().Items(), this, kGolemCategoryFirstCommand, -1);
        return 1;
    }
    if (command >= kUpFirst && command < kUpFirst + kGolemHockRows) {
        m.StepPurchaseCount(right_.position + command - kUpFirst, -1);
        Refresh();
        return 1;
    }
    if (command >= kDownFirst && command < kDownFirst + kGolemHockRows) {
        // Any negative value other than -1 steps the count down.
        m.StepPurchaseCount(right_.position + command - kDownFirst, -2);
        Refresh();
        return 1;
    }
    if (command == kOkButton) {
        OnOK();
        return 1;
    }
    return 0;
}

// Picks up scroll bar movement and the mouse wheel by asking for them on each update, and
// refreshes only when a bar has moved.
int32_t CGolemHockSetWnd::Update() {
    if (golem_shop_layout::FocusMovedBar(*this, left_, lastLeft_, right_, lastRight_)) Refresh();
    int32_t wheel = 0;
    vanta::Point at{};
    if (golem_shop_layout::TakeFrameWheel(*this, &wheel, &at)) Wheel(wheel, at.x, at.y);
    return CCtrlDialog::Update();
}

// Returns 0 for a point outside the window. Typing is ended before the scroll, while its box still
// belongs to the right entry.
int32_t CGolemHockSetWnd::Wheel(int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    EndEditing();
    // The pointer's side decides which list scrolls. With the window's left edge at 100 and the
    // divider at 228, any x below 328 scrolls the bag.
    golem_shop_layout::ScrollByWheel(*this, delta, x < GetAbsRect().left + HockSetCenter());
    return 1;
}

int32_t CGolemHockSetWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    // This key is the one LayoutControls registers for the label's area. The text depends on
    // whether the map offers the catalogue.
    if (key == kCatalogueLabel) {
        golem_shop_layout::CatalogueToolTip(mapKind2_, request);
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CGolemHockSetWnd::OnSizing(int32_t* width, int32_t* height) {
    golem_shop_layout::ClampSize(kHockSetLayout, Width(), Height(), width, height);
}

void CGolemHockSetWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before the controls exist. The layout comes first, then Refresh
    // works out the visible rows and the contents.
    if (rows_[0].name.IsCreated()) {
        LayoutControls();
        Refresh();
    }
}

// Paints what is not a control: panel lines, row pictures, frames, wanted counts, the labels and
// the amounts on the left. Positions use the same layout values as LayoutControls, shifted by the
// window's place on the screen.
void CGolemHockSetWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CGolemHockMng& m = CGolemHockMng::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    const int32_t center = HockSetCenter();
    shop_window_layout::DrawPanelLines(abs, center, -1);
    const Rect pricePic = Box(kHockSetLayout, u"PRICEPIC");
    const Rect numFrame = Box(kHockSetLayout, u"NUMFRAME");
    const Rect priceFrame = Box(kHockSetLayout, u"PRICEFRAME");
    const Rect numStr = Box(kHockSetLayout, u"NUMSTR");
    const int32_t numPicX = w - Code(kHockSetLayout, u"NUMPIC", u"fromright", 118);
    const int32_t numPicY = Code(kHockSetLayout, u"NUMPIC", u"py", 48);
    const int32_t numFrameX = w - Code(kHockSetLayout, u"NUMFRAME", u"fromright", 98);
    const int32_t priceRight = w - Code(kHockSetLayout, u"PRICEFRAME", u"fromright", 122);
    const int32_t numStrX = w - Code(kHockSetLayout, u"NUMSTR", u"fromright", 95);
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const int32_t dy = kHockSetRowStep * r;
        shop_window_layout::DrawSprite(610, abs.left + center + pricePic.left, abs.top + pricePic.top + dy);
        shop_window_layout::DrawSprite(611, abs.left + numPicX, abs.top + numPicY + dy);
        golem_shop_layout::DrawFrame(this,
                                     Rect{abs.left + numFrameX, abs.top + numFrame.top + dy,
                                          abs.left + numFrameX + numFrame.Width(), abs.top + numFrame.bottom + dy},
                                     2);
        golem_shop_layout::DrawFrame(this,
                                     Rect{abs.left + priceFrame.left, abs.top + priceFrame.top + dy,
                                          abs.left + priceRight, abs.top + priceFrame.bottom + dy},
                                     2);
    }
    vanta::CCtrlBase* focus = vanta::CCtrlBase::GetFocus();
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const size_t at = static_cast<size_t>(right_.position + r);
        // Frames are painted for every visible row, but the counts end with the last entry.
        if (at >= m.purchase.size()) break;
        const CNumEdit& edit = rows_[static_cast<size_t>(r)].count;
        // The box being edited shows its own text, and painting the stored count as well would put
        // two numbers on top of each other.
        if (focus == &edit) continue;
        const int32_t dy = kHockSetRowStep * r;
        golem_shop_layout::DrawText(Rect{abs.left + numStrX, abs.top + numStr.top + dy,
                                         abs.left + numStrX + numStr.Width(), abs.top + numStr.bottom + dy},
                                    kHockSetWhite, golem_hock_layout::WantedText(m.GetPurchaseCount(static_cast<int32_t>(at))));
    }
    const Rect frames = Box(kHockSetLayout, u"L_TEXTSFRAME");
    for (int32_t k = 0; k < 4; ++k) {
        golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(frames, abs.left, abs.top + 20 * k), k < 3 ? 1 : 2);
    }
    golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(Box(kHockSetLayout, u"CATEGORYFRAME"), abs.left, abs.top), 1);
    golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(Box(kHockSetLayout, u"COMMENTFRAME"), abs.left, abs.top), 2);
    Rect strs = shop_window_layout::Moved(Box(kHockSetLayout, u"L_STRS"), abs.left, abs.top);
    golem_shop_layout::DrawText(strs, kHockSetBodyColour,
                                FillTextArguments(LookupTextF("%s", "GAME_GOLEMHOCK_WHOUSE_NUM"),
                                                  {TextArgument::Number(m.warehouseCount),
                                                   TextArgument::Number(m.warehouseCapacity)},
                                                  255));
    // Moves the rectangle to the second line, for the list's total; the available gold follows 20
    // lower, and the limit on the fourth line is an edit box of its own.
    strs = shop_window_layout::Moved(strs, -86, 20);
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        const auto flags = static_cast<uint32_t>(TextFlagsForColor(kHockSetBodyColour));
        DrawMoneyText(*f, strs.right, strs.top, 1.0f, kHockSetBodyColour, m.purchaseTotal, flags, 1);
        // Gold less the fee is shown as 0 when it would be negative.
        DrawMoneyText(*f, strs.right, strs.top + 20, 1.0f, kHockSetBodyColour, std::max<int64_t>(m.MoneyLessFee(), 0),
                      flags, 1);
    }
    const Rect labels = shop_window_layout::Moved(Box(kHockSetLayout, u"L_PICTEXTS"), abs.left, abs.top);
    const std::array<const char*, 4> keys = {"GAME_GOLEMHOCK_FRAME", "GAME_GOLEMHOCK_PURCHASE_TOTAL_PRICE",
                                             "GAME_GOLEMHOCK_MONEY_LABEL", "GAME_GOLEMHOCK_TRADE_LIMIT_PRICE_LABEL"};
    for (int32_t k = 0; k < 4; ++k) {
        golem_shop_layout::DrawText(shop_window_layout::Moved(labels, 0, 20 * k), kHockSetLabelColour,
                                    LookupTextF("%s", keys[static_cast<size_t>(k)]));
    }
    // The hint appears only while the comment is empty and its box lacks the focus, so it does not
    // mix with typed text.
    if (focus != &comment_ && CommentText().empty()) {
        Rect r = comment_.GetAbsRect();
        r.left += 8;
        r.right -= 8;
        golem_shop_layout::DrawText(r, kHockSetHintColour, LookupTextF("%s", "GAME_COMMENT_INPUT_COLUMN"));
    }
}

// Typing is ended first so that the last price or limit counts. Comment and catalogue flag must
// then be in the manager before the request is built, because SendRegistration takes them from
// there.
void CGolemHockSetWnd::OnOK() {
    CGolemHockMng& m = CGolemHockMng::Instance();
    EndEditing();
    m.comment = CommentText();
    m.catalogue = catalogue_.GetCheck() != 0;
    // A refused registration keeps the window open with everything in it.
    if (!m.SendRegistration()) return;
    CloseGolemHockSetup();
}

void CGolemHockSetWnd::OnCancel() { CloseGolemHockSetup(); }

// Remembers the window's place, tells the server and empties the manager. Whatever is needed from
// the lists has to be read before the window closes, which is why OnOK sends first.
void CGolemHockSetWnd::OnClose() {
    HockSetPlacement().Remember(rect.left, rect.top);
    SendGolemHockSetClose();
    CGolemHockMng::Instance().Reset();
    CCtrlDialog::OnClose();
}

// Brings an open window to the front, or creates it at its remembered place. It returns silently
// when there is no desktop or the creation fails, so callers cannot assume that a window exists
// afterwards.
void OpenGolemHockSetup() {
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kHockSetLayout), u"BASE");
    // The window opens at 480 by 203 or larger, even if the layout gives less.
    base.cx = std::max(base.cx, 480);
    base.cy = std::max(base.cy, 203);
    if (!w.Create(LookupTextF("%s", "GAME_GOLEMHOCK_SET_ITEM_PRICE").c_str(), kHockSetStyle,
                  HockSetPlacement().OpenRect(base), desktop, kHockSetCommand)) {
        return;
    }
    HockSetPlacement().Track(&w);
    // Called by hand so that the controls leave their provisional places and the first refresh
    // runs before the window is activated.
    w.OnSize(0, w.Width(), w.Height());
    w.Activate();
}

void CloseGolemHockSetup() {
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemHockSetupOpen() { return CGolemHockSetWnd::Instance().IsCreated(); }

// Forgets the places of both shop windows, the owner's here and the customer's through its own
// function.
void ResetGolemHockWindowPlaces() {
    HockSetPlacement().Forget();
    golem_hock_layout::ForgetCustomerPlace();
}

// A customer's window of another player's golem purchase shop, the icon both
// purchase shop windows share, and the pair's openings and registration.
#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/item/quantity_dialog.h"
#include "windows/shop/shop_windows.h"

using shop_window_layout::Box;
using shop_window_layout::Code;
using vanta::Rect;

namespace {

constexpr const char16_t* kHockLayout = u"UI_GOLEM_BUY";
constexpr int32_t kHockCommand = 750;
// Shared by LayoutControls, which places the icons and names, and DrawAlt, which paints the frames
// and figures; the two drift apart if one uses another step. Row 3 sits 3 x 46 = 138 below row 0.
constexpr int32_t kHockRowStep = 46;
constexpr int32_t kHockRowMargin = 19;
constexpr int32_t kHockMsgBoxCtrl = 9;
// Measured from the window's top. On the left side, Wheel gives a point above this height to the
// bag grid and a point at or below it to the offer grid.
constexpr int32_t kHockBagGridHeight = 131;
constexpr uint32_t kHockStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon |
                                vanta::kStyleSizable;
constexpr uint32_t kHockBodyColour = 0xFF86411F;
constexpr uint32_t kHockGreyColour = 0xFF5F5F5F;
constexpr uint32_t kHockFullColour = 0xFFFF0033;
constexpr uint32_t kHockPartColour = 0xFFFF6347;
constexpr uint32_t kHockRedColour = 0xFFFF0000;
constexpr uint32_t kHockLabelColour = 0xFFCFC0C0;
// Tested against the ItemFlags of the player's own record, unlike kHockMasterStackable, which is
// tested against the master record's itemFlags.
constexpr uint32_t kHockPartnerFlag = 0x800;
constexpr uint32_t kHockMasterStackable = 0x4;
constexpr int32_t kHockSkinOpen = 1082;
constexpr int32_t kHockSkinClosed = 1083;

// One placement object serves opening, closing and ForgetCustomerPlace, so the place remembered at
// close is the one the next opening starts from. Being a local static, it is built at first use.
WindowPlacement& HockPlacement() {
    static WindowPlacement place("GolemHock");
    return place;
}

// The purchase shop window an icon belongs to (null when neither is its parent).
CCtrlDialog* HockWindowOf(const vanta::CCtrlBase* ctrl) {
    // The walk starts at the control itself and climbs by parent, comparing addresses with the two
    // single instances, so a nested child still finds its window.
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CGolemHockSetWnd::Instance()) return &CGolemHockSetWnd::Instance();
        if (c == &CGolemHockWnd::Instance()) return &CGolemHockWnd::Instance();
    }
    return nullptr;
}

// The hock window of an icon that may act: the window is the active one and
// the icon holds an item; null otherwise.
CCtrlDialog* ActingHockWindow(const CGolemHockIcon& icon) {
    CCtrlDialog* window = HockWindowOf(&icon);
    // Emptied icons are given serial -1 by FillIcons, so the serial test keeps an unused slot from
    // acting. The active-window test does the same for icons of a window that is behind another.
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window || icon.serial <= 0) return nullptr;
    return window;
}

// Both quantity modes end here: the direction travels in request.target, so no mode has to be told
// apart.
void TakeHockQuantity(const MoveItemRequest& request) {
    CGolemHockMng::Instance().MoveItem(request.serial, request.count, request.target, -1);
}

// The handler is registered by id range and not by window, so it can be called when the set-up is
// gone; the test drops such a call.
void CommitHockCountEdit(int32_t id) {
    if (IsGolemHockSetupOpen()) CGolemHockSetWnd::Instance().CommitEdit(id);
}

// Matches by serial, which names one entry, and not by item id. The end iterator means not found,
// so a caller has to test it before reading the entry.
GolemHockList::iterator HockEntryOf(GolemHockList& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
}


}  // namespace

namespace golem_hock_layout {

// Fills the icons without gaps: an entry whose master can't be resolved uses up no icon, so the
// next usable entry takes its slot. Icons left over at the end are emptied, which clears what an
// earlier, longer fill showed.
void FillIcons(int32_t n, int32_t firstRow, int32_t perRow, CGolemHockIcon* icons, const GolemHockList& list,
               int32_t flags) {
    const CGolemHockMng& m = CGolemHockMng::Instance();
    // The set-up uses this function too, so skins and marks are touched only when the caller asks
    // for them and the customer's window exists.
    const bool marks = (flags & 1) != 0 && IsGolemHockOpen();
    // Tells whether the customer has an item of this kind. It compares item ids, not serials, and
    // looks through the offer as well as every bag tab, so moving items between bag and offer
    // doesn't change the answer.
    const auto held = [&m](uint32_t itemId) {
        const auto same = [itemId](const ItemRecord& r) { return r.ItemId == itemId; };
        if (std::any_of(m.offer.begin(), m.offer.end(), same)) return true;
        return std::any_of(m.tabs.begin(), m.tabs.end(),
                           [&same](const GolemHockList& t) { return std::any_of(t.begin(), t.end(), same); });
    };
    int32_t icon = 0;
    // With firstRow 2 and perRow 5 the fill starts at entry 10. Both factors are clamped before
    // the cast, since a negative product would turn into a huge size_t.
    for (size_t i = static_cast<size_t>(std::max(firstRow, 0) * std::max(perRow, 1)); i < list.size() && icon < n; ++i) {
        const ItemRecord& e = list[i];
        // The record's own master pointer is preferred and the container is asked when it is null.
        // The id comparison on the next line then rejects a master that belongs to another item.
        const ItemMasterRecord* master = e.Master != nullptr ? e.Master : CItemContainer::Instance().Find(static_cast<int32_t>(e.ItemId));
        if (master == nullptr || master->id != static_cast<int32_t>(e.ItemId)) continue;
        CGolemHockIcon& c = icons[icon];
        c.SetItem(static_cast<int32_t>(e.Serial), master, static_cast<int32_t>(e.Value1));
        // A count is shown for stackable kinds alone, and not when bit 1 is set: 20 of a stackable
        // item show 20, while the same entry drawn with flags 3 shows 1.
        c.badgeValue = (flags & 2) != 0 || (master->itemFlags & kHockMasterStackable) == 0 ? 1 : e.Count;
        if (marks) {
            // A purchase row counts as open when the customer holds that kind and the golem still
            // wants at least one; a wanted count of 0 closes it even if the item is in the bag.
            const bool open = held(e.ItemId) && e.Stamp1Word != 0;
            c.SetSkin(open ? kHockSkinOpen : kHockSkinClosed);
            CGolemHockWnd::Instance().SetCannotSell(icon, !open);
        }
        ++icon;
    }
    // The cannot-sell marks of these leftover slots keep their old values. RowNameColour answers
    // for a null entry before it looks at the mark.
    for (; icon < n; ++icon) {
        CGolemHockIcon& c = icons[icon];
        c.SetItem(-1, nullptr, 0);
        c.badgeValue = 1;
        if (marks) c.SetSkin(kHockSkinOpen);
    }
}

// Picks the colour in order of precedence: no entry, closed row, nothing offered, offered amount
// against wanted amount. With 5 wanted, stacks of 2 and 3 in the offer add up to 5 and give the
// full colour; 2 alone, or 6, gives the part colour.
uint32_t RowNameColour(const ItemRecord* entry, bool cannotSell, const GolemHockList& offer) {
    if (entry == nullptr) return kHockBodyColour;
    const int32_t wanted = static_cast<int16_t>(entry->Stamp1Word);
    if (cannotSell || wanted == 0) return kHockGreyColour;
    // Summed in 64 bits because several stacks of the same kind can be in the offer, while the
    // wanted count is read as a signed 16-bit value.
    int64_t offered = 0;
    // Kept apart from the sum, so an offered entry whose count is 0 still shows the part colour
    // and not the plain one.
    bool any = false;
    for (const ItemRecord& r : offer) {
        if (r.ItemId != entry->ItemId) continue;
        any = true;
        offered += r.Count;
    }
    if (!any) return kHockBodyColour;
    return offered == wanted ? kHockFullColour : kHockPartColour;
}

std::u16string WantedText(int32_t count) {
    return FillTextArguments(LookupTextF("%s", "GAME_GOLEMHOCK_SELL_LIST_NUM"), {TextArgument::Number(count)}, 63);
}

std::u16string WantedNumber(int32_t count) {
    // The longest int32_t, -2147483648, takes 11 characters and a terminator, so 16 is enough. The
    // text is plain ASCII, which lets the return line widen it character by character.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void ForgetCustomerPlace() { HockPlacement().Forget(); }

}  // namespace golem_hock_layout

// ---- icons ----

void CGolemHockIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {
    // The drop point and the target are ignored: the direction follows from the window and from
    // the grid the icon was dragged out of. The customer's purchase row icons have a third id and
    // fall through without effect.
    CCtrlDialog* window = ActingHockWindow(*this);
    if (window == nullptr) return;
    CGolemHockMng& m = CGolemHockMng::Instance();
    const auto s = static_cast<uint32_t>(serial);
    if (window == &CGolemHockSetWnd::Instance()) {
        if (id == kGolemHockBagIconId) {
            m.DropItem(s, kHockRegister);
        } else if (id == kGolemHockSecondIconId) {
            m.DropItem(s, kHockUnregister);
        }
        return;
    }
    // Bag items go through TakeFromBag and not straight to DropItem, because a partner item has to
    // be asked about first. Taking something back out of the offer needs no question.
    if (id == kGolemHockBagIconId) {
        CGolemHockWnd::Instance().TakeFromBag(s, true);
    } else if (id == kGolemHockSecondIconId) {
        m.DropItem(s, kHockFromOffer);
    }
}

// Moves an entry straight across within the manager's lists and then redraws, where OnDrop hands
// the move to DropItem. The set-up moves between the current tab and the purchase list, the
// customer's window between the current tab and the offer.
void CGolemHockIcon::Use() {
    CCtrlDialog* window = ActingHockWindow(*this);
    if (window == nullptr) return;
    CGolemHockMng& m = CGolemHockMng::Instance();
    const auto s = static_cast<uint32_t>(serial);
    if (window == &CGolemHockSetWnd::Instance()) {
        if (id == kGolemHockBagIconId) {
            GolemHockList& tab = m.CurrentTab();
            auto it = HockEntryOf(tab, s);
            // An entry can be missing if the lists changed after the icon was filled. A count of
            // -1 still passes; lower ones are refused.
            if (it == tab.end() || it->Count < -1) return;
            // Copied before the erase, which invalidates the iterator; the copy is what goes into
            // the purchase list.
            const ItemRecord taken = *it;
            tab.erase(it);
            auto row = HockEntryOf(m.purchase, s);
            if (row == m.purchase.end()) {
                m.purchase.push_back(taken);
                // Stamp1Word is the wanted count of a purchase row, so a newly registered item
                // starts at one wanted, whatever the size of the stack.
                m.purchase.back().Stamp1Word = 1;
            } else {
                // The entry is already registered: the counts are joined but the wanted count goes
                // back to 1. A row with count 3 that receives 7 becomes count 10, wanted 1.
                row->Stamp1Word = 1;
                row->Count = static_cast<int16_t>(row->Count + taken.Count);
            }
        } else if (id == kGolemHockSecondIconId) {
            m.MoveEntry(s, -1, m.purchase, m.CurrentTab(), 0);
        }
        CGolemHockSetWnd::Instance().Refresh();
        return;
    }
    if (id == kGolemHockBagIconId) {
        CGolemHockWnd::Instance().TakeFromBag(s, false);
    } else if (id == kGolemHockSecondIconId) {
        auto it = HockEntryOf(m.offer, s);
        if (it == m.offer.end() || it->Count < -1) return;
        GolemHockList& tab = m.CurrentTab();
        // If part of the stack stayed in the bag it has the same serial, so the counts are added
        // up instead of showing the entry twice: 4 left and 6 returned make 10.
        auto same = HockEntryOf(tab, s);
        if (same != tab.end()) {
            same->Count = static_cast<int16_t>(same->Count + it->Count);
        } else {
            tab.push_back(*it);
        }
        // Erased last, because both branches above still read through the iterator. The offer and
        // the tab are separate lists, so the push_back doesn't disturb it.
        m.offer.erase(it);
        CGolemHockWnd::Instance().Refresh(CGolemHockWnd::kBagGrid | CGolemHockWnd::kOfferGrid, false);
    }
}

int32_t CGolemHockIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Set anew before each call to the base, so the tip reads the manager's record for the serial
    // now shown, and an emptied icon doesn't keep the record of its former item.
    recordOverride = master != nullptr ? CGolemHockMng::Instance().FindRecord(serial) : nullptr;
    return CItemIcon::GetToolTip(key, request, extra);
}

// ---- the customer's window ----

CGolemHockWnd& CGolemHockWnd::Instance() {
    static CGolemHockWnd window;
    return window;
}

// Creates the controls at placeholder positions; LayoutControls places them later. The window is a
// single instance that is opened again and again, so the state below has to be put back here.
int32_t CGolemHockWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    golem_shop_layout::SetUpButton(sell_, this, kIdOk, {892, 894, 893, 895, 896});
    golem_shop_layout::SetUpButton(cancel_, this, kIdCancel, {862, 864, 863, 865, 866});
    for (vanta::CScrollBar* bar : {&bagBar_, &offerBar_, &rowBar_}) {
        bar->Create(vanta::kStyleVisible, Rect{0, 0, 16, 72}, this, 703);
        bar->SetImages(97);
        bar->SetRange(0, 0);
    }
    // Each grid shows two rows of five icons, hence a page of 2. The purchase list's page of 6 is
    // a starting value that Refresh replaces with the number of rows that fit.
    bagBar_.page = offerBar_.page = 2;
    rowBar_.page = 6;
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    // One loop builds the grid icons and the purchase rows with their names, so
    // kGolemHockGridIcons and kGolemHockRows have to stay equal; otherwise names_ or rows_ would
    // be indexed past its end or left partly uncreated.
    for (int32_t i = 0; i < kGolemHockGridIcons; ++i) {
        for (auto [icons, id] : {std::pair{&bag_, kGolemHockBagIconId}, std::pair{&offer_, kGolemHockSecondIconId},
                                 std::pair{&rows_, kGolemHockRowIconId}}) {
            CGolemHockIcon& icon = (*icons)[static_cast<size_t>(i)];
            icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, id);
            icon.SetSkin(kHockSkinOpen);
            icon.RegisterToolTip();
        }
        rows_[static_cast<size_t>(i)].mouseFlags |= 4;
        golem_shop_layout::SetUpRowName(names_[static_cast<size_t>(i)], this, 750, kHockBodyColour);
    }
    // ConfirmPartner hands this invisible child to the message box as the receiver of the answer,
    // and OnMessage picks the answer up.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    confirmMode_ = -1;
    waitingSerial_ = -1;
    stage_ = 0;
    pendingBox_ = nullptr;
    cannotSell_.fill(false);
    visibleRows_ = 0;
    lastBag_ = lastOffer_ = lastRows_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CGolemHockWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    const int32_t vline = Code(kHockLayout, u"BASE", u"vline_x", 228);
    // Width beyond the layout's minimum goes to the item names: with cx_min 480 and a window 540
    // wide, each name becomes 60 wider. Below the minimum nothing is taken away.
    const int32_t extra = std::max(w - Code(kHockLayout, u"BASE", u"cx_min", w), 0);
    const Rect tab = Box(kHockLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, tab.left, tab.top, std::max(std::min(tab.Width(), 64), 16), 20, flags);
    sell_.SetWindowPos(0, Code(kHockLayout, u"SELLBTN", u"px", 40), h - Code(kHockLayout, u"SELLBTN", u"frombottom", 26),
                       56, 16, flags);
    cancel_.SetWindowPos(0, Code(kHockLayout, u"CANCELBTN", u"px", 130),
                         h - Code(kHockLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    const Rect sc1 = Box(kHockLayout, u"L_SC1");
    const Rect sc2 = Box(kHockLayout, u"L_SC2");
    bagBar_.SetWindowPos(0, sc1.left, sc1.top, 16, std::max(sc1.Height(), 36), flags);
    offerBar_.SetWindowPos(0, sc2.left, sc2.top, 16, std::max(sc2.Height(), 36), flags);
    const int32_t rscTop = Code(kHockLayout, u"R_SC", u"py", 24);
    rowBar_.SetWindowPos(0, w - Code(kHockLayout, u"R_SC", u"fromright", 20), rscTop, 16,
                         std::max(h - rscTop - Code(kHockLayout, u"R_SC", u"frombottom", 8), 16), flags);
    const Rect grid = Box(kHockLayout, u"L_ICONS1");
    const Rect rowIcon = Box(kHockLayout, u"R_ICONS");
    const Rect name = Box(kHockLayout, u"ITEMNAME");
    for (int32_t i = 0; i < kGolemHockGridIcons; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Icon 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so it sits 72 right of and 36 below the
        // grid's corner. The offer grid repeats this 90 lower.
        bag_[k].SetWindowPos(0, grid.left + 36 * (i % 5), grid.top + 36 * (i / 5), 36, 36, flags);
        offer_[k].SetWindowPos(0, grid.left + 36 * (i % 5), grid.top + 90 + 36 * (i / 5), 36, 36, flags);
        // All ten rows are placed, also those below the window's lower edge; Refresh hides the
        // ones that don't fit.
        rows_[k].SetWindowPos(0, rowIcon.left, rowIcon.top + kHockRowStep * i, 36, 36, flags);
        names_[k].SetWindowPos(0, name.left + vline, name.top + kHockRowStep * i, std::max(name.Width() + extra, 16),
                               std::max(name.Height(), 14), flags);
    }
}

// Redraws the parts named by flags from the manager's lists. The row names, the total and the sell
// button are brought up to date on every call, because they depend on the offer even when the
// purchase rows themselves are not refilled.
void CGolemHockWnd::Refresh(int32_t flags, bool keepRanges) {
    // Can be reached while the window is still being built or is already closed; without the
    // controls there is nothing to fill.
    if (!IsCreated() || !names_[0].IsCreated()) return;
    CGolemHockMng& m = CGolemHockMng::Instance();
    const int32_t rows = golem_shop_layout::VisibleRows(Height(), kHockRowMargin, kHockRowStep);
    if (rows != visibleRows_ || rows != rowBar_.page) {
        visibleRows_ = rows;
        rowBar_.page = rows;
    }
    // The ranges are set before the fills, which read the bars' positions. Update passes true, as
    // a scroll changes the position but not the length of a list.
    if (!keepRanges) {
        const auto range = [](vanta::CScrollBar& bar, int32_t most) { bar.SetRange(0, bar.page > 0 ? most : 0); };
        // Twelve entries, five to a row, give 12 / 5 + 1 = 3; an empty tab gives 1.
        if ((flags & kBagGrid) != 0) range(bagBar_, static_cast<int32_t>(m.CurrentTab().size()) / 5 + 1);
        if ((flags & kOfferGrid) != 0) range(offerBar_, static_cast<int32_t>(m.offer.size()) / 5 + 1);
        if ((flags & kPurchaseRows) != 0) range(rowBar_, static_cast<int32_t>(m.purchase.size()));
    }
    if ((flags & kBagGrid) != 0) golem_hock_layout::FillIcons(kGolemHockGridIcons, bagBar_.position, 5, bag_.data(), m.CurrentTab(), 0);
    if ((flags & kOfferGrid) != 0) golem_hock_layout::FillIcons(kGolemHockGridIcons, offerBar_.position, 5, offer_.data(), m.offer, 0);
    // Flags 3 show every badge as 1 and renew the skins and cannot-sell marks. This has to run
    // before the loop below, which colours the names by those marks.
    if ((flags & kPurchaseRows) != 0) golem_hock_layout::FillIcons(kGolemHockRows, rowBar_.position, 1, rows_.data(), m.purchase, 3);
    for (int32_t r = 0; r < kGolemHockRows; ++r) {
        const size_t k = static_cast<size_t>(r);
        const size_t at = static_cast<size_t>(rowBar_.position + r);
        const ItemRecord* entry = at < m.purchase.size() ? &m.purchase[at] : nullptr;
        const int32_t show = r < visibleRows_ ? 1 : 0;
        rows_[k].ShowWindow(show);
        names_[k].SetText(entry != nullptr && entry->Master != nullptr ? entry->Master->name.c_str() : u"");
        names_[k].textColour = golem_hock_layout::RowNameColour(entry, cannotSell_[k], m.offer);
        names_[k].ShowWindow(show);
    }
    // Stored in the manager because DrawAlt paints this figure and compares it with the limit; a
    // change to the offer shows there after the next Refresh.
    m.purchaseTotal = m.GetListTotal(false);
    // Selling needs a non-empty offer, a total within the golem's purchase limit, and room for the
    // proceeds: the money less the fee together with the total must not pass the sale ceiling. A
    // total equal to the limit is still allowed.
    const bool sellable = !m.offer.empty() && m.purchaseTotal <= m.purchaseLimit &&
                          golem_shop::CappedSum(m.MoneyLessFee(), m.purchaseTotal, CGolemHockMng::kTotalCeiling) <=
                              CGolemHockMng::kSaleMoneyCeiling;
    sell_.EnableWindow(sellable ? 1 : 0);
    // Records the positions just drawn, so Update doesn't take them for a new scroll and move the
    // focus to a bar.
    lastBag_ = bagBar_.position;
    lastOffer_ = offerBar_.position;
    lastRows_ = rowBar_.position;
}

// Moves as many as the manager says can be sold, without the drop path. A count of 0 leaves the
// lists and the display untouched.
void CGolemHockWnd::MoveSellable(uint32_t serial) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    const int32_t count = m.GetSellableCount(serial, -1);
    if (count == 0) return;
    m.MoveEntry(serial, count, m.CurrentTab(), m.offer, -1);
    Refresh(kBagGrid | kOfferGrid, false);
}

void CGolemHockWnd::TakeFromBag(uint32_t serial, bool dropped) {
    const ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    // The flag is read from the player's real inventory record, not from the shop's copy of the
    // entry.
    if (owned != nullptr && (owned->ItemFlags & kHockPartnerFlag) != 0) {
        // One question at a time: a further request is dropped, so confirmMode_ and waitingSerial_
        // keep describing the item the open box asks about.
        if (pendingBox_ != nullptr) return;
        // Remembers which way the item came, 0 for a drop and 1 for a double click, so OnMessage
        // can finish the same move after the answers.
        confirmMode_ = dropped ? 0 : 1;
        stage_ = 0;
        ConfirmPartner(serial, static_cast<int32_t>(owned->ItemId));
        return;
    }
    if (dropped) {
        CGolemHockMng::Instance().DropItem(serial, kHockToOffer);
    } else {
        MoveSellable(serial);
    }
}

// Asks one of two questions in a row. The first call carries the item id and stores the serial;
// OnMessage calls again with -1 at stage 1, which selects the second question and leaves the
// stored serial alone.
void CGolemHockWnd::ConfirmPartner(uint32_t serial, int32_t itemId) {
    if (pendingBox_ != nullptr) return;
    const bool again = itemId == -1 && stage_ == 1;
    std::optional<std::u16string> question = golem_shop_layout::PartnerDropQuestion(itemId, again, true);
    if (!question) return;
    if (!again) waitingSerial_ = static_cast<int32_t>(serial);
    std::u16string& text = *question;
    if (text.size() > 127) text.resize(127);
    pendingBox_ = ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kPartnerAnswer);
}

int32_t CGolemHockWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && pendingBox_ != nullptr && lParam == kHockMsgBoxCtrl) {
        // Cleared before anything else, because ConfirmPartner returns at once while a box is
        // pending and the second question would never appear.
        pendingBox_ = nullptr;
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        if (id == kPartnerAnswer && stage_ == 0) {
            // First OK: move to stage 1 and ask again, keeping the mode and serial. For a dropped
            // item the second OK then reaches DropItem below; an answer with another id at either
            // stage moves nothing and resets the state.
            stage_ = 1;
            ConfirmPartner(static_cast<uint32_t>(waitingSerial_), -1);
            return 1;
        }
        if (id == kPartnerAnswer && stage_ == 1 && waitingSerial_ > 0) {
            const auto serial = static_cast<uint32_t>(waitingSerial_);
            if (confirmMode_ == 0) {
                CGolemHockMng::Instance().DropItem(serial, kHockToOffer);
            } else if (confirmMode_ == 1) {
                MoveSellable(serial);
            }
        }
        confirmMode_ = -1;
        waitingSerial_ = -1;
        stage_ = 0;
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CGolemHockWnd::OnCommand(int32_t command) {
    if (command == kIdOk) {
        OnOK();
        return 1;
    }
    return 0;
}

int32_t CGolemHockWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        const std::array<std::tuple<vanta::CScrollBar*, int32_t*, int32_t>, 3> bars = {
            std::tuple{&bagBar_, &lastBag_, kBagGrid}, std::tuple{&offerBar_, &lastOffer_, kOfferGrid},
            std::tuple{&rowBar_, &lastRows_, kPurchaseRows}};
        // The bars are polled: a position that differs from the one last drawn means the bar was
        // moved. Then just the list of that bar is refilled, with the ranges kept.
        for (const auto& [bar, last, flag] : bars) {
            if (bar->position == *last) continue;
            *last = bar->position;
            bar->SetFocus();
            Refresh(flag, true);
        }
    }
    int32_t wheel = 0;
    vanta::Point at{};
    if (golem_shop_layout::TakeFrameWheel(*this, &wheel, &at)) Wheel(wheel, at.x, at.y);
    return CCtrlDialog::Update();
}

// Returns 0 when the point is outside the window and 1 when the turn was taken, even if it was too
// small to scroll.
int32_t CGolemHockWnd::Wheel(int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    // One notch is 120, so 240 scrolls two rows and 60 divides to 0. A positive delta lowers the
    // position, which moves towards the start of the list.
    const int32_t rows = delta / 120;
    if (rows == 0) return 1;
    const Rect abs = GetAbsRect();
    // With the window at (100, 50) and the divider at 228, a point with x 330 scrolls the purchase
    // rows. At x 300 it depends on y: 180 scrolls the bag, 181 the offer.
    vanta::CScrollBar& bar = x >= abs.left + Code(kHockLayout, u"BASE", u"vline_x", 228) ? rowBar_
                             : y < abs.top + kHockBagGridHeight                          ? bagBar_
                                                                                         : offerBar_;
    bar.SetPos(bar.position - rows);
    Refresh(kAll, false);
    return 1;
}

void CGolemHockWnd::OnSizing(int32_t* width, int32_t* height) {
    golem_shop_layout::ClampSize(kHockLayout, Width(), Height(), width, height);
}

void CGolemHockWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size message can arrive before OnCreate has made the controls; laying out is put off until
    // the names exist.
    if (names_[0].IsCreated()) {
        LayoutControls();
        Refresh(kAll, false);
    }
}

void CGolemHockWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CGolemHockMng& m = CGolemHockMng::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    const int32_t vline = Code(kHockLayout, u"BASE", u"vline_x", 228);
    const int32_t hline = Code(kHockLayout, u"HLINE", u"py", 126);
    shop_window_layout::DrawPanelLines(abs, vline, hline);
    const int32_t pricePicX = vline + Code(kHockLayout, u"PRICEPIC", u"px", 48);
    const int32_t numPicX = w - Code(kHockLayout, u"NUMPIC", u"fromright", 118);
    const Rect numFrame = Box(kHockLayout, u"NUMFRAME");
    const Rect priceFrame = Box(kHockLayout, u"PRICEFRAME");
    const Rect priceStr = Box(kHockLayout, u"PRICESTR");
    const Rect numStr = Box(kHockLayout, u"NUMSTR");
    const int32_t numFrameX = w - Code(kHockLayout, u"NUMFRAME", u"fromright", 98);
    const int32_t priceRight = w - Code(kHockLayout, u"PRICEFRAME", u"fromright", 122);
    const int32_t priceStrRight = w - Code(kHockLayout, u"PRICESTR", u"fromright", 126);
    const int32_t numStrX = w - Code(kHockLayout, u"NUMSTR", u"fromright", 96);
    CdxTexFont* font = vanta::GetTexFont(1);
    // Pictures and frames are painted for each visible row, also without an entry; price and
    // wanted count follow only where the scrolled list has an entry with a master.
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const int32_t dy = kHockRowStep * r;
        shop_window_layout::DrawSprite(610, abs.left + pricePicX, abs.top + 46 + dy);
        shop_window_layout::DrawSprite(611, abs.left + numPicX, abs.top + 46 + dy);
        golem_shop_layout::DrawFrame(this,
                                     Rect{abs.left + numFrameX, abs.top + numFrame.top + dy,
                                          abs.left + numFrameX + numFrame.Width(), abs.top + numFrame.bottom + dy},
                                     1);
        golem_shop_layout::DrawFrame(this,
                                     Rect{abs.left + priceFrame.left, abs.top + priceFrame.top + dy,
                                          abs.left + priceRight, abs.top + priceFrame.bottom + dy},
                                     2);
        const size_t at = static_cast<size_t>(rowBar_.position + r);
        if (at >= m.purchase.size() || m.purchase[at].Master == nullptr) continue;
        const ItemRecord& e = m.purchase[at];
        const auto price = static_cast<int64_t>(e.Stamp1);
        if (font != nullptr) {
            const uint32_t colour = GetAmountColor(price);
            DrawMoneyText(*font, abs.left + priceStrRight, abs.top + priceStr.top + dy, 1.0f, colour, price,
                          static_cast<uint32_t>(TextFlagsForColor(colour)), 1);
        }
        golem_shop_layout::DrawText(Rect{abs.left + numStrX, abs.top + numStr.top + dy,
                                         abs.left + numStrX + numStr.Width(), abs.top + numStr.bottom + dy},
                                    kHockBodyColour, golem_hock_layout::WantedText(static_cast<int16_t>(e.Stamp1Word)));
    }
    const Rect moneyFrame = Box(kHockLayout, u"MONEYFRAME");
    for (int32_t k = 0; k < 2; ++k) {
        golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(moneyFrame, abs.left, abs.top + 20 * k), 1);
    }
    const Rect money = shop_window_layout::Moved(Box(kHockLayout, u"MONEYSTR"), abs.left, abs.top);
    // Total and limit turn red together once the total is above the limit, the same condition that
    // makes Refresh disable the sell button.
    const uint32_t figures = m.purchaseTotal > m.purchaseLimit ? kHockRedColour : kHockBodyColour;
    if (font != nullptr) {
        const auto flags = static_cast<uint32_t>(TextFlagsForColor(figures));
        DrawMoneyText(*font, money.right, money.top, 1.0f, figures, m.purchaseTotal, flags, 1);
        DrawMoneyText(*font, money.right, money.top + 20, 1.0f, figures, m.purchaseLimit, flags, 1);
    }
    const Rect labels = shop_window_layout::Moved(Box(kHockLayout, u"L_PICTEXTS"), abs.left, abs.top);
    golem_shop_layout::DrawText(labels, kHockLabelColour, LookupTextF("%s", "GAME_GOLEMHOCK_PURCHASE_GOLD"));
    golem_shop_layout::DrawText(shop_window_layout::Moved(labels, 0, 20), kHockLabelColour,
                                LookupTextF("%s", "GAME_GOLEMHOCK_PURCHASE_LIMIT_PRICE"));
}

void CGolemHockWnd::OnOK() {
    // A refused sale keeps the window and its offer.
    if (!CGolemHockMng::Instance().SendSale()) return;
    CloseGolemHock();
}

void CGolemHockWnd::OnCancel() { CloseGolemHock(); }

void CGolemHockWnd::OnClose() {
    // Forgetting the box makes a late answer fail the pendingBox_ test in OnMessage, so it can't
    // move an item after the manager has been reset.
    pendingBox_ = nullptr;
    HockPlacement().Remember(rect.left, rect.top);
    SendGolemHockClose();
    CGolemHockMng::Instance().Reset();
    CCtrlDialog::OnClose();
}

// ---- openings ----

void OpenGolemHock() {
    CGolemHockWnd& w = CGolemHockWnd::Instance();
    // An open window is just brought to the front; its lists, offer and scroll positions stay as
    // they are.
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kHockLayout), u"BASE");
    // Lower bounds for the opening size, applied before the placement works out the rectangle: a
    // layout of 400 x 300 opens from 480 x 300.
    base.cx = std::max(base.cx, 480);
    base.cy = std::max(base.cy, 203);
    if (!w.Create(LookupTextF("%s", "GAME_GOLEMHOCK_TITLE").c_str(), kHockStyle, HockPlacement().OpenRect(base), desktop,
                  kHockCommand)) {
        return;
    }
    HockPlacement().Track(&w);
    // OnCreate leaves the controls at placeholder positions, so the size is reported by hand to
    // have LayoutControls place them before the window is activated.
    w.OnSize(0, w.Width(), w.Height());
    w.Refresh(CGolemHockWnd::kAll, false);
    w.Activate();
}

void CloseGolemHock() {
    CGolemHockWnd& w = CGolemHockWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemHockOpen() { return CGolemHockWnd::Instance().IsCreated(); }

void CloseGolemHockWindows() {
    CloseGolemHockSetup();
    CloseGolemHock();
}

// The set-up comes first, and when it is open the customer's window is not redrawn. The set-up
// ignores the flags and always redraws in full; with neither open the call does nothing.
void RefreshGolemHockWindows(int32_t flags) {
    if (IsGolemHockSetupOpen()) {
        CGolemHockSetWnd::Instance().Refresh();
    } else if (IsGolemHockOpen()) {
        CGolemHockWnd::Instance().Refresh(flags, false);
    }
}

void RegisterGolemHockWindows() {
    SetMoveItemOperation(kGolemHockQuantityIn, TakeHockQuantity);
    SetMoveItemOperation(kGolemHockQuantityOut, TakeHockQuantity);
    // The range runs from the first price edit, 788, to the limit edit, 808, and so takes in the
    // count edits from 798 on; CommitEdit sorts them out by id.
    SetNumEditFocusLossHandler(CGolemHockSetWnd::kPriceEditFirst, CGolemHockSetWnd::kLimitEdit, CommitHockCountEdit);
    const std::pair<const char*, void (*)()> windows[] = {{"CGolemHockSetWnd", CloseGolemHockSetup},
                                                         {"CGolemHockWnd", CloseGolemHock}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The loop picks the matching open test by comparing the close function, so a third window
        // added to the table would need its own case here.
        entry.isOpen = close == CloseGolemHockSetup ? std::function<bool()>(IsGolemHockSetupOpen)
                                                    : std::function<bool()>(IsGolemHockOpen);
        entry.closeOrder = window_order::kItemDetail + 4;
        entry.fieldCloseOrder = window_order::kItemDetail + 4;
        RegisterGameWindow(std::move(entry));
    }
}

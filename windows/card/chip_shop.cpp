// The DEM chip shop: its data and rules (basket, totals, types) and its window.
#include "windows/card/chip_shop.h"

#include <algorithm>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/os/message_box.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "services/window_wheel.h"
#include "session/game_send.h"
#include "services/ingame_utils.h"
#include "ui/framework/menu_texts.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/card/iris_card_images.h"

using vanta::Rect;

namespace {

// Limits what is displayed, not what is counted: totals and balances keep their full 64-bit
// values.
constexpr int64_t kShopShownLimit = 999999999;
constexpr uint32_t kShopStackable = 0x4;
constexpr uint32_t kShopWhite = 0xffffffff;
constexpr uint32_t kShopRed = 0xffff0000;
constexpr uint32_t kShopStyle = 0x12C00000;
constexpr uint32_t kShopColourKey = 0xffff00ff;
constexpr uint32_t kShopScrollMessage = 277;
// Handed to the popup menu as its answer code and compared with lParam in OnMessage to recognise
// the menu's reply.
constexpr int32_t kShopMenuAnswer = 10;
constexpr int32_t kShopCloseOrder = 152;
// Vertical distance between two list rows. The row controls, the basket counts and the empty-row
// sprites share it, so they stay aligned.
constexpr int32_t kShopRowStep = 88;
constexpr const char* kShopSection = "ChipShopWin";
constexpr const char* kShopBackground = "data/sprite/interface/dem/winBG_chipshop.bmp";

void ShopLog(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
}

// The item's master record, or null for none or only the shared default.
const ItemMasterRecord* ShopMaster(int32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(itemId);
    return m != nullptr && m->id == itemId && m->id != 0 ? m : nullptr;
}

// The number of the owned items the basket counts against (the four bags).
int32_t ShopOwnedEntries() {
    int32_t n = 0;
    for (int32_t kind = 2; kind <= 5; ++kind) {
        // Adds up entries, not quantities, so a stack takes one place however large it is. A
        // missing store adds nothing.
        if (const ItemStore* store = CItemManager::Instance().GetStoreByKind(kind)) n += static_cast<int32_t>(store->size());
    }
    return n;
}

// Moves the rectangle of row 0 down to row k: for k = 2 a top of 74 becomes 250.
Rect ShopRowRect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t k) { return Rect{l, t + kShopRowStep * k, r, b + kShopRowStep * k}; }

// With shown false the button is created without the visible style, as the list rows need until
// RefreshRows fills them.
void ShopButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t n, int32_t p,
                int32_t h, int32_t f, int32_t d, bool shown = true) {
    b.Create(shown ? vanta::kStyleVisible : 0, r, parent, id);
    b.SetImages(n, p, h);
    b.SetFocusAndDisabledImages(f, d);
}

void ShopStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t font, uint32_t format,
                bool shown = true) {
    s.Create(shown ? vanta::kStyleVisible : 0, u"", r, parent, 0);
    s.SetFont(vanta::GetTexFont(font));
    s.textFormat = format;
    s.textColour = kShopWhite;
}

void DrawShopSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ImageRecord img{};
    if (vanta::LookupUiSpriteImage(id, &img)) vanta::DrawImageStretched(img, left, top, right, bottom, 1.0f, kShopWhite);
}

}  // namespace

std::u16string ChipShopAmountText(int64_t amount) {
    // Clamping comes before the sign change, so even the smallest 64-bit value can be negated
    // without overflow. The formatter gets the magnitude and the minus is put in front:
    // -2000000000 appears as the limit with a minus.
    const int64_t shown = std::clamp<int64_t>(amount, -kShopShownLimit, kShopShownLimit);
    std::u16string out;
    FormatGroupedNumber(shown < 0 ? -shown : shown, &out);
    return shown < 0 ? u"-" + out : out;
}

// ---- the shop's rules ----

CDemChipShopMng::CDemChipShopMng() { typeIds_.fill(-1); }

// The rules and the window are one object, so there is a single basket. The display methods the
// rules call return early while the window is not created, which lets data arrive before it.
CDemChipShopMng& CDemChipShopMng::Instance() { return CDemChipShopWnd::Instance(); }

bool CDemChipShopMng::SetTypeNames(std::vector<std::u16string> names) {
    // The old names go before the check, so a refused empty list leaves the shop without names.
    typeNames_.clear();
    if (names.empty()) {
        platform::MessageBox(u"CDemChipShopMng::SetTypeNames() : namelist error", u"error", platform::MB_OK);
        return false;
    }
    typeNames_ = std::move(names);
    return true;
}

void CDemChipShopMng::SetTypeIds(const uint32_t* ids, int32_t count) {
    for (int32_t i = 0; i < kTypeIds; ++i) {
        // Ids past kTypeIds are dropped and slots past count become -1. With count 0 the pointer
        // is not read.
        typeIds_[static_cast<size_t>(i)] = i < count ? static_cast<int32_t>(ids[i]) : -1;
    }
}

// Takes the first slot with this id. An unknown id leaves the current type as it was, and the
// label is redrawn either way.
void CDemChipShopMng::SelectTypeById(int32_t id) {
    for (int32_t i = 0; i < kTypeIds; ++i) {
        if (typeIds_[static_cast<size_t>(i)] == id) {
            currentType_ = i;
            break;
        }
    }
    ShowTypeName();
}

// Starts a new list. The exhibits go first because ResetListScroll takes the bar's range from
// their number. The basket is left alone, so purchases picked from another type survive the
// switch.
void CDemChipShopMng::BeginList() {
    exhibits_.clear();
    ResetListScroll();
    RefreshRows();
}

// Appends without touching the display; EndList brings the rows and the bar up to date once the
// list is complete. An item without a master record keeps an empty name.
void CDemChipShopMng::AddExhibit(int64_t price1, int64_t price2, int32_t itemId, std::u16string description) {
    ChipShopExhibit e;
    e.price1 = price1;
    e.price2 = price2;
    e.itemId = itemId;
    if (const ItemMasterRecord* m = ShopMaster(itemId)) e.name = m->name;
    e.description = std::move(description);
    // Each "$R" becomes a line break, and the search resumes at the replaced spot: "a$Rb$Rc" is
    // found at 1, then at 3. The inserted character cannot match again, so the loop ends.
    for (size_t at = e.description.find(u"$R"); at != std::u16string::npos; at = e.description.find(u"$R", at)) {
        e.description.replace(at, 2, u"\n");
    }
    exhibits_.push_back(std::move(e));
}

void CDemChipShopMng::EndList() {
    // The range set by BeginList was for an empty list; now the number of exhibits is known.
    ResetListScroll();
    RefreshRows();
}

void CDemChipShopMng::SetHolding1(int64_t amount) {
    holding1_ = amount;
    UpdateTotals();
    ShowAmounts();
}

void CDemChipShopMng::SetHolding2(int64_t amount) {
    holding2_ = amount;
    UpdateTotals();
    ShowAmounts();
}

int32_t CDemChipShopMng::FindFreeSlot() const {
    for (int32_t i = 0; i < kSlots; ++i) {
        // Item id 0 is what marks a slot as free throughout the basket code.
        if (basket_[static_cast<size_t>(i)].itemId == 0) return i;
    }
    return -1;
}

int32_t CDemChipShopMng::FindBasketSlot(int32_t typeIndex, int32_t exhibitIndex) const {
    for (int32_t i = 0; i < kSlots; ++i) {
        const ChipShopBasketSlot& s = basket_[static_cast<size_t>(i)];
        // Matched by type and list position, not by item id, so the same item offered in two
        // places fills two slots.
        if (s.itemId != 0 && s.typeIndex == typeIndex && s.exhibitIndex == exhibitIndex) return i;
    }
    return -1;
}

// Adds over all matching slots because an item that does not stack takes one slot per unit, while
// a stackable one keeps its quantity in a single slot.
int32_t CDemChipShopMng::CountInBasket(int32_t typeIndex, int32_t exhibitIndex) const {
    int32_t n = 0;
    for (const ChipShopBasketSlot& s : basket_) {
        if (s.itemId != 0 && s.typeIndex == typeIndex && s.exhibitIndex == exhibitIndex) n += s.count;
    }
    return n;
}

int32_t CDemChipShopMng::CountUsedSlots() const {
    return static_cast<int32_t>(
        std::count_if(basket_.begin(), basket_.end(), [](const ChipShopBasketSlot& s) { return s.itemId != 0; }));
}

// Recomputes sums, balances and flags from scratch. Bit 1 means the first currency falls short,
// bit 2 the second: holding 1000 against a total of 1200 leaves -200 and sets bit 1.
void CDemChipShopMng::UpdateTotals() {
    total1_ = total2_ = 0;
    for (const ChipShopBasketSlot& s : basket_) {
        total1_ += s.count * s.price1;
        total2_ += s.count * s.price2;
    }
    balance1_ = holding1_ - total1_;
    balance2_ = holding2_ - total2_;
    flags_ = static_cast<uint16_t>((balance1_ < 0 ? 1 : 0) | (balance2_ < 0 ? 2 : 0));
    ShowAmounts();
}

// Adds n units of an exhibit. An item that does not stack takes a free slot per unit; a stackable
// one joins its existing slot or opens one. A bad index, n below 1 or an item without a master
// record changes nothing.
void CDemChipShopMng::AddToBasket(int32_t typeIndex, int32_t exhibitIndex, int32_t n) {
    if (exhibitIndex < 0 || exhibitIndex >= static_cast<int32_t>(exhibits_.size()) || n < 1) return;
    const ChipShopExhibit& e = exhibits_[static_cast<size_t>(exhibitIndex)];
    const ItemMasterRecord* m = ShopMaster(e.itemId);
    if (m == nullptr) return;
    const int32_t owned = ShopOwnedEntries();
    const int32_t used = CountUsedSlots();
    bool added = false;
    // The slot copies item id and prices, so its cost can still be worked out after exhibits_ has
    // been replaced by another type's list.
    const ChipShopBasketSlot fresh{typeIndex, exhibitIndex, e.itemId, 1, e.price1, e.price2};
    if ((m->itemFlags & kShopStackable) == 0) {
        for (int32_t u = 0; u < n; ++u) {
            // used was counted before the loop, so u stands for the units placed since. A stop
            // part way keeps those units, and added still leads to the refresh.
            if (used + owned + u > kOwnedLimit) {
                ShopLog("GAME_SMSG_WAREHOUSE_ERR5");
                break;
            }
            const int32_t slot = FindFreeSlot();
            if (slot < 0) {
                ShopLog("GAME_SHOP_CANT_TRADE_ONCE");
                break;
            }
            basket_[static_cast<size_t>(slot)] = fresh;
            added = true;
        }
    } else if (const int32_t slot = FindBasketSlot(typeIndex, exhibitIndex); slot >= 0) {
        ChipShopBasketSlot& s = basket_[static_cast<size_t>(slot)];
        // Growing an existing stack takes no further place, so the owned limit is not tested on
        // this path; the quantity is capped at kStackLimit.
        s.count = std::min(s.count + n, kStackLimit);
        added = true;
    } else if (used + owned > kOwnedLimit) {
        ShopLog("GAME_SMSG_WAREHOUSE_ERR5");
    } else if (const int32_t free = FindFreeSlot(); free < 0) {
        ShopLog("GAME_SHOP_CANT_TRADE_ONCE");
    } else {
        ChipShopBasketSlot s = fresh;
        s.count = std::min(n, kStackLimit);
        basket_[static_cast<size_t>(free)] = s;
        added = true;
    }
    // A refusal has only written its log line; the basket is as before and needs no redraw.
    if (!added) return;
    ShowBasketChange();
}

// Brings the display in line after the basket has changed. UpdateTotals already shows the amounts,
// but with the old buyEnabled_, so ShowAmounts must run again once the flags have been turned into
// the button's state.
void CDemChipShopMng::ShowBasketChange() {
    RefreshBasketIcons();
    UpdateTotals();
    // Must be read between UpdateTotals, which sets flags_, and the reset on the next line.
    buyEnabled_ = flags_ == 0;
    flags_ = 0;
    ShowAmounts();
    RefreshRows();
}

// Moves the used slots to the front in their old order and drops those marked with exhibit index
// -1: A, marked B, C becomes A, C, empty. Returns whether item, count, type or exhibit differs in
// a slot.
bool CDemChipShopMng::CompactBasket() {
    std::array<ChipShopBasketSlot, kSlots> packed{};
    size_t at = 0;
    for (const ChipShopBasketSlot& s : basket_) {
        if (s.exhibitIndex >= 0 && s.itemId != 0) packed[at++] = s;
    }
    for (; at < packed.size(); ++at) packed[at] = ChipShopBasketSlot{0, -1, 0, 0, 0, 0};
    bool changed = false;
    for (size_t i = 0; i < packed.size(); ++i) {
        const ChipShopBasketSlot& a = packed[i];
        const ChipShopBasketSlot& b = basket_[i];
        changed = changed || a.itemId != b.itemId || a.count != b.count || a.exhibitIndex != b.exhibitIndex ||
                  a.typeIndex != b.typeIndex;
    }
    basket_ = packed;
    return changed;
}

// Takes units out by marking a slot with exhibit index -1 and letting CompactBasket close the gap.
// The item's stack flag decides whether n counts.
void CDemChipShopMng::RemoveFromBasket(int32_t typeIndex, int32_t exhibitIndex, int32_t itemId, int32_t n) {
    const ItemMasterRecord* m = ShopMaster(itemId);
    if (m == nullptr) return;
    const int32_t slot = FindBasketSlot(typeIndex, exhibitIndex);
    if ((m->itemFlags & kShopStackable) == 0) {
        if (slot < 0) {
            AddToBasket(typeIndex, exhibitIndex, 1);
            return;
        }
        // One slot is one unit here, so a call removes a single unit whatever n is; SetBasketCount
        // loops for that reason.
        basket_[static_cast<size_t>(slot)].exhibitIndex = -1;
    } else if (slot >= 0) {
        ChipShopBasketSlot& s = basket_[static_cast<size_t>(slot)];
        s.count -= n;
        if (s.count <= 0) s.exhibitIndex = -1;
    }
    bool changed = CompactBasket();
    // A lowered count was written into the basket before compaction, so CompactBasket sees no
    // difference: 5 reduced to 3 compares 3 with 3. The slot test makes sure the display is
    // refreshed.
    changed = changed || slot >= 0;
    if (!changed) return;
    ShowBasketChange();
}

// The typed number is the wanted total for the row, not an amount to add. With 2 in the basket,
// typing 5 adds 3 and typing 0 removes both. Empty text changes nothing.
void CDemChipShopMng::SetBasketCount(int32_t row, const std::u16string& typed) {
    if (typed.empty()) return;
    int32_t wanted = 0;
    for (const char16_t c : typed) {
        if (c < u'0' || c > u'9') break;
        // Reading stops at the first character that is not a digit, so "12a" gives 12. Capping at
        // each step keeps a long number from overflowing.
        wanted = std::min(wanted * 10 + (c - u'0'), kStackLimit);
    }
    const int32_t exhibit = listPosition_ + row;
    if (exhibit < 0 || exhibit >= static_cast<int32_t>(exhibits_.size())) return;
    const int32_t itemId = exhibits_[static_cast<size_t>(exhibit)].itemId;
    const int32_t current = CountInBasket(currentType_, exhibit);
    if (wanted > current) {
        AddToBasket(currentType_, exhibit, wanted - current);
    } else if (wanted < current) {
        const ItemMasterRecord* m = ShopMaster(itemId);
        if (m != nullptr && (m->itemFlags & kShopStackable) != 0) {
            RemoveFromBasket(currentType_, exhibit, itemId, current - wanted);
        } else {
            // Each call gives up one slot: going from 3 to 1 takes two calls. The last argument
            // has no effect for items that do not stack.
            for (int32_t i = 0; i < current - wanted; ++i) RemoveFromBasket(currentType_, exhibit, itemId, kStackLimit);
        }
    }
}

// Empties the basket and recomputes everything that hangs on it. With totals of zero the balances
// equal the holdings, so buying is enabled unless a holding is negative.
void CDemChipShopMng::ResetBasket() {
    basket_.fill(ChipShopBasketSlot{});
    UpdateTotals();
    buyEnabled_ = flags_ == 0;
    flags_ = 0;
    ShowAmounts();
    RefreshBasketIcons();
}

// Sends the basket as two parallel arrays, ids[i] with counts[i]; an item that does not stack
// appears once per unit with count 1. Compaction and totals run first so that the check uses
// current figures.
bool CDemChipShopMng::Buy() {
    CompactBasket();
    UpdateTotals();
    flags_ = 0;
    std::vector<uint32_t> ids, counts;
    for (const ChipShopBasketSlot& s : basket_) {
        if (s.itemId == 0) continue;
        ids.push_back(static_cast<uint32_t>(s.itemId));
        counts.push_back(static_cast<uint32_t>(s.count));
    }
    // The holdings are compared directly, not through buyEnabled_. An empty basket sends nothing.
    if (ids.empty() || total1_ > holding1_ || total2_ > holding2_) return false;
    if (SendDemChipShopBuy(ids.data(), static_cast<int32_t>(ids.size()), counts.data(),
                           static_cast<int32_t>(counts.size())) < 0) {
        // A failed send leaves basket, list and window as they are, so the player can try again.
        return false;
    }
    exhibits_.clear();
    ResetListScroll();
    RefreshRows();
    ResetBasket();
    // Comes last, after list and basket have been emptied, so nothing of this purchase is left for
    // the next opening.
    CloseAfterBuy();
    return true;
}

// Only sends the request; currentType_ and the label stay as they are until SelectTypeById runs.
void CDemChipShopMng::RequestType(int32_t slot) {
    if (slot < 0 || slot >= kTypeIds) return;
    SendDemChipShopOpen(typeIds_[static_cast<size_t>(slot)]);
}

void CDemChipShopMng::PreviousType() {
    if (currentType_ - 1 >= 0) {
        RequestType(currentType_ - 1);
        return;
    }
    // Wraps from the first type to the last: with 4 names, slot 3 is selected and requested.
    // Without names last is -1 and the current type is requested again.
    const auto last = static_cast<int32_t>(typeNames_.size()) - 1;
    if (last >= 0 && last < kTypeIds) SelectTypeById(typeIds_[static_cast<size_t>(last)]);
    RequestType(currentType_);
}

void CDemChipShopMng::NextType() {
    if (currentType_ + 1 < static_cast<int32_t>(typeNames_.size())) {
        RequestType(currentType_ + 1);
        return;
    }
    // The wrap looks for the type whose id is 0, not for slot 0. If no slot holds that id, the
    // current type is requested again.
    SelectTypeById(0);
    RequestType(currentType_);
}

// ---- icons ----

void CDemChipIcon_Exhibit::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // The basket icons share one id, so a drop on whichever of them counts the same; AddToBasket
    // decides the slot. Rows without an exhibit hold -1 and are ignored.
    if (target == nullptr || target->id != CDemChipShopWnd::kBasketIcon || exhibitIndex < 0) return;
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    w.AddToBasket(w.CurrentType(), exhibitIndex, 1);
}

void CDemChipIcon_Exhibit::Use() {
    if (exhibitIndex < 0) return;
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    w.AddToBasket(w.CurrentType(), exhibitIndex, 1);
}

void CDemChipIcon_Basket::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Dropping one basket icon on another does nothing, so slots cannot be rearranged by hand. A
    // drop elsewhere, or on no control, takes one unit out.
    if (slotItemId == 0 || (target != nullptr && target->id == CDemChipShopWnd::kBasketIcon)) return;
    CDemChipShopWnd::Instance().RemoveFromBasket(typeIndex, exhibitIndex, slotItemId, 1);
}

void CDemChipIcon_Basket::Use() {
    if (slotItemId == 0) return;
    // AddToBasket caps a stack at kStackLimit, so removing that many empties the slot. The
    // arguments go by value, so the refresh rewriting this icon's fields during the call does not
    // affect the removal.
    CDemChipShopWnd::Instance().RemoveFromBasket(typeIndex, exhibitIndex, slotItemId, CDemChipShopMng::kStackLimit);
}

// ---- the window ----

CDemChipShopWnd& CDemChipShopWnd::Instance() {
    static CDemChipShopWnd window;
    return window;
}

int32_t CDemChipShopWnd::OnCreate() {
    // Paired with ResumeAutoFocus further down; keep the creation of the controls between the two.
    vanta::SuspendAutoFocus();
    background_ = std::make_unique<CTextureFile>();
    if (background_->Open(kShopBackground)) {
        background_->SetColorKey(kShopColourKey);
    } else {
        // A null pointer stands for no background. DrawAlt tests it, so the window works without
        // the picture.
        background_.reset();
    }
    ShopStatic(typeLabel_, this, Rect{296, 47, 566, 66}, 1, 4);
    ShopButton(previous_, this, Rect{275, 43, 293, 56}, kPrevious, 2023, 2025, 2024, 2023, 2023);
    ShopButton(next_, this, Rect{275, 57, 293, 70}, kNext, 2028, 2030, 2029, 2028, 2028);
    ShopButton(menu_, this, Rect{569, 47, 587, 66}, kTypeMenu, 2003, 2006, 2004, 2005, 2003);
    ShopButton(buy_, this, Rect{53, 393, 109, 411}, kBuy, 2008, 2011, 2009, 2010, 2012);
    ShopButton(close_, this, Rect{171, 393, 227, 411}, kClose, 2018, 2021, 2019, 2020, 2022);
    const LayoutBox barBox = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_DEMCHIPSHOP"), u"LISTSCROLL");
    const Rect barRect = barBox.cx > 0 ? Rect{barBox.px, barBox.py, barBox.px + barBox.cx, barBox.py + barBox.cy}
                                       : Rect{588, 72, 604, 424};
    bar_.Create(vanta::kStyleVisible, barRect, this, kListBar);
    bar_.SetImages(97);
    bar_.page = kRows;
    // A provisional range; ResetListScroll replaces it with the number of exhibits.
    bar_.SetRange(0, 20);
    bar_.SetPos(0);
    for (int32_t k = 0; k < kRows; ++k) {
        Row& r = rows_[static_cast<size_t>(k)];
        // The row controls start hidden, in step with r.shown = false below. RefreshRows shows or
        // hides them only when that flag has to change, so the two must agree.
        r.icon.Create(0, ShopRowRect(274, 74, 330, 130, k), this, kExhibitIcon);
        r.icon.SetSkin(1082);
        r.icon.RegisterToolTip();
        ShopStatic(r.name, this, ShopRowRect(329, 73, 581, 87, k), 2, 1, false);
        ShopStatic(r.description, this, ShopRowRect(329, 91, 581, 103, k), 1, 1, false);
        ShopStatic(r.price1, this, ShopRowRect(475, 110, 538, 124, k), 2, 0x84, false);
        ShopStatic(r.price2, this, ShopRowRect(475, 133, 538, 147, k), 2, 0x84, false);
        // Edits and arrow buttons take consecutive ids by row, and OnCommand and OnMessage get the
        // row back by subtracting the first id.
        r.edit.Create(0, vanta::kInputDigits, ShopRowRect(539, 132, 567, 146, k), this, kFirstEdit + k);
        // Two digits, so at most 99 can be typed for a row.
        r.edit.SetLimitText(2);
        r.edit.SetFont(vanta::GetTexFont(1));
        ShopButton(r.up, this, ShopRowRect(568, 132, 582, 140, k), kFirstUp + k, 1993, 1996, 1994, 1995, 1997, false);
        ShopButton(r.down, this, ShopRowRect(568, 146, 582, 154, k), kFirstDown + k, 1998, 2001, 1999, 2000, 2002, false);
        r.shown = false;
    }
    for (int32_t j = 0; j < 3; ++j) {
        // Entries 0 to 2 are holding, total and balance of the first currency, 3 to 5 those of the
        // second. ShowAmounts relies on this order.
        ShopStatic(amounts_[static_cast<size_t>(j)], this, Rect{183, 172 + 23 * j, 246, 186 + 23 * j}, 2, 0x84);
        ShopStatic(amounts_[static_cast<size_t>(3 + j)], this, Rect{183, 284 + 23 * j, 246, 298 + 23 * j}, 2, 0x84);
    }
    const LayoutBox basket = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_DEMCHIPSHOP"), u"BASKETICON");
    const int32_t bx = basket.cx > 0 ? basket.px : 14, by = basket.cx > 0 ? basket.py : 72;
    const int32_t bw = basket.cx > 0 ? basket.cx : 36, bh = basket.cy > 0 ? basket.cy : 36;
    for (int32_t i = 0; i < kSlots; ++i) {
        CDemChipIcon_Basket& icon = basketIcons_[static_cast<size_t>(i)];
        const int32_t x = bx + bw * (i % 5), y = by + bh * (i / 5);
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + bw, y + bh}, this, kBasketIcon);
        icon.SetSkin(1984);
        icon.RegisterToolTip();
    }
    typeMenuOpen_ = false;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // ShowTypeName does nothing without a window, so the label is filled here from the names
    // already held.
    ShowTypeName();
    Activate();
    return result;
}

// This and the accessors below index the arrays unchecked: k must lie from 0 to kRows - 1, and an
// amount index from 0 to 5.
bool CDemChipShopWnd::RowShown(int32_t k) const { return rows_[static_cast<size_t>(k)].shown; }

std::u16string CDemChipShopWnd::RowName(int32_t k) const {
    const char16_t* t = rows_[static_cast<size_t>(k)].name.GetText();
    return t != nullptr ? t : u"";
}

std::u16string CDemChipShopWnd::RowPrice(int32_t k, int32_t which) const {
    const vanta::CStatic& s = which == 1 ? rows_[static_cast<size_t>(k)].price1 : rows_[static_cast<size_t>(k)].price2;
    const char16_t* t = s.GetText();
    return t != nullptr ? t : u"";
}

std::u16string CDemChipShopWnd::AmountText(int32_t which) const {
    const char16_t* t = amounts_[static_cast<size_t>(which)].GetText();
    return t != nullptr ? t : u"";
}

uint32_t CDemChipShopWnd::AmountColour(int32_t which) const { return amounts_[static_cast<size_t>(which)].textColour; }

std::u16string CDemChipShopWnd::TypeLabel() const {
    const char16_t* t = typeLabel_.GetText();
    return t != nullptr ? t : u"";
}

// Row k shows exhibit ListPosition() + k. With 10 exhibits and position 8, rows 0 and 1 show
// numbers 8 and 9 and the rows after them are hidden.
void CDemChipShopWnd::RefreshRows() {
    if (!IsCreated()) return;
    for (int32_t k = 0; k < kRows; ++k) {
        Row& r = rows_[static_cast<size_t>(k)];
        const int32_t e = ListPosition() + k;
        if (e >= 0 && e < static_cast<int32_t>(Exhibits().size())) {
            const ChipShopExhibit& x = Exhibits()[static_cast<size_t>(e)];
            r.name.SetText(x.name.c_str());
            for (auto [s, price] : {std::pair{&r.price1, x.price1}, std::pair{&r.price2, x.price2}}) {
                s->SetText(ChipShopAmountText(price).c_str());
                s->textColour = GetAmountColor(std::clamp<int64_t>(price, -kShopShownLimit, kShopShownLimit));
                ApplyTextFlagsForColor(s);
            }
            r.icon.SetItem(-1, CItemContainer::Instance().Find(x.itemId), 0);
            r.icon.exhibitIndex = e;
            // The row may now stand for another exhibit, so a half-typed quantity must not carry
            // over.
            r.edit.SetText(u"");
            r.description.SetText(x.description.c_str());
            if (!r.shown) {
                for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
                         &r.icon, &r.name, &r.description, &r.price1, &r.price2, &r.edit, &r.up, &r.down}) {
                    c->ShowWindow(1);
                }
                r.shown = true;
            }
        } else {
            if (r.shown) {
                for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
                         &r.icon, &r.name, &r.description, &r.price1, &r.price2, &r.edit, &r.up, &r.down}) {
                    c->ShowWindow(0);
                }
                r.shown = false;
            }
            // With -1 the icon's OnDrop and Use return at once.
            r.icon.exhibitIndex = -1;
            r.edit.SetText(u"");
        }
    }
}

// Mirrors the slots in the icons, one to one. The icon keeps its own copy of type, exhibit and
// item id, which its OnDrop and Use pass back to RemoveFromBasket.
void CDemChipShopWnd::RefreshBasketIcons() {
    if (!IsCreated()) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        CDemChipIcon_Basket& icon = basketIcons_[static_cast<size_t>(i)];
        const ChipShopBasketSlot& s = Basket()[static_cast<size_t>(i)];
        const ItemMasterRecord* m = s.itemId != 0 ? CItemContainer::Instance().Find(s.itemId) : nullptr;
        if (m != nullptr) {
            icon.SetItem(-1, m, 0);
            icon.badgeValue = s.count;
            icon.typeIndex = s.typeIndex;
            icon.exhibitIndex = s.exhibitIndex;
            icon.slotItemId = s.itemId;
        } else {
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            icon.typeIndex = icon.exhibitIndex = -1;
            // Id 0 switches off dragging out and using an empty icon.
            icon.slotItemId = 0;
        }
    }
    buy_.EnableWindow(BuyEnabled() ? 1 : 0);
}

void CDemChipShopWnd::ResetListScroll() {
    // Set before the window test, so the position is reset even while the window is closed.
    SetListPosition(0);
    if (!IsCreated()) return;
    bar_.SetRange(0, static_cast<int32_t>(Exhibits().size()));
    bar_.page = kRows;
    bar_.SetPos(0);
}

void CDemChipShopWnd::ShowAmounts() {
    if (!IsCreated()) return;
    // The order must match the labels laid out in OnCreate; 2 and 5 are the balances, the two that
    // turn red when negative.
    const int64_t values[6] = {Holding1(), Total1(), Balance1(), Holding2(), Total2(), Balance2()};
    for (size_t j = 0; j < 6; ++j) {
        amounts_[j].SetText(ChipShopAmountText(values[j]).c_str());
        const bool balance = j == 2 || j == 5;
        amounts_[j].textColour = balance && values[j] < 0 ? kShopRed : kShopWhite;
    }
    buy_.EnableWindow(BuyEnabled() ? 1 : 0);
}

void CDemChipShopWnd::ShowTypeName() {
    if (!IsCreated()) return;
    const int32_t i = CurrentType();
    typeLabel_.SetText(i >= 0 && i < static_cast<int32_t>(TypeNames().size()) ? TypeNames()[static_cast<size_t>(i)].c_str()
                                                                             : u"");
}

void CDemChipShopWnd::CloseAfterBuy() {
    if (IsCreated()) Destroy();
}

void CDemChipShopWnd::CloseTypeMenu() {
    typeMenuOpen_ = false;
    typeLabel_.SetFocus();
    ClosePopupMenus();
    // Cleared after the popup has closed, because the menu was opened on this vector's own
    // storage.
    menuItems_.clear();
}

void CDemChipShopWnd::ToggleTypeMenu() {
    if (typeMenuOpen_) {
        CloseTypeMenu();
        return;
    }
    menuItems_.clear();
    for (size_t i = 0; i < TypeNames().size(); ++i) {
        // Answers count from 1, and OnMessage subtracts 1 to get the type slot, so type 0 cannot
        // be mistaken for an empty answer.
        menuItems_.push_back(PopupMenuItem{TypeNames()[i].c_str(), kMenuItemColour, static_cast<int32_t>(i) + 1});
    }
    // The array is passed without its length; this blank item marks its end.
    menuItems_.push_back(PopupMenuItem{});
    const Rect label = typeLabel_.GetAbsRect();
    typeMenuOpen_ = ShowPopupMenuWithTarget(label.left + 8, label.bottom + 8, menuItems_.data(), this, &menu_,
                                            kShopMenuAnswer, 2);
}

int32_t CDemChipShopWnd::OnCommand(int32_t command) {
    if (command == kPrevious) {
        PreviousType();
    } else if (command == kNext) {
        NextType();
    } else if (command == kTypeMenu) {
        ToggleTypeMenu();
    } else if (command == kBuy) {
        Buy();
    } else if (command == kClose) {
        Destroy();
    } else if (command >= kFirstUp && command < kFirstUp + kRows) {
        // No range check here, since AddToBasket refuses an index outside the list.
        AddToBasket(CurrentType(), ListPosition() + command - kFirstUp, 1);
    } else if (command >= kFirstDown && command < kFirstDown + kRows) {
        const int32_t e = ListPosition() + command - kFirstDown;
        // The item id is read from the list before the call, so the index has to be checked here.
        if (e >= 0 && e < static_cast<int32_t>(Exhibits().size())) {
            RemoveFromBasket(CurrentType(), e, Exhibits()[static_cast<size_t>(e)].itemId, 1);
        }
    } else {
        return CCtrlDialog::OnCommand(command);
    }
    return 1;
}

int32_t CDemChipShopWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kShopMenuAnswer && typeMenuOpen_) {
        const auto item = static_cast<int32_t>(wParam);
        // A choice of 3 asks for slot 2. An answer of -1 or 0 picks nothing and just closes the
        // menu.
        if (item != -1 && item >= 1) {
            const int32_t slot = item - 1;
            if (slot < kTypeIds) SendDemChipShopOpen(TypeId(slot));
        }
        CloseTypeMenu();
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        // Enter in a row's quantity edit: the edit's id with the key.
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        if (id >= kFirstEdit && id < kFirstEdit + kRows && lParam == 13) {
            Row& r = rows_[static_cast<size_t>(id - kFirstEdit)];
            const char16_t* text = r.edit.GetText();
            // An empty edit has nothing to enter; that includes the edit's own
            // loss of focus below, which it reports as Enter again.
            if (text == nullptr || text[0] == 0) return 1;
            // The text is copied into a string for this call, which matters because the refresh
            // inside it clears this very edit.
            SetBasketCount(id - kFirstEdit, text);
            r.edit.SetText(u"");
            rows_[0].icon.SetFocus();
            // Set after the focus change, since a message that reached the reset below during it
            // would clear the flag again.
            quantityEntered_ = true;
            return 1;
        }
    }
    // The edit line follows its Enter with the window's OK command: the shop
    // has no OK, and closing would drop the basket the quantity went into.
    const bool okAfterQuantity = quantityEntered_ && message == 0 && (wParam & 0xFFFF) == kIdOk;
    // The flag covers just the next message to get this far; a later OK is handled normally.
    quantityEntered_ = false;
    if (okAfterQuantity) return 1;
    if (message == kShopScrollMessage && bar_.position != ListPosition()) {
        // The position must be stored before RefreshRows, which works out the exhibits from it.
        SetListPosition(bar_.position);
        RefreshRows();
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CDemChipShopWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
        message == platform::WM_MBUTTONDOWN) {
        const Rect label = typeLabel_.rect;
        // Compared in the window's own coordinates, with right and bottom outside the label. A
        // left press there works like the menu button.
        if (message == platform::WM_LBUTTONDOWN && x >= label.left && x < label.right && y >= label.top &&
            y < label.bottom) {
            ToggleTypeMenu();
            return 1;
        }
        // Any other press ends the menu and a quantity being typed: the type
        // label takes the keyboard focus.
        typeMenuOpen_ = false;
        typeLabel_.SetFocus();
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// Each frame: the wheel moves the list one exhibit a notch while the window
// is active and the pointer is over it, and the rows follow the bar however
// it moved.
int32_t CDemChipShopWnd::Update() {
    // Goes in as the current list position and comes back as the new one when the wheel has moved
    // the bar.
    int32_t seen = ListPosition();
    if (IsVisible() && WheelMovesBar(*this, bar_, &seen)) {
        SetListPosition(seen);
        RefreshRows();
    }
    return CCtrlDialog::Update();
}

// The wheel message reaches the window through whichever of its controls has
// the focus, wherever the pointer is: the frame's update scrolls instead.
int32_t CDemChipShopWnd::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

// Painting order matters: background over the base drawing, then counts and empty-row sprites, and
// the border last so that nothing covers its edge.
void CDemChipShopWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    if (background_) DrawIrisCardTexture(background_.get(), abs.left + 1, abs.top + 16, background_->Width(), background_->Height());
    for (int32_t k = 0; k < kRows; ++k) {
        const Row& r = rows_[static_cast<size_t>(k)];
        const int32_t dy = kShopRowStep * k;
        if (r.shown) {
            // The basket count stands centred in the box under the row's
            // quantity edit, in the edit's font, while the edit is not typed in.
            if (vanta::CCtrlBase::GetFocus() != &r.edit && r.edit.font != nullptr) {
                const std::string n = std::to_string(CountInBasket(CurrentType(), ListPosition() + k)).substr(0, 15);
                const std::u16string text(n.begin(), n.end());
                const Rect box{abs.left + 543, abs.top + 136 + dy, abs.left + 571, abs.top + 150 + dy};
                r.edit.font->DrawTextRect(&box, 1.0f, kShopWhite, text.c_str(), vanta::kTextCentred);
            }
        } else {
            // An empty row is covered by two sprites side by side, 273 to 529 and 529 to 587, each
            // 85 high in the 88 step.
            DrawShopSprite(2436, abs.left + 273, abs.top + 72 + dy, abs.left + 273 + 256, abs.top + 72 + dy + 85);
            DrawShopSprite(2437, abs.left + 529, abs.top + 72 + dy, abs.left + 529 + 58, abs.top + 72 + dy + 85);
        }
    }
    vanta::DrawBevelRect(abs, 1.0f, 0, 0xffaf9687, 0xffffffff, 0);
}

void CDemChipShopWnd::OnClose() {
    Rect r{};
    GetWindowRect(&r);
    WriteSettingInt(kShopSection, "px", r.left);
    WriteSettingInt(kShopSection, "py", r.top);
    menuItems_.clear();
    typeMenuOpen_ = false;
    ClearExhibits();
    SetListPosition(0);
    // The singleton outlives its controls, so the flags must go back to hidden, the state in which
    // OnCreate makes the rows again.
    for (Row& row : rows_) row.shown = false;
    ClearTypeNames();
    background_.reset();
    SendDemChipShopClose();
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenChipShop() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        GameWindowEntry entry;
        entry.name = "CDemChipShopWnd";
        entry.close = CloseChipShop;
        entry.isOpen = IsChipShopOpen;
        entry.closeOrder = kShopCloseOrder;
        RegisterGameWindow(std::move(entry));
    }
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_DEMCHIPSHOP"), u"BASE");
    const int32_t cx = base.cx > 0 ? base.cx : 640, cy = base.cy > 0 ? base.cy : 444;
    const Rect d = desktop->rect;
    // Centres the window: 640 by 444 on a desktop of 1024 by 768 starts at 192, 162.
    const int32_t x = (d.right - d.left - cx) / 2, y = (d.bottom - d.top - cy) / 2;
    if (!w.Create(LookupTextF("%s", "GAME_CHIPSHOP_TITLE").c_str(), kShopStyle, Rect{x, y, x + cx, y + cy}, desktop,
                  CDemChipShopWnd::kWindowId)) {
        return;
    }
    // These follow Create because the display methods need existing controls. Setting the holdings
    // to their own values recomputes the balances and shows them.
    w.BeginList();
    w.ResetBasket();
    w.SetHolding1(w.Holding1());
    w.SetHolding2(w.Holding2());
    // Asks for the type with id 0; the rows stay empty until its exhibits have been added.
    SendDemChipShopOpen(0);
}

// List and basket are emptied even when the window is not open, and before Destroy when it is.
void CloseChipShop() {
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    w.BeginList();
    w.ResetBasket();
    if (w.IsCreated()) w.Destroy();
}

bool IsChipShopOpen() { return CDemChipShopWnd::Instance().IsCreated(); }

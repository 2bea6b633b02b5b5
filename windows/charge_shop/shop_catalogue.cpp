// The shared catalogue and cart of the point shop and the cash shop.
#include "windows/charge_shop/shop_catalogue.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/os/message_box.h"
#include "services/log/log_lines.h"

namespace {

// Holds the model behind a shop window: server entries fill the catalogue, chosen goods fill ten
// cart lines, and price and load are summed from those lines. A line copies the item id and price
// from its catalogue entry, so the cart still adds up after another category is loaded. Adding,
// removing and resetting end in AfterCartChange, which refreshes the icons, then the price totals,
// then the load figures. A line is free when its item id is 0. Without an installed view the model
// works the same and draws nothing.
constexpr uint32_t kCatalogueStackable = 0x4;
constexpr uint32_t kCatalogueRental = 0x100;
constexpr uint32_t kCatalogueWhite = 0xFFFFFFFF;
constexpr uint32_t kCatalogueRed = 0xFFFF0000;
constexpr size_t kCatalogueLineChars = 255;

void CatalogueLog(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

// Drops the last digit of both figures and pads them to three places, so 130 of 1000 reads " 13 /
// 100".
std::u16string CatalogueFigure(int32_t value, int32_t limit) {
    char text[32];
    std::snprintf(text, sizeof text, "%3d / %3d", value / 10, limit / 10);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

// Id 0 marks a free cart line, so it is not looked up. The id comparison turns a record that
// belongs to a different id into null, and callers test for null alone.
const ItemMasterRecord* ShopItemRecord(int32_t itemId) {
    if (itemId == 0) return nullptr;
    const ItemMasterRecord* r = CItemContainer::Instance().Find(itemId);
    return r != nullptr && r->id == itemId ? r : nullptr;
}

std::u16string ShopMoneyText(int64_t value, std::u16string_view suffix) {
    // Unsigned, so that the lowest value has an absolute value too.
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::u16string out;
    // Takes three digits at a time from the low end and inserts them in front: 1000005 gives
    // "005", "000", then "1". The topmost group is not padded, and 0 still passes through once and
    // gives "0".
    for (;;) {
        const uint64_t quotient = rest / 1000;
        const auto group = static_cast<unsigned>(rest - quotient * 1000);
        char digits[8];
        std::snprintf(digits, sizeof digits, quotient != 0 ? "%03u" : "%u", group);
        out.insert(0, std::u16string(digits, digits + std::char_traits<char>::length(digits)));
        if (quotient == 0) break;
        out.insert(0, u",");
        rest = quotient;
    }
    if (value < 0) out.insert(0, u"-");
    out += suffix;
    return out;
}

// "<name> <count><piece>\n", one line of a purchase's confirmation (at most 255 characters).
std::u16string ShopCartLineText(const std::u16string& lead, const std::u16string& name, int32_t count,
                                const std::u16string& piece) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    std::u16string line = lead + name + u" " + std::u16string(digits, digits + std::char_traits<char>::length(digits)) + piece;
    if (line.size() > kCatalogueLineChars) line.resize(kCatalogueLineChars);
    return line + u"\n";
}

std::u16string ShopLineBreaks(std::u16string text) {
    // The break is one character where the mark was two, so the search resumes right after it and
    // also finds a mark that follows directly.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return text;
}

void ShopCatalogueCart::SetCategoryNames(const std::vector<std::u16string>& names, const std::vector<int32_t>& ids) {
    // Cleared before the check, so an empty list also drops the old categories. currentCategory_
    // keeps its value and may name a category that is gone until SetCurrentCategory is called.
    categories_.clear();
    const size_t count = std::min(names.size(), ids.size());
    if (count == 0) {
        const std::string text = std::string(ManagerName()) + "::SetCategoryNames() : namelist error";
        platform::MessageBox(std::u16string(text.begin(), text.end()), u"error", 0);
        return;
    }
    categories_.reserve(count);
    for (size_t i = 0; i < count; ++i) categories_.push_back({names[i], ids[i]});
}

// Leaves the cart alone, since its lines carry their own ids and prices.
void ShopCatalogueCart::ClearCatalog() {
    catalog_.clear();
    SetListPosition(0);
    if (view_ != nullptr) {
        view_->ResetListScroll();
        view_->RefreshList();
    }
}

void ShopCatalogueCart::SetCurrentCategory(int32_t id) {
    const auto it = std::find_if(categories_.begin(), categories_.end(), [id](const ShopCategory& c) { return c.id == id; });
    // An unknown id keeps the current category, yet the view is given an empty name.
    if (it != categories_.end()) currentCategory_ = id;
    if (view_ != nullptr) view_->ShowCategoryName(it != categories_.end() ? it->name : std::u16string());
}

void ShopCatalogueCart::AddCatalogEntry(int32_t price, int32_t itemId, std::u16string description) {
    ShopCatalogEntry entry;
    entry.price = price;
    entry.itemId = itemId;
    // An item without a record stays in the list unnamed, which keeps the entries after it at
    // their index; AddToCart refuses it.
    if (const ItemMasterRecord* r = ShopItemRecord(itemId)) entry.name = r->name;
    entry.description = ShopLineBreaks(std::move(description));
    catalog_.push_back(std::move(entry));
}

void ShopCatalogueCart::EndCatalog() {
    SetListPosition(0);
    if (view_ != nullptr) {
        view_->ResetListScroll();
        view_->RefreshList();
    }
}

void ShopCatalogueCart::SetListPosition(int32_t position) {
    // The last position still fills the four rows: ten entries give 10 - 4 = 6. The floor of 0
    // covers shorter lists, because std::clamp needs a low end that is not above the high end.
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(catalog_.size()) - kListRows);
    listPosition_ = std::clamp(position, 0, last);
}

// Returns the lowest matching line. Pieces that do not stack take separate lines under the same
// category and index, so several can match.
int32_t ShopCatalogueCart::FindCartLine(int32_t categoryId, int32_t catalogIndex) const {
    for (int32_t i = 0; i < kCartLines; ++i) {
        const ShopCartLine& l = cart_[static_cast<size_t>(i)];
        if (l.InUse() && l.categoryId == categoryId && l.catalogIndex == catalogIndex) return i;
    }
    return -1;
}

int32_t ShopCatalogueCart::FindFreeCartLine() const {
    for (int32_t i = 0; i < kCartLines; ++i) {
        if (!cart_[static_cast<size_t>(i)].InUse()) return i;
    }
    return -1;
}

int32_t ShopCatalogueCart::CountCartLines() const {
    return static_cast<int32_t>(std::count_if(cart_.begin(), cart_.end(), [](const ShopCartLine& l) { return l.InUse(); }));
}

int32_t ShopCatalogueCart::GetCartQuantity(int32_t categoryId, int32_t catalogIndex) const {
    int32_t n = 0;
    for (const ShopCartLine& l : cart_) {
        if (l.InUse() && l.categoryId == categoryId && l.catalogIndex == catalogIndex) n += l.count;
    }
    return n;
}

// Callers have checked catalogIndex and picked a free line. A first count past LineLimit becomes
// 1: with a limit of 99, 100 pieces give 1.
void ShopCatalogueCart::FillLine(int32_t line, int32_t categoryId, int32_t catalogIndex, int32_t count) {
    const ShopCatalogEntry& e = catalog_[static_cast<size_t>(catalogIndex)];
    cart_[static_cast<size_t>(line)] =
        ShopCartLine{categoryId, catalogIndex, e.itemId, count > LineLimit() ? 1 : count, e.price};
}

void ShopCatalogueCart::AddToCart(int32_t categoryId, int32_t catalogIndex, int32_t count) {
    if (catalogIndex < 0 || catalogIndex >= static_cast<int32_t>(catalog_.size()) || count <= 0) return;
    const ItemMasterRecord* r = ShopItemRecord(catalog_[static_cast<size_t>(catalogIndex)].itemId);
    if (r == nullptr) return;
    if ((r->itemFlags & kCatalogueStackable) != 0) {
        // A stacked line counts pieces; past the line limit it starts again at one.
        if (const int32_t line = FindCartLine(categoryId, catalogIndex); line >= 0) {
            ShopCartLine& l = cart_[static_cast<size_t>(line)];
            // Added in 64 bits, so a large count cannot overflow before the comparison.
            const int64_t grown = static_cast<int64_t>(l.count) + count;
            l.count = grown > LineLimit() ? 1 : static_cast<int32_t>(grown);
        } else if (CItemManager::Instance().CountOwnedItems() + CountCartLines() >= kHeldLimit) {
            // Reached when the goods need a new line. That line counts as one held item whatever
            // its piece count, while topping up an existing line skips this limit.
            CatalogueLog("GAME_SMSG_WAREHOUSE_ERR5");
            return;
        } else if (const int32_t free = FindFreeCartLine(); free < 0) {
            CatalogueLog("GAME_SHOP_CANT_TRADE_ONCE");
            return;
        } else {
            FillLine(free, categoryId, catalogIndex, count);
        }
        AfterCartChange();
        return;
    }
    // Goods that do not stack take one line per piece. The held count is read once, and added
    // accounts for the lines filled since.
    const int32_t held = CItemManager::Instance().CountOwnedItems() + CountCartLines();
    int32_t added = 0;
    for (int32_t piece = 0; piece < count; ++piece) {
        if (held + added >= kHeldLimit) {
            // Pieces placed before a refusal stay in the cart. With 95 held and 4 lines there is
            // room for one; the next meets 100 and ends the loop with one message.
            CatalogueLog("GAME_SMSG_WAREHOUSE_ERR5");
            break;
        }
        const int32_t free = FindFreeCartLine();
        if (free < 0) {
            CatalogueLog("GAME_SHOP_CANT_TRADE_ONCE");
            break;
        }
        FillLine(free, categoryId, catalogIndex, 1);
        ++added;
    }
    if (added > 0) AfterCartChange();
}

void ShopCatalogueCart::RemoveFromCart(int32_t categoryId, int32_t catalogIndex, int32_t itemId, int32_t count) {
    const ItemMasterRecord* r = ShopItemRecord(itemId);
    if (r == nullptr) return;
    const int32_t line = FindCartLine(categoryId, catalogIndex);
    if (line < 0) {
        // Taking off what the cart does not hold puts it in instead.
        AddToCart(categoryId, catalogIndex, (r->itemFlags & kCatalogueStackable) != 0 ? LineLimit() : 1);
        return;
    }
    ShopCartLine& l = cart_[static_cast<size_t>(line)];
    if ((r->itemFlags & kCatalogueStackable) != 0) l.count -= count;
    if ((r->itemFlags & kCatalogueStackable) == 0 || l.count <= 0) {
        // Both marks are needed: CompactCart drops lines by the negative index, while InUse looks
        // at the item id.
        l.catalogIndex = -1;
        l.itemId = l.count = l.price = 0;
    }
    CompactCart();
    AfterCartChange();
}

void ShopCatalogueCart::SetCartQuantity(int32_t catalogIndex, int32_t want) {
    if (catalogIndex < 0 || catalogIndex >= static_cast<int32_t>(catalog_.size())) return;
    const int32_t itemId = catalog_[static_cast<size_t>(catalogIndex)].itemId;
    const int32_t have = GetCartQuantity(currentCategory_, catalogIndex);
    if (want > have) {
        AddToCart(currentCategory_, catalogIndex, want - have);
        return;
    }
    if (want >= have) return;
    const ItemMasterRecord* r = ShopItemRecord(itemId);
    if (r != nullptr && (r->itemFlags & kCatalogueStackable) != 0) {
        RemoveFromCart(currentCategory_, catalogIndex, itemId, have - want);
        return;
    }
    // A piece that does not stack has a line to itself, so a call frees one line whatever count it
    // is given. Going from 5 to 2 takes three calls.
    for (int32_t i = 0; i < have - want; ++i) RemoveFromCart(currentCategory_, catalogIndex, itemId, LineLimit());
}

// Moves the kept lines to the front in their order. The free lines behind them get category 0,
// unlike the -1 of a default line; InUse does not look at it.
void ShopCatalogueCart::CompactCart() {
    Cart packed{};
    size_t at = 0;
    for (const ShopCartLine& l : cart_) {
        if (l.catalogIndex >= 0) packed[at++] = l;
    }
    for (; at < packed.size(); ++at) packed[at] = ShopCartLine{0, -1, 0, 0, 0};
    cart_ = packed;
}

void ShopCatalogueCart::ResetCart() {
    cart_.fill(ShopCartLine{});
    AfterCartChange();
}

void ShopCatalogueCart::AfterCartChange() {
    if (view_ != nullptr) view_->RefreshCartIcons();
    UpdatePriceTotals();
    UpdateLoadTotals();
}

void ShopCatalogueCart::UpdatePriceTotals() {
    int64_t sum = 0;
    // Free lines hold count 0 and price 0 and so add nothing.
    for (const ShopCartLine& l : cart_) sum += static_cast<int64_t>(l.count) * l.price;
    total_ = WithFee(sum);
    // Needs the total with its fee, so it must follow the line above.
    remainder_ = PayingBalance() - total_;
    if (view_ != nullptr) view_->ShowTotals();
}

void ShopCatalogueCart::UpdateLoadTotals() {
    load_.cartWeight = load_.cartVolume = 0;
    for (const ShopCartLine& l : cart_) {
        const ItemMasterRecord* r = ShopItemRecord(l.itemId);
        if (r == nullptr) continue;
        load_.cartWeight += r->weight * l.count;
        load_.cartVolume += r->volume * l.count;
    }
    // The texts are built from load_, so the cart's sums have to be finished first.
    if (view_ != nullptr) view_->ShowLoadFigures(LoadFigureTexts());
}

std::array<ShopLoadFigure, 3> ShopCatalogueCart::LoadFigureTexts() const {
    const int32_t weight = load_.currentWeight + load_.cartWeight;
    const int32_t volume = load_.currentVolume + load_.cartVolume;
    const std::pair<int32_t, int32_t> pairs[3] = {
        {weight, load_.maxWeight}, {volume, load_.firstVolumeLimit}, {volume, load_.totalVolumeLimit}};
    std::array<ShopLoadFigure, 3> out;
    for (size_t i = 0; i < 3; ++i) {
        out[i].text = CatalogueFigure(pairs[i].first, pairs[i].second);
        // Compares the figures as shown, in whole units: 609 of 600 reads 60 / 60 and stays white,
        // while 610 turns red.
        out[i].colour = pairs[i].second / 10 < pairs[i].first / 10 ? kCatalogueRed : kCatalogueWhite;
    }
    return out;
}

bool ShopCatalogueCart::HasRentalItemInCart() const {
    return std::any_of(cart_.begin(), cart_.end(), [](const ShopCartLine& l) {
        const ItemMasterRecord* r = ShopItemRecord(l.itemId);
        return r != nullptr && (r->itemFlags & kCatalogueRental) != 0;
    });
}

// Words 5 to 7 are not read. The cart's own sums stay as they are, and nothing is redrawn here;
// UpdateLoadTotals shows the new figures.
void ShopCatalogueCart::SetLoadFromHoldings(const std::array<int32_t, 16>& w) {
    load_.currentWeight = w[0] + w[1] + w[2] + w[3];
    load_.currentVolume = w[4];
    load_.maxWeight = w[8] + w[9] + w[10] + w[11];
    load_.firstVolumeLimit = w[12];
    load_.totalVolumeLimit = w[12] + w[13] + w[14] + w[15];
}

int32_t ShopCatalogueCart::PreviousCategoryId() const {
    if (categories_.empty()) return -1;
    const auto it = std::find_if(categories_.begin(), categories_.end(),
                                 [this](const ShopCategory& c) { return c.id == currentCategory_; });
    // A current id that is missing from the list is treated like the first one, so the step still
    // lands on a listed category.
    if (it == categories_.end() || it == categories_.begin()) return categories_.back().id;
    return std::prev(it)->id;
}

int32_t ShopCatalogueCart::NextCategoryId() const {
    if (categories_.empty()) return -1;
    const auto it = std::find_if(categories_.begin(), categories_.end(),
                                 [this](const ShopCategory& c) { return c.id == currentCategory_; });
    if (it == categories_.end() || std::next(it) == categories_.end()) return categories_.front().id;
    return std::next(it)->id;
}

// Appends without clearing the vectors, and fills them together so that one position describes one
// line.
void ShopCatalogueCart::CollectCart(std::vector<uint32_t>& ids, std::vector<uint32_t>& counts,
                                    std::vector<uint32_t>& prices) const {
    for (const ShopCartLine& l : cart_) {
        if (!l.InUse()) continue;
        ids.push_back(static_cast<uint32_t>(l.itemId));
        counts.push_back(static_cast<uint32_t>(l.count));
        prices.push_back(static_cast<uint32_t>(l.price));
    }
}

// Sets the fields directly instead of calling ResetCart, so the view gets no calls. The installed
// view stays, and the remainder is 0 whatever the balance.
void ShopCatalogueCart::ResetModel() {
    categories_.clear();
    catalog_.clear();
    cart_.fill(ShopCartLine{});
    currentCategory_ = 0;
    total_ = remainder_ = 0;
    load_ = ShopLoadFigures{};
    listPosition_ = 0;
}

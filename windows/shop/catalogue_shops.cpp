/*
 * Keeps the category list and the selected category of a shop. The selection is an index into that
 * list and replacing the list leaves it unchanged, so a category has to be selected again after
 * new names arrive.
 */
#include "windows/shop/catalogue_shops.h"

#include "core/fs/client_log.h"

namespace {

// The first `limit` pairs; false (nothing kept) when names and ids differ
// in number.
bool PairNames(std::vector<CatalogueCategory>& out, std::vector<std::u16string> names,
               const std::vector<uint32_t>& ids, size_t limit) {
    if (names.size() != ids.size()) return false;
    out.clear();
    // Pairs beyond the limit are dropped without an error, and the result is still true.
    for (size_t i = 0; i < names.size() && i < limit; ++i) out.push_back({std::move(names[i]), ids[i]});
    return true;
}

}  // namespace

void CatalogueShop::SelectCategory(uint32_t id) {
    entries_.clear();
    selected_ = -1;
    for (size_t i = 0; i < categories_.size(); ++i) {
        // The search runs on after a match, so with duplicate ids the last one is selected.
        if (categories_[i].id == id) selected_ = static_cast<int32_t>(i);
    }
}

CPointShopWindow& CPointShopWindow::Instance() {
    static CPointShopWindow window;
    return window;
}

bool CPointShopWindow::SetCategoryNames(std::vector<std::u16string> names, const std::vector<uint32_t>& ids) {
    if (PairNames(categories_, std::move(names), ids, 64)) return true;
    WriteClientLogF(1, 0, "CPointShopManager::SetCategoryNames() : namelist error");
    return false;
}

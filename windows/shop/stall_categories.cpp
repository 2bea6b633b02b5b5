/*
 * Keeps one list of numbered menu texts, created on first use, which must be filled before names
 * are read.
 */
#include "windows/shop/stall_categories.h"

#include "ui/framework/menu_texts.h"

namespace {

TextList& Names() {
    static TextList names("GAME_GOLEM_CATEGORY_%d", kStallCategoryCount);
    return names;
}

}  // namespace

void BuildStallCategoryNames() { Names().Fill(); }

const char16_t* GetStallCategoryName(int32_t category) { return Names().At(category); }

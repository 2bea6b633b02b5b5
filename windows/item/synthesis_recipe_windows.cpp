#include "windows/item/synthesis_recipe_windows.h"

CSyntheDlg& CSyntheDlg::Instance() {
    static CSyntheDlg window;
    return window;
}

bool CSyntheDlg::Open(uint16_t synthesisId, const std::array<uint8_t, 3>& values, std::vector<int32_t> recipes) {
    *this = CSyntheDlg();
    synthesisId_ = synthesisId;
    values_ = values;
    recipes_ = std::move(recipes);
    open_ = !recipes_.empty();
    return open_;
}

RecipeList& GetRecipeList() {
    static RecipeList list;
    return list;
}

CRecipeListDlg& CRecipeListDlg::Instance() {
    static CRecipeListDlg window;
    return window;
}

CRecipeWnd& CRecipeWnd::Instance() {
    static CRecipeWnd window;
    return window;
}


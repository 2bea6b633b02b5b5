/*
 * Holds the single recipe list dialog, built on first use.
 */
#include "windows/item/synthesis_recipe_windows.h"

CRecipeListDlg& CRecipeListDlg::Instance() {
    static CRecipeListDlg window;
    return window;
}

#pragma once
// The recipe catalogue: in browse mode the products that the recipes of one
// catalogue group make at one recipe level, 50 to a page; in search mode
// the products found by an item name, as product or as material. Each row
// carries a star for how many of the product's recipes the player has
// learned; choosing a row opens the recipe window. A name that matches no
// item whole opens the search list of every name containing it. The server
// opens the catalogue (5102). Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kRecipeListPageRows = 50;

struct RecipeListRow {
    int32_t recipeId = 0;
    int32_t productItemId = 0;
    int32_t secondValue = 0;
    int32_t learnedState = 0;  // 0 none learned, 1 all, 2 some
    int32_t learnedCount = 0;
    int32_t recipeCount = 0;
    int32_t event = 0;
};

namespace recipe_list {
// Per skill the highest recipe level of the valid recipes whose product exists.
std::map<int32_t, int32_t> SkillLevels();
// The products of a group's recipes at level index (level + 1 unless the
// group's pair takes every level), in order of first appearance walking the
// recipes from the highest id; levelCount gets the group's level count.
std::vector<RecipeListRow> BrowseRows(int32_t groupId, int32_t levelIndex, int32_t* levelCount,
                                      bool* showLevel);
// The product's row over all its recipes; false when no recipe makes it.
bool ProductRow(int32_t itemId, RecipeListRow* row);
// Every product (ascending id, once) of the recipes that use the material.
std::vector<RecipeListRow> MaterialRows(int32_t materialId);
// (rows + 49) / 50, at least 1.
int32_t PageCount(int32_t rows);
}  // namespace recipe_list

class CRecipeListBox : public CIconListBox {
public:
    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    void ResetContent() override;
    std::vector<RecipeListRow> rows;
};

class CRecipeListEditLine : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CRecipeListDlg : public CCtrlDialog {
public:
    static CRecipeListDlg& Instance();
    bool IsOpen() const { return IsCreated(); }

    int32_t Mode() const { return mode_; }
    void SetMode(int32_t mode);
    void SelectGroup(int32_t groupId);
    void FillBrowse(int32_t levelIndex, int32_t page);
    // Enter in the search edit.
    void StartSearch(const std::u16string& text);
    bool SearchProduct(int32_t itemId);
    bool SearchMaterial(int32_t itemId, int32_t page);
    void SetSearchType(int32_t type);
    void ChooseRow(int32_t row);
    void Refresh();
    // No rows and no star counts (a search that found nothing).
    void ClearRows();

    const CRecipeListBox& List() const { return list_; }
    const vanta::CCtrlBase& SearchEdit() const { return search_; }
    int32_t LearnedSum() const { return learnedSum_; }
    int32_t RecipeSum() const { return recipeSum_; }
    const CNumberCtrl& Pages() const { return pages_; }
    const CNumberCtrl& Levels() const { return levels_; }
    bool LevelShown() const { return levels_.text.IsVisible(); }
    std::u16string GroupName() const { return groupName_.GetText() != nullptr ? groupName_.GetText() : u""; }
    // The group name as its box shows it.
    const std::u16string& GroupNameShown() const { return groupName_.DisplayText(); }
    bool EmptyShown() const { return empty_.IsVisible(); }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;

private:
    void ShowRows(const std::vector<RecipeListRow>& rows, int32_t page);
    void OpenMenu(bool groups);
    void MenuAnswer(int32_t value);

    CRecipeListBox list_;
    vanta::CScrollBar scroll_;
    CNumberCtrl pages_, levels_;
    std::array<vanta::CButton, 2> modeButtons_;
    std::array<vanta::CStatic, 2> modeLabels_;
    vanta::CStatic groupName_, groupLabel_, levelLabel_, searchTypeBox_, caption_, searchLabel_, empty_;
    vanta::CButton groupDrop_, searchDrop_;
    CRecipeListEditLine search_;
    std::vector<std::u16string> menuTexts_;
    std::vector<PopupMenuItem> menuItems_;
    int32_t mode_ = 0;
    int32_t groupId_ = 0;
    int32_t searchType_ = 0;
    int32_t lastSearchItem_ = 0;
    int32_t searched_ = 0;
    int32_t menuOpen_ = 0;
    bool menuOfGroups_ = false;
    int32_t learnedSum_ = 0, recipeSum_ = 0;
    int32_t lastScroll_ = 0, lastTop_ = 0;
};

// The search list: every searchable item of the recipes whose name contains
// the text; OK (or a chosen row) searches the list dialog for it.
class CRecipeSearchListWnd : public CCtrlDialog {
public:
    static CRecipeSearchListWnd& Instance();
    bool IsOpen() const { return IsCreated(); }
    // False (and the box shown) when nothing is found.
    bool Fill(const std::u16string& text, int32_t searchType);
    const std::vector<int32_t>& Found() const { return found_; }
    const vanta::CListBox& Rows() const { return list_; }
    const vanta::CScrollBar& ScrollBar() const { return scroll_; }
    void Choose(int32_t row);

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    // The scroll bar and the list's top row follow each other.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;

private:
    vanta::CListBox list_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar scroll_;
    std::vector<int32_t> found_;
};

void OpenRecipeListDlg();
void CloseRecipeListWindows();
bool IsRecipeListDlgOpen();
void OpenRecipeSearchListWnd(const std::u16string& text, int32_t searchType);

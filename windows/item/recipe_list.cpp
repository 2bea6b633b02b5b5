/*
 * Lists the products that recipes make, one row for each product, and opens the recipe window for
 * the row chosen. The recipe_list functions build the rows from the item, group and recipe tables,
 * and CRecipeListDlg cuts them into pages with ShowRows. Mode 0 browses by group and level; mode 1
 * searches by product or material, and both search methods refuse to work in another mode. A name
 * that gives no direct hit goes to CRecipeSearchListWnd, whose choice returns through
 * SearchProduct. The dialog remembers group, search type and last item found, from which Refresh
 * and SetMode rebuild the view.
 */
#include "windows/item/recipe_list.h"

#include <algorithm>
#include <set>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/recipe_window.h"

using vanta::Rect;

namespace {

constexpr int32_t kListDlgId = 1900, kListScrollId = 1901, kListPagesId = 1902, kListGroupDropId = 1906;
// kListModeFirst covers two ids, 1913 and 1914, one for each mode button; OnCommand subtracts it
// to get the mode.
constexpr int32_t kListRowsId = 1905, kListLevelsId = 1907, kListModeFirst = 1913, kListSearchDropId = 1915;
constexpr int32_t kSearchListWndId = 1370;
// Comes back as lParam in the popup menu's command, which is how OnMessage tells that answer from
// other commands.
constexpr int32_t kListMenuId = 10;
constexpr int32_t kListStarWidth = 18;
constexpr uint32_t kListBrown = 0xFF86411F, kListRed = 0xFFFF0033, kListGreen = 0xFF00AA00;
constexpr uint32_t kListStarGrey = 0xFF5F5F5F, kListEmptyOrange = 0xFFFF9933;
constexpr uint32_t kListStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kListKeyEnter = 0x0D;
constexpr int32_t kListCutStaticMode = 3;  // one line, cut with the leader
constexpr int32_t kListMenuColour = 82;
constexpr const char16_t* kListLayout = u"UI_RECIPE_LIST";

int32_t ListSkill(const RecipeRow& r) { return r.category; }
int32_t ListSkillLevel(const RecipeRow& r) { return r.subCategory; }

std::u16string ListText(const char* key) { return LookupTextF("%s", key); }

Rect ListBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(kListLayout, part, fallback); }

// A product counts as an event product when its item lacks the needs-learning flag. Its recipes
// then pass as learned without a look at the known set, and ShowRows gives its row the red colour.
bool ListEventProduct(const ItemMasterRecord* m) { return m != nullptr && (m->itemFlags & kItemFlagRecipeNeedsLearning) == 0; }

int32_t ListLearned(const RecipeRow& r, bool eventProduct) {
    return eventProduct || GetRecipeKnownSet().IsKnown(r.id) ? 1 : 0;
}

// Adds one recipe to its product's row (a new row keeps the recipe's values).
void ListCount(RecipeListRow& row, const RecipeRow& r, bool fresh, bool eventProduct) {
    // learnedState is 0 while none of the product's recipes is learned, 1 while all are, and 2 for
    // a mixture. Learned, unlearned, learned gives the states 1, 2, 2 with learnedCount 2 and
    // recipeCount 3.
    const int32_t learned = ListLearned(r, eventProduct);
    if (fresh) {
        row.recipeId = r.id;
        row.productItemId = r.productItemId[0];
        row.secondValue = r.productCount[0];
        row.learnedState = learned;
        row.learnedCount = learned;
        row.recipeCount = 1;
        row.event = eventProduct ? 1 : 0;
        return;
    }
    ++row.recipeCount;
    // The row ends up with the smallest recipe id whatever the order of adding, while secondValue
    // stays that of the first recipe added.
    row.recipeId = std::min(row.recipeId, r.id);
    row.learnedCount += learned;
    // Once 2, the state stays 2, because learned is 0 or 1 and so differs from it each time.
    if (learned != row.learnedState) row.learnedState = 2;
}

}  // namespace

namespace recipe_list {

// Gives the highest level found for each skill. Recipes that are not valid or whose product is
// missing from the item table do not count, so a level reached by those alone is not offered.
std::map<int32_t, int32_t> SkillLevels() {
    std::map<int32_t, int32_t> levels;
    for (const auto& [id, r] : CItemRecipeContainer::Instance().Rows()) {
        if (r.valid == 0 || CItemContainer::Instance().Find(r.productItemId[0]) == nullptr) continue;
        // A skill met for the first time starts at 0, which the max below then raises.
        int32_t& level = levels[ListSkill(r)];
        level = std::max(level, ListSkillLevel(r));
    }
    return levels;
}

// Collects the rows of one group at one level. levelIndex counts from 0 while recipe levels count
// from 1, so index 0 selects level 1. For an unknown group the result is empty and both out
// parameters keep their old values.
std::vector<RecipeListRow> BrowseRows(int32_t groupId, int32_t levelIndex, int32_t* levelCount, bool* showLevel) {
    std::vector<RecipeListRow> rows;
    const RecipeGroupRow* group = CRecipeGroupContainer::Instance().Find(groupId);
    if (group == nullptr) return rows;
    const std::map<int32_t, int32_t> levels = SkillLevels();
    int32_t count = 1;
    // The level choice is offered as long as no entry of the group takes any sub-category; a
    // single entry that does hides it.
    bool everyLevelOff = true;
    for (const RecipeGroupEntry& pair : group->entries) {
        auto it = levels.find(pair.category);
        // The level count is that of the group's skill with the most levels, and at least 1:
        // skills reaching 3 and 5 give 5.
        if (it != levels.end()) count = std::max(count, it->second);
        if (pair.anySubCategory != 0) everyLevelOff = false;
    }
    if (levelCount != nullptr) *levelCount = count;
    if (showLevel != nullptr) *showLevel = everyLevelOff;
    const std::map<int32_t, RecipeRow>& table = CItemRecipeContainer::Instance().Rows();
    // Walks the table backwards, so products appear in the order of their highest matching recipe
    // id, and a new row takes its product count from that recipe.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        const RecipeRow& r = it->second;
        for (const RecipeGroupEntry& pair : group->entries) {
            if (pair.category != ListSkill(r)) continue;
            if (pair.anySubCategory == 0 && ListSkillLevel(r) != levelIndex + 1) continue;
            const ItemMasterRecord* product = CItemContainer::Instance().Find(r.productItemId[0]);
            if (r.valid == 0 || product == nullptr) continue;
            // A linear search keeps the rows in the order in which they were found; a map keyed by
            // product would sort them by id.
            auto same = std::find_if(rows.begin(), rows.end(),
                                     [&r](const RecipeListRow& x) { return x.productItemId == r.productItemId[0]; });
            if (same == rows.end()) {
                rows.emplace_back();
                ListCount(rows.back(), r, true, ListEventProduct(product));
            } else {
                ListCount(*same, r, false, ListEventProduct(product));
            }
        }
    }
    return rows;
}

// Sums up all valid recipes of one product, whatever their skill or level. Without the item or
// without a valid recipe it returns false and leaves row as it was.
bool ProductRow(int32_t itemId, RecipeListRow* row) {
    const ItemMasterRecord* product = CItemContainer::Instance().Find(itemId);
    if (product == nullptr) return false;
    bool found = false;
    for (const auto& [id, r] : CItemRecipeContainer::Instance().Rows()) {
        if (r.valid == 0 || r.productItemId[0] != itemId) continue;
        ListCount(*row, r, !found, ListEventProduct(product));
        // The table is walked upwards, so the first recipe found has the lowest key and stays the
        // one the row opens.
        if (!found) row->recipeId = r.id;
        found = true;
    }
    return found;
}

// Gives one row for each product with at least one valid recipe that uses the material. The rows
// come out sorted by product id, since they are gathered in a map.
std::vector<RecipeListRow> MaterialRows(int32_t materialId) {
    std::map<int32_t, RecipeListRow> firsts;
    for (const auto& [id, r] : CItemRecipeContainer::Instance().Rows()) {
        if (r.valid == 0 || std::find(std::begin(r.materialId), std::end(r.materialId), materialId) == std::end(r.materialId)) {
            continue;
        }
        // The first recipe that uses the material decides the row; later ones for the same product
        // are already included in ProductRow's counts.
        if (firsts.count(r.productItemId[0]) != 0) continue;
        RecipeListRow row;
        if (!ProductRow(r.productItemId[0], &row)) continue;
        // ProductRow chose the product's first recipe, which may not use this material. If recipes
        // 5 and 9 make the product and just 9 uses it, the row still counts 2 recipes but opens 9.
        row.recipeId = r.id;
        row.secondValue = r.productCount[0];
        firsts[r.productItemId[0]] = row;
    }
    std::vector<RecipeListRow> rows;
    for (const auto& [id, row] : firsts) rows.push_back(row);
    return rows;
}

// Rounds up: a full page gives 1, one row more gives 2. No rows still give 1, so the page control
// has a page to stand on.
int32_t PageCount(int32_t rows) { return rows <= 0 ? 1 : (rows + kRecipeListPageRows - 1) / kRecipeListPageRows; }

}  // namespace recipe_list

// ---- list box and edit ----

void CRecipeListBox::DrawItem(int32_t index, int32_t x, int32_t y) {
    // rows runs parallel to the list's entries, so the index of an entry finds its star state.
    if (index >= 0 && index < static_cast<int32_t>(rows.size()) && font != nullptr) {
        const int32_t state = rows[static_cast<size_t>(index)].learnedState;
        if (state != 0) {
            const std::u16string star = ListText("GAME_RECIPE_STAR");
            const Rect r{x, y, x + kListStarWidth, y + GetItemHeight()};
            // Green means each counted recipe is learned, grey that some are; state 0 draws no
            // star.
            font->DrawTextRect(&r, 1.0f, state == 1 ? kListGreen : kListStarGrey, star.c_str(), vanta::kTextCentred);
        }
    }
    // The entry is shifted whether or not it has a star, so the item names line up.
    CIconListBox::DrawItem(index, x + kListStarWidth, y);
}

void CRecipeListBox::ResetContent() {
    // Cleared together with the entries, or the stars and ChooseRow would use rows of the previous
    // content.
    rows.clear();
    CIconListBox::ResetContent();
}

// Enter is used up here even when the edit is empty, so it does not reach the base edit; a text
// starts the search.
int32_t CRecipeListEditLine::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == kListKeyEnter) {
        const std::u16string text = GetText() != nullptr ? GetText() : u"";
        if (!text.empty()) CRecipeListDlg::Instance().StartSearch(text);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// ---- the list dialog ----

CRecipeListDlg& CRecipeListDlg::Instance() {
    static CRecipeListDlg window;
    return window;
}

// Creates the controls of both modes at once; those for searching start without the visible style,
// and SetMode switches between the two sets later.
int32_t CRecipeListDlg::OnCreate() {
    vanta::SuspendAutoFocus();
    CdxTexFont* font = vanta::GetTexFont(1);
    list_.Create(vanta::kStyleVisible, ListBox(u"LIST", Rect{10, 110, 290, 400}), this, kListRowsId);
    list_.SetFrameImage(1082);
    list_.textRight = 220;
    list_.oneClick = 1;
    scroll_.Create(vanta::kStyleVisible, ListBox(u"SCBAR", Rect{292, 110, 308, 400}), this, kListScrollId);
    // One scroll page is the number of whole rows that fit the box: 290 pixels at a row height of
    // 20 would give 14. The max keeps it at 1 or more.
    scroll_.page = std::max(1, list_.rect.Height() / list_.GetItemHeight());  // hidden while the rows fit
    const Rect pages = ListBox(u"PAGE_NUM", Rect{100, 404, 220, 422});
    pages_.Create(pages.left, pages.top, pages.right, pages.bottom, this, kListPagesId);
    pages_.SetShowTotal(1);
    const Rect levels = ListBox(u"LV_NUM", Rect{100, 62, 180, 80});
    levels_.Create(levels.left, levels.top, levels.right, levels.bottom, this, kListLevelsId);
    const Rect check = ListBox(u"BTN_CHK", Rect{12, 26, 28, 42});
    const Rect label = ListBox(u"STC_MODE", Rect{30, 26, 120, 42});
    int32_t addX = 0;
    GetWindowParamInt(&addX, WindowParamDoc::FindWindowId(kListLayout), u"BTN_CHK/CODE[@KEY='addX']");
    for (int32_t i = 0; i < 2; ++i) {
        vanta::CButton& b = modeButtons_[static_cast<size_t>(i)];
        // The second button and its label are moved right by addX: with check.left 12 and addX 100
        // it starts at 112.
        b.Create(vanta::kStyleVisible, Rect{check.left + addX * i, check.top, check.right + addX * i, check.bottom}, this,
                 kListModeFirst + i);
        b.SetImages(975, 976, 975);
        vanta::CStatic& l = modeLabels_[static_cast<size_t>(i)];
        l.Create(vanta::kStyleVisible, LookupTextF("GAME_RECIPE_LIST_MODE%d", i).c_str(),
                 Rect{label.left + addX * i, label.top, label.right + addX * i, label.bottom}, this, 16);
    }
    groupName_.Create(vanta::kStyleVisible, u"", ListBox(u"SKILL_LIST", Rect{100, 44, 260, 60}), this, 16);
    groupDrop_.Create(vanta::kStyleVisible, ListBox(u"DROP_BTN", Rect{262, 44, 280, 62}), this, kListGroupDropId);
    groupDrop_.SetImages(2003, 2006, 2004);
    groupDrop_.SetFocusAndDisabledImages(2005, 2006);
    groupLabel_.Create(vanta::kStyleVisible, ListText("GAME_RECIPE_SKILLNAME").c_str(), ListBox(u"STC_SKILLNAME", Rect{12, 44, 96, 60}), this, 16);
    levelLabel_.Create(vanta::kStyleVisible, ListText("GAME_RECIPE_SKILLLV").c_str(), ListBox(u"STC_SKILLLV", Rect{12, 62, 96, 78}), this, 16);
    // Names are typed in any script: an edit in the closed input mode would
    // take no characters at all.
    search_.Create(0, vanta::kInputAny, ListBox(u"SEARCH_EDIT", Rect{100, 44, 260, 60}), this, 16);
    search_.SetLimitText(90);
    search_.textColour = 0xFF000000;
    searchTypeBox_.Create(0, ListText("GAME_RECIPE_SEARCH_TYPE0").c_str(), ListBox(u"SEARCH_MODE", Rect{100, 62, 260, 78}), this, 16);
    searchDrop_.Create(0, ListBox(u"SEARCH_DROP_BTN", Rect{262, 62, 280, 80}), this, kListSearchDropId);
    searchDrop_.SetImages(2003, 2006, 2004);
    searchDrop_.SetFocusAndDisabledImages(2005, 2006);
    caption_.Create(vanta::kStyleVisible, u"", ListBox(u"STC_SHOWMODE", Rect{10, 86, 300, 102}), this, 16);
    caption_.textColour = kListRed;
    searchLabel_.Create(0, ListText("GAME_RECIPE_SEARCH").c_str(), ListBox(u"STC_SEARCH", Rect{12, 44, 96, 60}), this, 16);
    empty_.Create(0, ListText("GAME_RECIPE_SEARCH_NOTITEM_ERR").c_str(), ListBox(u"STC_EMPTY", Rect{10, 200, 300, 220}), this, 16);
    empty_.textColour = kListEmptyOrange;
    // A group name or search type too long for its box ends in the leader (set
    // before the fonts, which lay the texts out). The cut needs a box a line
    // and twice the top margin high: two pixels keep a 16-pixel box in reach.
    vanta::SetStaticEllipsis(ListText("FONT_3POINT_LEADER"));
    for (vanta::CStatic* s : {&groupName_, &searchTypeBox_}) {
        s->mode = kListCutStaticMode;
        s->SetMargins(4, 2);
    }
    for (vanta::CStatic* s : {&modeLabels_[0], &modeLabels_[1], &groupName_, &groupLabel_, &levelLabel_, &searchTypeBox_, &searchLabel_}) {
        s->textColour = kListBrown;
        s->textFormat = 0;
        if (font != nullptr) s->SetFont(font);
    }
    if (font != nullptr) {
        for (vanta::CStatic* s : {&caption_, &pages_.text, &levels_.text}) s->SetFont(font);
        list_.SetFont(font);
        search_.SetFont(font);
    }
    if (CdxTexFont* notice = vanta::GetTexFont(2)) empty_.SetFont(notice);
    pages_.text.textColour = kListBrown;
    levels_.text.textColour = kListBrown;
    // The object is a static that outlives its window, so the state is set again on each creation;
    // otherwise a reopened dialog would begin with the previous group and search.
    groupId_ = 0;
    searched_ = 0;
    searchType_ = 0;
    lastSearchItem_ = 0;
    // Matches neither mode, so both searches refuse to run until SetMode below has chosen one.
    mode_ = -1;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t result = CCtrlDialog::OnCreate();
    // Comes last because SetMode shows, hides and fills the child controls, which must exist by
    // then.
    SetMode(0);
    return result;
}

// Empties the entries, their rows and the star sums together, so DrawAlt does not go on showing
// the totals of rows that are gone.
void CRecipeListDlg::ClearRows() {
    list_.ResetContent();
    learnedSum_ = recipeSum_ = 0;
}

// Shows one zero-based page of the rows. The argument must not be the list's own rows, since those
// are emptied before the copying starts.
void CRecipeListDlg::ShowRows(const std::vector<RecipeListRow>& rows, int32_t page) {
    ClearRows();
    const auto total = static_cast<int32_t>(rows.size());
    for (int32_t i = page * kRecipeListPageRows; i < std::min(total, (page + 1) * kRecipeListPageRows); ++i) {
        const RecipeListRow& row = rows[static_cast<size_t>(i)];
        // An entry the list does not accept gets no row either; pushing it anyway would shift the
        // later rows against their entries.
        if (!list_.AddEntry(IconListEntry::kItem, row.productItemId, row.event ? kListRed : kListBrown, 0,
                            row.secondValue, 0)) {
            continue;
        }
        list_.rows.push_back(row);
        // Summed over the rows shown, so the star line at the bottom speaks of the current page
        // and not of the whole result.
        learnedSum_ += row.learnedCount;
        recipeSum_ += row.recipeCount;
    }
    scroll_.SetRange(0, list_.GetCount());
    scroll_.SetPos(0);
    list_.SetTopIndex(0);
    // Both remembered positions are reset along with the controls, so the next Update sees no
    // movement to carry over.
    lastScroll_ = lastTop_ = 0;
    empty_.ShowWindow(0);
}

void CRecipeListDlg::SetMode(int32_t mode) {
    // Set before anything is filled, because SearchProduct and SearchMaterial test it and would
    // refuse under the old mode.
    mode_ = mode;
    const bool browse = mode == 0;
    for (int32_t i = 0; i < 2; ++i) modeButtons_[static_cast<size_t>(i)].SetImageState(i == mode ? 1 : 0);
    pages_.Show(true);
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&groupName_, &groupDrop_, &groupLabel_, &levelLabel_}) {
        c->ShowWindow(browse ? 1 : 0);
    }
    levels_.Show(browse);
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&search_, &searchLabel_, &searchTypeBox_, &searchDrop_}) {
        c->ShowWindow(browse ? 0 : 1);
    }
    caption_.SetText(LookupTextF("GAME_RECIPE_SHOWMODE%d", mode).c_str());
    if (browse) {
        // Returning to browsing keeps the level that was selected but starts at the first page.
        FillBrowse(levels_.page, 0);
    } else if (!(searchType_ == 1 ? SearchMaterial(lastSearchItem_, 0) : SearchProduct(lastSearchItem_))) {
        ClearRows();
    }
}

void CRecipeListDlg::SelectGroup(int32_t groupId) {
    groupId_ = groupId;
    FillBrowse(0, 0);
}

// Rebuilds the browse view. A negative level or page means keep the current one: Refresh passes -1
// and 0, the page buttons -1 and their page. With an unknown group the view stays as it is.
void CRecipeListDlg::FillBrowse(int32_t levelIndex, int32_t page) {
    if (!IsCreated()) return;
    const RecipeGroupRow* group = CRecipeGroupContainer::Instance().Find(groupId_);
    if (group == nullptr) return;
    const int32_t level = levelIndex < 0 ? levels_.page : levelIndex;
    int32_t levelCount = 1;
    bool showLevel = false;
    const std::vector<RecipeListRow> rows = recipe_list::BrowseRows(groupId_, level, &levelCount, &showLevel);
    levels_.Show(showLevel);
    levelLabel_.ShowWindow(showLevel ? 1 : 0);
    groupName_.SetText(group->name.c_str());
    // The count is set before the position, so the position is applied to the new number of pages.
    pages_.SetCount(recipe_list::PageCount(static_cast<int32_t>(rows.size())));
    const int32_t p = page < 0 ? pages_.page : page;
    pages_.SetPos(p);
    levels_.SetCount(levelCount);
    levels_.SetPos(level);
    // Takes the page from the control and not from p, so list and control agree even if SetPos
    // settled on another page.
    ShowRows(rows, pages_.page);
}

// Shows the single row of a product. For search type 1 it hands the id on as a material, so the
// search list window can call this one method for both types.
bool CRecipeListDlg::SearchProduct(int32_t itemId) {
    if (mode_ != 1) return false;
    if (searchType_ == 1) return SearchMaterial(itemId, 0);
    RecipeListRow row;
    if (!recipe_list::ProductRow(itemId, &row)) return false;
    // Not tested for null: ProductRow has just found the same id in the item table.
    const ItemMasterRecord* item = CItemContainer::Instance().Find(itemId);
    search_.SetText(item->name.c_str());
    pages_.SetCount(1);
    pages_.SetPos(0);
    ShowRows({row}, 0);
    // Stored after success, so a failed search leaves the last good one for Refresh and SetMode to
    // repeat.
    lastSearchItem_ = itemId;
    return true;
}

// An id below 1 repeats the last search and a negative page keeps the current one; paging calls it
// with -1 and the new page. Nothing on screen changes when it returns false.
bool CRecipeListDlg::SearchMaterial(int32_t itemId, int32_t page) {
    if (mode_ != 1) return false;
    const int32_t id = itemId < 1 ? lastSearchItem_ : itemId;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(id);
    if (item == nullptr) return false;
    const std::vector<RecipeListRow> rows = recipe_list::MaterialRows(id);
    if (rows.empty()) return false;
    search_.SetText(item->name.c_str());
    pages_.SetCount(recipe_list::PageCount(static_cast<int32_t>(rows.size())));
    pages_.SetPos(page < 0 ? pages_.page : page);
    ShowRows(rows, pages_.page);
    lastSearchItem_ = id;
    return true;
}

void CRecipeListDlg::StartSearch(const std::u16string& text) {
    if (!IsCreated() || text.empty()) return;
    // Set before the outcome is known: from now on Refresh may show the notice that nothing was
    // found.
    searched_ = 1;
    const ItemMasterRecord* item = CItemContainer::Instance().FindByName(text);
    if (item != nullptr && item->nameSearchable != 0) {
        // A name that hits a searchable item goes straight to its rows. If that item has no recipe
        // for the current type, the text falls through to the list of matching names.
        if (searchType_ == 1 ? SearchMaterial(item->id, 0) : SearchProduct(item->id)) return;
    }
    OpenRecipeSearchListWnd(text, searchType_);
}

// Changes the type for the next search without running one, so the rows on show stay until then.
void CRecipeListDlg::SetSearchType(int32_t type) {
    searchType_ = type;
    searchTypeBox_.SetText(LookupTextF("GAME_RECIPE_SEARCH_TYPE%d", type).c_str());
    search_.SetFocus();
}

// Row -1, for no selection, is turned away here. Browsing passes the group and the level counted
// from 1, so level index 0 goes out as 1; a search row has neither and passes -1 for both.
void CRecipeListDlg::ChooseRow(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(list_.rows.size())) return;
    const RecipeListRow& r = list_.rows[static_cast<size_t>(row)];
    if (mode_ == 0) {
        ShowRecipeWndForItem(r.productItemId, r.recipeId, 1, groupId_, levels_.page + 1);
    } else {
        ShowRecipeWndForItem(r.productItemId, r.recipeId, 1, -1, -1);
    }
}

// Rebuilds the current view in place. Browsing keeps its level but returns to the first page, a
// material search keeps its page, and a product search has just one.
void CRecipeListDlg::Refresh() {
    if (!IsCreated()) return;
    if (mode_ == 0) {
        FillBrowse(-1, 0);
        return;
    }
    if (!(searchType_ == 1 ? SearchMaterial(lastSearchItem_, -1) : SearchProduct(lastSearchItem_))) {
        ClearRows();
        pages_.SetCount(1);
        pages_.SetPos(0);
        // The notice appears just after a search has been started, so a search view that was
        // merely opened stays blank.
        empty_.ShowWindow(searched_ != 0 ? 1 : 0);
    }
}

void CRecipeListDlg::OpenMenu(bool groups) {
    // The drop button works as a switch: pressed while its menu is open, it closes the menu.
    if (menuOpen_ != 0) {
        ClosePopupMenus();
        menuOpen_ = 0;
        return;
    }
    menuTexts_.clear();
    menuItems_.clear();
    std::vector<int32_t> values;
    if (groups) {
        for (const auto& [id, g] : CRecipeGroupContainer::Instance().Rows()) {
            menuTexts_.push_back(g.name);
            // Values are one above the id or type, so group 0 is sent as 1; MenuAnswer takes the
            // one off again.
            values.push_back(id + 1);
        }
    } else {
        for (int32_t t = 0; t < 2; ++t) {
            menuTexts_.push_back(LookupTextF("GAME_RECIPE_SEARCH_TYPE%d", t));
            values.push_back(t + 1);
        }
    }
    // Done after the texts are complete: the items point into the strings, and a vector that still
    // grows may move them and leave those pointers invalid.
    for (size_t i = 0; i < menuTexts_.size(); ++i) menuItems_.push_back({menuTexts_[i].c_str(), kListMenuColour, values[i]});
    // The call below passes no count, so an empty item marks the end of the menu.
    menuItems_.push_back({});
    const vanta::CStatic& below = groups ? groupName_ : searchTypeBox_;
    const Rect abs = GetAbsRect();
    menuOfGroups_ = groups;
    if (ShowPopupMenu(abs.left + below.rect.left + 8, abs.top + below.rect.bottom + 8, menuItems_.data(), this,
                      kListMenuId, 1)) {
        // Set when the popup really opened; otherwise the next press would try to close a menu
        // that is not there.
        menuOpen_ = 1;
    }
}

// -1 means the menu closed without a choice. While browsing, that still refills the list from the
// first level and page of the same group. menuOfGroups_ keeps a search type from being read as a
// group, or the reverse, if the mode changed in between.
void CRecipeListDlg::MenuAnswer(int32_t value) {
    menuOpen_ = 0;
    if (mode_ == 0) {
        if (value != -1 && menuOfGroups_) groupId_ = value - 1;
        FillBrowse(0, 0);
    } else if (value != -1 && !menuOfGroups_) {
        SetSearchType(value - 1);
    }
}

int32_t CRecipeListDlg::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kListMenuId) {
        // Narrowing to 32 signed bits brings back the -1 that the unsigned wParam carries as a
        // large number.
        MenuAnswer(static_cast<int32_t>(wParam));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CRecipeListDlg::OnCommand(int32_t command) {
    // The page and level controls are asked first and answer true for their own commands; their
    // page value is then used for the refill.
    if (pages_.OnCommand(command)) {
        if (mode_ == 0) {
            FillBrowse(-1, pages_.page);
        } else if (searchType_ == 1) {
            SearchMaterial(-1, pages_.page);
        }
        return 1;
    }
    if (levels_.OnCommand(command)) {
        if (mode_ == 0) {
            FillBrowse(levels_.page, 0);
        } else if (searchType_ == 1) {
            SearchMaterial(-1, -1);
        }
        return 1;
    }
    switch (command) {
        case kListGroupDropId: OpenMenu(true); return 1;
        case kListSearchDropId: OpenMenu(false); return 1;
        case kListRowsId: ChooseRow(list_.GetCurSel()); return 1;
        case kListModeFirst: case kListModeFirst + 1:
            // Pressing the button of the active mode is ignored, which keeps the current page
            // instead of starting the mode afresh.
            if (command - kListModeFirst != mode_) SetMode(command - kListModeFirst);
            return 1;
        default: break;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CRecipeListDlg::Update() {
    if (IsVisible()) {
        // Keeps scroll bar and list in step in both directions; if both moved since the last
        // frame, the bar wins. After each transfer the value is read back from the receiver, so a
        // position it limited does not look like a new movement.
        if (scroll_.position != lastScroll_) {
            lastScroll_ = scroll_.position;
            list_.SetTopIndex(scroll_.position);
            lastTop_ = list_.top;
        } else if (list_.top != lastTop_) {
            lastTop_ = list_.top;
            scroll_.SetPos(list_.top);
            lastScroll_ = scroll_.position;
        }
    }
    return CCtrlDialog::Update();
}

void CRecipeListDlg::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const Rect star = ListBox(u"STARNUM", Rect{10, 428, 300, 446});
    if (CdxTexFont* font = vanta::GetTexFont(2)) {
        // Browsing shows learned recipes against the total, a search shows the learned number
        // alone.
        const std::u16string text =
            mode_ == 0 ? FillTextArguments(ListText("GAME_RECIPE_STARCOUNT"), {TextArgument::Number(learnedSum_), TextArgument::Number(recipeSum_)}, 255)
                       : FillTextArguments(ListText("GAME_RECIPE_STARCOUNT2"), {TextArgument::Number(learnedSum_)}, 255);
        const Rect at{abs.left + star.left, abs.top + star.top, abs.left + star.right, abs.top + star.bottom};
        font->DrawTextRect(&at, 1.0f, kListGreen, text.c_str(), vanta::kTextCentred);
    }
    vanta::ImageRecord line{};
    if (vanta::GetImage(1078, &line) && line.texture != nullptr) {
        // Two rules, each 4 pixels high, frame the lower part: with the default star box 428..446
        // they start at 451 and 401 within the dialog.
        for (const int32_t y : {abs.top + star.bottom + 5, abs.top + star.top - 27}) {
            vanta::DrawImageStretched(line, abs.left + 6, y, abs.right - 6, y + 4, 1.0f, 0xFFFFFFFF);
        }
    }
}

void CRecipeListDlg::OnClose() {
    // The popup reports to this window, so it is closed first. The flag is reset because the
    // object remains, and a stale 1 would make the next press close instead of open.
    if (menuOpen_ != 0) ClosePopupMenus();
    menuOpen_ = 0;
    CCtrlDialog::OnClose();
}

// ---- the search list ----

CRecipeSearchListWnd& CRecipeSearchListWnd::Instance() {
    static CRecipeSearchListWnd window;
    return window;
}

int32_t CRecipeSearchListWnd::OnCreate() {
    const Rect listBox = ItemLayoutBox(u"UI_SERACHLIST_WND", u"LISTBOX", Rect{10, 26, 200, 170});
    // The list carries the OK id, so a command from it arrives in OnCommand just like a press of
    // the button.
    list_.Create(vanta::kStyleVisible, listBox, this, kIdOk);
    if (CdxTexFont* font = vanta::GetTexFont(1)) list_.SetFont(font);
    CreateOkCancelButtons(ok_, cancel_, this, ItemLayoutBox(u"UI_SERACHLIST_WND", u"OKBTN", Rect{30, 180, 86, 196}),
                          ItemLayoutBox(u"UI_SERACHLIST_WND", u"CANCELBTN", Rect{120, 180, 176, 196}));
    scroll_.Create(vanta::kStyleVisible, ItemLayoutBox(u"UI_SERACHLIST_WND", u"SCBAR", Rect{202, 26, 218, 170}), this, 16);
    return CCtrlDialog::OnCreate();
}

// Fills the list with the items whose names match, by material for type 1 and by product
// otherwise. False means no match, and the list is left empty.
bool CRecipeSearchListWnd::Fill(const std::u16string& text, int32_t searchType) {
    CItemRecipeContainer& recipes = CItemRecipeContainer::Instance();
    if (searchType == 1) {
        recipes.SearchByMaterialName(text, CItemContainer::Instance());
    } else {
        recipes.SearchByProductName(text, CItemContainer::Instance());
    }
    found_ = recipes.SearchResult();
    list_.ResetContent();
    if (found_.empty()) return false;
    for (int32_t id : found_) {
        const ItemMasterRecord* m = CItemContainer::Instance().Find(id);
        // An id without an item still adds a blank line, so that line n keeps belonging to
        // found_[n], which Choose relies on.
        list_.AddString(m != nullptr ? m->name.c_str() : u"", kListBrown);
    }
    list_.top = 0;
    scroll_.page = std::max(1, list_.visibleRows);
    scroll_.SetRange(0, static_cast<int32_t>(found_.size()));
    scroll_.SetPos(0);
    return true;
}

int32_t CRecipeSearchListWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kWmVScroll) {
        // The top stops where the last lines fill the box: with 20 lines and 8 visible it goes no
        // further than 12. The inner max keeps the bounds in order when the lines do not fill the
        // box.
        list_.top = std::clamp(scroll_.position, 0, std::max(0, list_.GetCount() - list_.visibleRows));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CRecipeSearchListWnd::Update() {
    // Carries the list's own movement back to the bar, and also pulls the bar back from a position
    // the clamp above did not follow.
    if (IsVisible() && list_.top != scroll_.position) scroll_.SetPos(list_.top);
    return CCtrlDialog::Update();
}

void CRecipeSearchListWnd::Choose(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(found_.size())) return;
    const int32_t id = found_[static_cast<size_t>(row)];
    // The list dialog may have been closed while this window was open, so it is tested before use;
    // this window goes away in either case.
    if (CItemContainer::Instance().Find(id) != nullptr && IsRecipeListDlgOpen()) CRecipeListDlg::Instance().SearchProduct(id);
    Destroy();
}

int32_t CRecipeSearchListWnd::OnCommand(int32_t command) {
    if (command == kIdOk) {
        OnOK();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

void CRecipeSearchListWnd::OnOK() {
    // Without a selection the window stays open and waits for one.
    if (list_.GetCurSel() < 0) return;
    Choose(list_.GetCurSel());
}

void CRecipeSearchListWnd::OnCancel() { Destroy(); }

void OpenRecipeListDlg() {
    CRecipeListDlg& w = CRecipeListDlg::Instance();
    if (w.IsCreated()) {
        // An open dialog is just brought forward, keeping its mode, page and rows.
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kListLayout), u"BASE");
    const int32_t cx = base.cx > 0 ? base.cx : 320, cy = base.cy > 0 ? base.cy : 470;
    if (!w.Create(ListText("GAME_RECIPE_LIST_TITLE").c_str(), kListStyle, Rect{0, 0, cx, cy}, desktop, kListDlgId)) return;
    w.CenterWindow();
}

void CloseRecipeListWindows() {
    if (CRecipeSearchListWnd::Instance().IsCreated()) CRecipeSearchListWnd::Instance().Destroy();
    if (CRecipeListDlg::Instance().IsCreated()) CRecipeListDlg::Instance().Destroy();
}

bool IsRecipeListDlgOpen() { return CRecipeListDlg::Instance().IsCreated(); }

// Creates the search window or re-uses the open one, then fills it. The filling has to come after
// creation, because it writes into the list and the scroll bar.
void OpenRecipeSearchListWnd(const std::u16string& text, int32_t searchType) {
    CRecipeSearchListWnd& w = CRecipeSearchListWnd::Instance();
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    if (!w.IsCreated()) {
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_SERACHLIST_WND"), u"BASE");
        // The extra 16 is added to the layout's height as well as to the default, so the default
        // comes to 190 + 16 = 206.
        const int32_t cx = base.cx > 0 ? base.cx : 230, cy = (base.cy > 0 ? base.cy : 190) + 16;
        if (!w.Create(ListText("GAME_RECIPE_SEARCH_WND").c_str(), kListStyle, Rect{0, 0, cx, cy}, desktop, kSearchListWndId)) {
            return;
        }
        w.CenterWindow();
    } else {
        w.Activate();
    }
    if (!w.Fill(text, searchType)) {
        ShowMsgBox(nullptr, ListText("GAME_RECIPE_SEARCH_ERR").c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        w.Destroy();
        // What the list showed was not found: it goes with the failed search.
        if (IsRecipeListDlgOpen()) {
            CRecipeListDlg::Instance().ClearRows();
            CRecipeListDlg::Instance().Activate();
        }
    }
}

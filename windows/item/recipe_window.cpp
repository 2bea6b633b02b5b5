/*
 * Shows one recipe at a time in a window, with its product, by-products, tool, skills and
 * materials, and pages through the recipes that share that product. Opening fills a shared state
 * with the matching recipe ids, creates or activates the window, then selects the wanted recipe;
 * the page control, the wheel and a newly learned recipe lead back into the same drawing steps.
 * The state has to be filled before a recipe is selected, because the page control counts and
 * indexes that list. A separate bit set of learned recipes decides the learned mark.
 */
#include "windows/item/recipe_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chara/own_player.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/window_wheel.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"

using vanta::Rect;

namespace {

constexpr int32_t kRecipeWndId = 1781;
constexpr int32_t kRecipeScrollId = 1781;
constexpr int32_t kRecipePagesId = 1782;
// The number of by-product slots on screen and also the scroll bar's page size; the two have to
// agree for the last results to be reachable.
constexpr int32_t kRecipeOthersShown = 3;
constexpr uint32_t kRecipeBrown = 0xFF86411F, kRecipeGrey = 0xFF505050;
constexpr uint32_t kRecipeGreen = 0xFF00AA00, kRecipeRed = 0xFFFF0033;
// The tint of the tool icon: grey while the recipe needs no tool, else white.
constexpr uint32_t kRecipeNoToolTint = 0x80808080, kRecipeWhite = 0xFFFFFFFF;
constexpr uint32_t kRecipeStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr const char16_t* kRecipeLayout = u"UI_RECIPE";

// One row describes one label: the layout part that gives its box, the key of its text and its
// colour. OnCreate pairs row i with labels_[i].
struct RecipeLabel {
    const char16_t* part;
    const char* key;
    uint32_t colour;
};
// In the order of the window's labels (4 is the learned mark, 6 the event mark).
constexpr RecipeLabel kRecipeLabels[9] = {
    {u"MAINITEMSTR", "GAME_RECIPE_MAIN", kRecipeBrown},     {u"USEITEMSTR", "GAME_RECIPE_NEED_ITEM", kRecipeBrown},
    {u"USESKILLSTR", "GAME_RECIPE_NEED_SKILL", kRecipeBrown}, {u"MATITEMSTR", "GAME_RECIPE_MAT_ITEM", kRecipeBrown},
    {u"LEARN", "GAME_RECIPE_STARLEARN", kRecipeGreen},      {u"OTHERSTR", "GAME_RECIPE_OTHER", kRecipeBrown},
    {u"EVENT_ITEM", "GAME_RECIPE_EVENT_ITEM", kRecipeRed},  {u"MAIN_PER_TAG", "GAME_RECIPE_PER_TAG", kRecipeBrown},
    {u"OTHER_PER_TAG", "GAME_RECIPE_PER_TAG", kRecipeBrown},
};
// Slot i here shows materialId[i] and materialCount[i] of the recipe.
constexpr const char16_t* kRecipeMaterialParts[4] = {u"MAT1ICON", u"MAT2ICON", u"MAT3ICON", u"MAT4ICON"};

// Recipe columns under this window's names.
int32_t RecipeSkill(const RecipeRow& r) { return r.category; }
// Fill compares this value whole, while ShowRecipe uses only its low byte as the level of the
// skill.
int32_t RecipeSkillLevel(const RecipeRow& r) { return r.subCategory; }
int32_t RecipeNeededSkill(const RecipeRow& r) { return r.value7; }
int32_t RecipeTool(const RecipeRow& r) { return r.value9; }

WindowParamId RecipeLayoutId() { return WindowParamDoc::FindWindowId(kRecipeLayout); }

Rect RecipeBox(const char16_t* part) { return ItemLayoutBox(kRecipeLayout, part, Rect{}); }

// The result stays 0 when the lookup writes nothing; DrawAlt then leaves out a line whose offset
// is 0.
int32_t RecipeParam(const char16_t* path) {
    int32_t value = 0;
    GetWindowParamInt(&value, RecipeLayoutId(), path);
    return value;
}

// A function-local static, so opening and closing share one placement and the position outlives
// the window itself.
WindowPlacement& RecipePlace() {
    static WindowPlacement place("RecipeWin", true);
    return place;
}

// Shows an item on a name icon: dimmed and grey when lacking.
void RecipeShowItem(CNameItemIcon& icon, int32_t itemId, int32_t secondValue, bool lacking) {
    // Tint and colour are set in both cases because the same icon is reused from recipe to recipe;
    // setting them only when lacking would leave a later item grey.
    icon.SetItem(0, CItemContainer::Instance().Find(itemId), secondValue);
    icon.halfTint = lacking ? 1 : 0;
    icon.textColour = lacking ? kRecipeGrey : kRecipeBrown;
    icon.ShowWindow(1);
}

// Without an own player every skill counts as missing.
bool RecipeHasSkill(int32_t skillId, int32_t level) {
    const CMyPlayerChara* own = OwnPlayerChara();
    return own != nullptr && own->GetSkillList().HasSkill(skillId, level, 1);
}

}  // namespace

// ---- the learned set ----

bool RecipeKnownSet::IsKnown(int32_t recipeId) const {
    // Ids start at 1 and bits at 0: id 1 is bit 0 of word 0, id 65 is bit 64, so bit 0 of word 1.
    // An id below 1 or past the end of the set is reported as not learned.
    if (recipeId < 1 || recipeId - 1 >= SizeInBits()) return false;
    const auto bit = static_cast<uint32_t>(recipeId - 1);
    return (words_[bit / 64] >> (bit % 64)) & 1u;
}

// The set does not grow here: an id past its present size is ignored, so Replace has to have
// supplied enough words first.
void RecipeKnownSet::SetKnown(int32_t recipeId, bool value) {
    if (recipeId < 1 || recipeId - 1 >= SizeInBits()) return;
    const auto bit = static_cast<uint32_t>(recipeId - 1);
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (value) {
        words_[bit / 64] |= mask;
    } else {
        words_[bit / 64] &= ~mask;
    }
}

// Copies the words, so the caller keeps its buffer. The count is clamped to 0..kMostWords, and a
// null pointer gives an empty range, which clears the set.
void RecipeKnownSet::Replace(const uint64_t* words, int32_t count) {
    const int32_t n = std::clamp(count, 0, kMostWords);
    words_.assign(words, words + (words != nullptr ? n : 0));
}

RecipeKnownSet& GetRecipeKnownSet() {
    static RecipeKnownSet set;
    return set;
}

// ---- the window's state ----

int32_t RecipeWndState::IndexOf(int32_t recipeId) const {
    // A result of -1 is fine for SelectRecipe, which turns it into the first page.
    for (size_t i = 0; i < recipes.size(); ++i) {
        if (recipes[i] == recipeId) return static_cast<int32_t>(i);
    }
    return -1;
}

// Collects, in the container's order, the recipes whose first product is the given item; a recipe
// that yields it only as a by-product is not listed. A negative level accepts every level of the
// group's skills, and so does a pair with anySubCategory set.
void RecipeWndState::Fill(int32_t productId, int32_t groupId, int32_t level) {
    productItemId = productId;
    recipes.clear();
    const RecipeGroupRow* group = groupId >= 0 ? CRecipeGroupContainer::Instance().Find(groupId) : nullptr;
    for (const auto& [id, row] : CItemRecipeContainer::Instance().Rows()) {
        if (row.productItemId[0] != productId) continue;
        // A negative or unknown group id means no filter, so every recipe of the product is taken.
        bool taken = group == nullptr;
        if (group != nullptr) {
            for (const RecipeGroupEntry& pair : group->entries) {
                if (pair.category == RecipeSkill(row) &&
                    (level < 0 || pair.anySubCategory != 0 || level == RecipeSkillLevel(row))) {
                    // Several pairs may match, but the flag is only set again and the id is still
                    // added once.
                    taken = true;
                }
            }
        }
        if (taken) recipes.push_back(id);
    }
}

RecipeWndState& GetRecipeWndState() {
    static RecipeWndState state;
    return state;
}

// Lists the by-products, product slots 1 to 3 first and then the four extra slots, skipping empty
// ones, and turns weights into percentages. With a main weight of 30 and others of 15 and 5 the
// total is 50, so the others get 30 and 10 percent and the main product 60.
std::vector<RecipeOtherResult> RecipeOtherResults(const RecipeRow& row, float* productShare) {
    std::vector<RecipeOtherResult> others;
    for (int32_t k = 1; k < 4; ++k) {
        if (row.productItemId[k] > 0) {
            others.push_back({row.productItemId[k], row.productCount[k], row.productValueA[k], row.productValueB[k], 1, 0.0f});
        }
    }
    for (int32_t k = 0; k < 4; ++k) {
        if (row.extraItemId[k] > 0) {
            others.push_back({row.extraItemId[k], row.extraCount[k], row.extraValueA[k], row.extraValueB[k], 0, 0.0f});
        }
    }
    // Slot 0 is the main product; its weight counts in the total although it is not in the list.
    int32_t total = row.productValueB[0];
    for (const RecipeOtherResult& o : others) total += o.weight;
    // A total of 0 gives an inverse of 0, so the shares become 0 instead of dividing by zero.
    const float inverse = total != 0 ? 1.0f / static_cast<float>(total) : 0.0f;
    float product = 100.0f;
    for (RecipeOtherResult& o : others) {
        o.share = static_cast<float>(o.weight) * 100.0f * inverse;
        // The main product gets what the others leave of 100, rather than a division of its own.
        product -= o.share;
    }
    // With a total of 0 the loop leaves the product at 100, so the result is forced to 0 here.
    if (productShare != nullptr) *productShare = total != 0 ? product : 0.0f;
    return others;
}

// Cuts the share to one decimal without rounding and adds dots when more digits follow: 25 gives
// "25%", 12.5 gives "12.5%", and 66.67 gives "66.6...%".
std::u16string RecipeRateText(float share) {
    char text[32];
    const auto n = static_cast<int32_t>(share);
    if (share - static_cast<float>(n) == 0.0f) {
        std::snprintf(text, sizeof text, "%d%%", n);
    } else {
        const float tenfold = share * 10.0f;
        // For 12.5 this is 125, whose last digit 5 is the decimal; a remainder left after the cut
        // selects the format with the dots.
        const auto m = static_cast<int32_t>(tenfold);
        std::snprintf(text, sizeof text, tenfold - static_cast<float>(m) == 0.0f ? "%d.%d%%" : "%d.%d...%%", n,
                      std::abs(m % 10));
    }
    // Widening char by char is enough because the text holds only digits, a sign, dots and the
    // percent sign.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// True for a skill that no group lists or whose pair takes every level. ShowRecipe then hides both
// skill icons and shortens the window.
bool RecipeSkillCollapsed(int32_t skillId) {
    const RecipeGroupEntry* pair = CRecipeGroupContainer::Instance().FindCategory(skillId);
    return pair == nullptr || pair->anySubCategory != 0;
}

// ---- the window ----

CRecipeWnd& CRecipeWnd::Instance() {
    static CRecipeWnd window;
    return window;
}

// Builds the controls from the layout but puts no recipe in them; SelectRecipe does that after
// creation. Automatic focus is suspended while the children are created and has to be resumed
// before returning.
int32_t CRecipeWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    CdxTexFont* font = vanta::GetTexFont(1);
    auto nameIcon = [this, font](CNameItemIcon& icon, const Rect& r) {
        icon.Create(0, r, this, 16);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
        icon.mouseFlags = 0x10;  // shown, never dragged
        icon.textColour = kRecipeBrown;
        if (font != nullptr) icon.SetFont(font);
    };
    nameIcon(product_, RecipeBox(u"ORIGINITEMICON"));
    nameIcon(tool_, RecipeBox(u"USEITEMICON"));
    for (int32_t i = 0; i < 4; ++i) nameIcon(materials_[static_cast<size_t>(i)], RecipeBox(kRecipeMaterialParts[i]));
    for (auto* icon : {&product_, &tool_}) icon->nameWidth = 160;
    for (CNameItemIcon& icon : materials_) icon.nameWidth = 120;
    // The layout describes only the first by-product row; the others are moved down by this step.
    // With a top of 200 and a step of 40 the rows start at 200, 240 and 280.
    const int32_t addy = RecipeParam(u"OTHERICON/CODE[@KEY='addy']");
    const Rect other = RecipeBox(u"OTHERICON");
    const Rect otherRate = RecipeBox(u"OTHER_PER");
    for (int32_t i = 0; i < kRecipeOthersShown; ++i) {
        CNameItemIcon& icon = otherIcons_[static_cast<size_t>(i)];
        nameIcon(icon, Rect{other.left, other.top + addy * i, other.right, other.bottom + addy * i});
        icon.nameWidth = 160;
        vanta::CStatic& rate = otherRates_[static_cast<size_t>(i)];
        rate.Create(vanta::kStyleVisible, u"", Rect{otherRate.left, otherRate.top + addy * i, otherRate.right, otherRate.bottom + addy * i},
                    this, 16);
    }
    for (auto* skill : {&skill_, &needSkill_}) {
        skill->Create(0, skill == &skill_ ? RecipeBox(u"SKILLICON") : RecipeBox(u"NEEDSKILLICON"), this, 16);
        skill->SetSkin(1082);
        skill->RegisterToolTip();
        skill->textColour = kRecipeBrown;
        skill->nameWidth = 110;
        if (font != nullptr) skill->SetFont(font);
    }
    for (size_t i = 0; i < labels_.size(); ++i) {
        const RecipeLabel& l = kRecipeLabels[i];
        labels_[i].Create(vanta::kStyleVisible, LookupTextF("%s", l.key).c_str(), RecipeBox(l.part), this, 16);
        labels_[i].textColour = l.colour;
        labels_[i].textFormat = 0;
    }
    mainRate_.Create(vanta::kStyleVisible, u"", RecipeBox(u"MAIN_PER"), this, 16);
    for (vanta::CStatic* s : {&mainRate_, &otherRates_[0], &otherRates_[1], &otherRates_[2]}) s->textColour = kRecipeBrown;
    if (font != nullptr) {
        for (vanta::CStatic& s : labels_) s.SetFont(font);
        for (vanta::CStatic* s : {&mainRate_, &otherRates_[0], &otherRates_[1], &otherRates_[2]}) s->SetFont(font);
    }
    scroll_.Create(vanta::kStyleVisible, RecipeBox(u"SCBAR"), this, kRecipeScrollId);
    scroll_.page = kRecipeOthersShown;
    const Rect pages = RecipeBox(u"CHGBTN");
    pages_.Create(pages.left, pages.top, pages.right, pages.bottom, this, kRecipePagesId);
    pages_.SetShowTotal(1);
    if (font != nullptr) pages_.text.SetFont(font);
    pages_.text.textColour = kRecipeBrown;
    for (int32_t i = 0; i < 4; ++i) {
        // Index 0 reads HLINE1 and index 3 reads HLINE4; the values are offsets from the window's
        // top, used by DrawAlt.
        lines_[static_cast<size_t>(i)] = RecipeParam((u"HLINE" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u"/CODE[@KEY='py']").c_str());
    }
    // The height that ShowRecipe takes off the window when the skill part is collapsed.
    skillHeight_ = RecipeParam(u"BASE/CODE[@KEY='skill_y']");
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The count is set before the position so that the position refers to the new list. An index of
// -1, a recipe not found, becomes page 0, and the page that the control then holds is the one
// shown.
void CRecipeWnd::SelectRecipe(int32_t index) {
    const RecipeWndState& st = GetRecipeWndState();
    pages_.SetCount(static_cast<int32_t>(st.recipes.size()));
    pages_.SetPos(index < 1 ? 0 : index);
    ShowRecipe(pages_.page);
    pages_.Show(st.showPageControl != 0);
}

// Positions come from the layout each time, not from where the controls are now, so repeated calls
// do not add up: a layout top of 300 with a shift of 60 gives 240, and a later shift of 0 gives
// 300 again.
void CRecipeWnd::PlaceMaterials(int32_t shift) {
    const uint32_t flags = 0x4 | 0x10;
    const Rect label = RecipeBox(u"MATITEMSTR");
    labels_[3].SetWindowPos(0, label.left, label.top - shift, label.Width(), label.Height(), flags);
    for (int32_t i = 0; i < 4; ++i) {
        const Rect r = RecipeBox(kRecipeMaterialParts[i]);
        materials_[static_cast<size_t>(i)].SetWindowPos(0, r.left, r.top - shift, r.Width(), r.Height(), flags);
    }
    // The page control stays where its layout puts it: moved up with the
    // materials it left the window (above its top) and took no press.
}

// Fills every control for the recipe at this place in the state's list. An index outside the list
// or an id without a recipe returns early and leaves the window as it was.
void CRecipeWnd::ShowRecipe(int32_t index) {
    const RecipeWndState& st = GetRecipeWndState();
    if (index < 0 || index >= static_cast<int32_t>(st.recipes.size())) return;
    const RecipeRow* row = CItemRecipeContainer::Instance().Find(st.recipes[static_cast<size_t>(index)]);
    if (row == nullptr) return;
    current_ = index;
    collapsed_ = RecipeSkillCollapsed(RecipeSkill(*row));
    if (OwnPlayerChara() == nullptr) return;
    const CItemManager& items = CItemManager::Instance();
    RecipeShowItem(product_, row->productItemId[0], row->productCount[0], false);
    const ItemMasterRecord* master = CItemContainer::Instance().Find(row->productItemId[0]);
    // A product without the flag counts as an event product and gets the event mark; the learned
    // mark is then held back, so the two are never shown together.
    const bool eventProduct = master != nullptr && (master->itemFlags & kItemFlagRecipeNeedsLearning) == 0;
    event_.ShowWindow(eventProduct ? 1 : 0);
    learn_.ShowWindow(!eventProduct && GetRecipeKnownSet().IsKnown(row->id) ? 1 : 0);
    others_ = RecipeOtherResults(*row, &productShare_);
    mainRate_.SetText(RecipeRateText(productShare_).c_str());
    // The by-products are computed before this point, and range, position and lastScroll_ are
    // reset together, because RefreshOthers reads the position and Update compares against
    // lastScroll_.
    scroll_.SetRange(0, static_cast<int32_t>(others_.size()));
    scroll_.SetPos(0);
    lastScroll_ = 0;
    RefreshOthers();
    const int32_t tool = RecipeTool(*row);
    // A recipe without a tool keeps the icon visible but empty and tinted. The other branch has to
    // set white again, since the tint would otherwise stay from the recipe shown before.
    if (tool <= 0) {
        tool_.SetItem(0, nullptr, 0);
        tool_.halfTint = 1;
        tool_.SetColor(kRecipeNoToolTint);
        tool_.ShowWindow(1);
    } else {
        RecipeShowItem(tool_, tool, 0, items.CountItem(tool, 0, 0) < 1);
        tool_.SetColor(kRecipeWhite);
    }
    const int32_t levelByte = RecipeSkillLevel(*row) & 0xFF;
    // The recipe's own skill is checked at the recipe's level, the further needed skill below only
    // at level 1.
    if (!collapsed_ && RecipeSkill(*row) > 0) {
        skill_.SetSkill(RecipeSkill(*row), levelByte);
        const bool has = RecipeHasSkill(RecipeSkill(*row), levelByte);
        skill_.textColour = has ? kRecipeBrown : kRecipeGrey;
        skill_.dimmed = has ? 0 : 1;
        skill_.ShowWindow(1);
    } else {
        skill_.ShowWindow(0);
    }
    const int32_t needed = RecipeNeededSkill(*row);
    if (!collapsed_ && needed > 0) {
        needSkill_.SetSkill(needed, 1);
        const bool has = RecipeHasSkill(needed, 1);
        needSkill_.textColour = has ? kRecipeBrown : kRecipeGrey;
        needSkill_.dimmed = has ? 0 : 1;
        needSkill_.ShowWindow(1);
    } else {
        needSkill_.ShowWindow(0);
    }
    for (int32_t i = 0; i < 4; ++i) {
        CNameItemIcon& icon = materials_[static_cast<size_t>(i)];
        const int32_t id = row->materialId[i];
        if (id < 1) {
            icon.ShowWindow(0);
            continue;
        }
        // Holding 4 where 5 are needed dims the material; the badge shows the needed count, not
        // the held one.
        RecipeShowItem(icon, id, 0, items.CountItem(id, 0, 0) < row->materialCount[i]);
        icon.badgeValue = row->materialCount[i];
    }
    labels_[2].ShowWindow(collapsed_ ? 0 : 1);
    const int32_t shift = collapsed_ ? skillHeight_ : 0;
    // The full size is read from the layout again, so the window grows back when the next recipe
    // is not collapsed: a height of 400 with a skill height of 60 gives 340, then 400 again.
    const LayoutBox base = GetLayoutBox(RecipeLayoutId(), u"BASE");
    if (base.cx > 0) SetWindowPos(0, rect.left, rect.top, base.cx, base.cy - shift, vanta::kPlaceOnly);
    PlaceMaterials(shift);
}

// Slot r shows result position + r, and slots past the end are hidden. With 4 results and position
// 2, the first two slots show results 2 and 3 and the third is hidden.
void CRecipeWnd::RefreshOthers() {
    const int32_t first = scroll_.position;
    for (int32_t r = 0; r < kRecipeOthersShown; ++r) {
        CRecipeOtherIcon& icon = otherIcons_[static_cast<size_t>(r)];
        vanta::CStatic& rate = otherRates_[static_cast<size_t>(r)];
        const int32_t i = first + r;
        if (i < 0 || i >= static_cast<int32_t>(others_.size())) {
            icon.ShowWindow(0);
            rate.ShowWindow(0);
            continue;
        }
        const RecipeOtherResult& o = others_[static_cast<size_t>(i)];
        // A by-product with a weight below 1 is drawn as lacking; here grey says nothing about
        // what the player holds.
        RecipeShowItem(icon, o.itemId, o.secondValue, o.weight < 1);
        // Marks results from the extra slots; the icon answers these with a fixed tooltip text.
        icon.secondGroup = o.firstGroup == 0;
        rate.SetText(RecipeRateText(o.share).c_str());
        rate.ShowWindow(1);
    }
}

// The argument is a visible row, not an index into others_: row 1 at scroll position 2 is result
// 3. Outside the list the text is empty.
std::u16string CRecipeWnd::OtherRate(int32_t i) const {
    const int32_t index = scroll_.position + i;
    if (index < 0 || index >= static_cast<int32_t>(others_.size())) return {};
    return RecipeRateText(others_[static_cast<size_t>(index)].share);
}

int32_t CRecipeWnd::OnCommand(int32_t command) {
    // The page control gets the command first; when it takes it, the recipe of its new page is
    // shown and the base class does not see the command.
    if (pages_.OnCommand(command)) {
        ShowRecipe(pages_.page);
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

// Each frame: the wheel scrolls the other results while the window is
// active and the pointer is over it; a moved scroll bar shows them again.
int32_t CRecipeWnd::Update() {
    if (IsVisible() && WheelMovesBar(*this, scroll_, &lastScroll_)) RefreshOthers();
    return CCtrlDialog::Update();
}

// The wheel message reaches the window through whichever of its controls has
// the focus, wherever the pointer is: the frame's update scrolls instead.
int32_t CRecipeWnd::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

std::u16string CRecipeOtherIcon::ToolTipTextOf() const {
    return secondGroup ? LookupTextF("%s", "GAME_RECIPE_CANT_NPC") : ToolTipText();
}

// Only results from the extra slots are answered here; the others keep the ordinary item tooltip.
int32_t CRecipeOtherIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (!secondGroup) return CNameItemIcon::GetToolTip(key, request, extra);
    return AnswerToolTip(request, ToolTipTextOf());
}

// Draws the separator lines after the base class has drawn. Without the image no line is drawn.
void CRecipeWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    vanta::ImageRecord line{};
    if (!vanta::GetImage(1078, &line) || line.texture == nullptr) return;
    for (int32_t i = 0; i < 4; ++i) {
        // The fourth line is left out when collapsed, since the window is then shorter and the
        // materials have moved up.
        if (i == 3 && collapsed_) continue;
        const int32_t y = abs.top + lines_[static_cast<size_t>(i)];
        if (lines_[static_cast<size_t>(i)] <= 0) continue;
        // The line keeps 6 pixels from each side and is 4 high: a window from 100 to 400 gets a
        // line from 106 to 394.
        vanta::DrawImageStretched(line, abs.left + 6, y, abs.right - 6, y + 4, 0.9f, 0xFFFFFFFF);
    }
}

void CRecipeWnd::OnClose() {
    // The position is taken before the base class handles the close.
    RecipePlace().Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

// Opens the window, or refills it when it is already open. A null product changes only the page
// control flag in the state and leaves the window alone.
void ShowRecipeWnd(const ItemMasterRecord* product, int32_t wantedRecipeId, int32_t showPageControl, int32_t groupId,
                   int32_t level) {
    RecipeWndState& st = GetRecipeWndState();
    st.showPageControl = showPageControl;
    if (product == nullptr) return;
    st.wantedRecipeId = wantedRecipeId;
    st.Fill(product->id, groupId, level);
    CRecipeWnd& w = CRecipeWnd::Instance();
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        // Without a desktop no window can be made; the state has already been filled by then and
        // is filled anew on the next call.
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(RecipeLayoutId(), u"BASE");
        const Rect r = RecipePlace().OpenRect(base);
        if (!w.Create(LookupTextF("%s", "GAME_RECIPE_TITLE").c_str(), kRecipeStyle, r, desktop, kRecipeWndId)) return;
        if (RecipePlace().Centred()) w.CenterWindow();
        RecipePlace().Track(&w);
    } else {
        w.Activate();
    }
    // This comes last because it writes to controls that exist only once the window has been
    // created.
    w.SelectRecipe(st.IndexOf(wantedRecipeId));
}

void ShowRecipeWndForItem(int32_t itemId, int32_t wantedRecipeId, int32_t showPageControl, int32_t groupId,
                          int32_t level) {
    ShowRecipeWnd(CItemContainer::Instance().Find(itemId), wantedRecipeId, showPageControl, groupId, level);
}

void CloseRecipeWnd() {
    CRecipeWnd& w = CRecipeWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsRecipeWndOpen() { return CRecipeWnd::Instance().IsCreated(); }

// Shows the recipe again so that its learned mark follows the known set, which has to be updated
// first. It goes back to the recipe the window was opened for, not the page being viewed, and uses
// the list as already filled.
void RefreshRecipeWndAfterLearning() {
    CRecipeWnd& w = CRecipeWnd::Instance();
    if (w.IsCreated()) w.SelectRecipe(GetRecipeWndState().IndexOf(GetRecipeWndState().wantedRecipeId));
}

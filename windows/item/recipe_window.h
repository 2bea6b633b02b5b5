#pragma once
// The recipe window: for one product it pages through every synthesis
// recipe that yields it and shows the product with its rate, the other
// possible results, the tool, the materials (dimmed when too few are held),
// the skills the recipe needs and whether the player has learned it. Also
// the set of learned recipes the server keeps up to date. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

struct ItemMasterRecord;
struct RecipeRow;

// Bit n - 1 set: recipe n is learned. Only Replace changes its size.
class RecipeKnownSet {
public:
    static constexpr int32_t kMostWords = 50;
    static constexpr int32_t kMostIds = 100;
    bool IsKnown(int32_t recipeId) const;
    void SetKnown(int32_t recipeId, bool value);
    void Replace(const uint64_t* words, int32_t count);
    int32_t SizeInBits() const { return static_cast<int32_t>(words_.size()) * 64; }
    void Clear() { words_.clear(); }

private:
    std::vector<uint64_t> words_;
};
RecipeKnownSet& GetRecipeKnownSet();

struct RecipeWndState {
    int32_t productItemId = 0;
    int32_t wantedRecipeId = -1;
    std::vector<int32_t> recipes;  // ascending recipe ids yielding the product
    int32_t showPageControl = 1;
    int32_t IndexOf(int32_t recipeId) const;
    // The recipes of the product, filtered by a catalogue group (below 0: none)
    // and a level (below 0: any).
    void Fill(int32_t productId, int32_t groupId, int32_t level);
};
RecipeWndState& GetRecipeWndState();

// One other possible result of the recipe on show.
struct RecipeOtherResult {
    int32_t itemId = 0;
    int32_t secondValue = 0;
    int32_t value = 0;
    int32_t weight = 0;
    int32_t firstGroup = 0;
    float share = 0.0f;
};

// The other results of a recipe row with their shares; the product's share
// is what the others leave of 100.
std::vector<RecipeOtherResult> RecipeOtherResults(const RecipeRow& row, float* productShare);
// "60%", "12.5%", "33.3...%".
std::u16string RecipeRateText(float share);
// Whether the skill section is left out: the skill is in no catalogue
// group, or its group takes every level.
bool RecipeSkillCollapsed(int32_t skillId);

// An other result's icon: a result of the second group tells that it does
// not come from an NPC's synthesis.
class CRecipeOtherIcon : public CNameItemIcon {
public:
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    std::u16string ToolTipTextOf() const;
    bool secondGroup = false;
};

class CRecipeWnd : public CCtrlDialog {
public:
    static CRecipeWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void SelectRecipe(int32_t index);
    void ShowRecipe(int32_t index);
    void RefreshOthers();
    int32_t CurrentIndex() const { return current_; }
    bool Collapsed() const { return collapsed_; }
    const std::vector<RecipeOtherResult>& Others() const { return others_; }

    const CNameItemIcon& Product() const { return product_; }
    const CNameItemIcon& ToolIcon() const { return tool_; }
    const CNameItemIcon& MaterialIcon(int32_t i) const { return materials_[static_cast<size_t>(i)]; }
    const CRecipeOtherIcon& OtherIcon(int32_t i) const { return otherIcons_[static_cast<size_t>(i)]; }
    const CNameSkillIcon& SkillIcon() const { return skill_; }
    // The rate texts shown: the product's, and other result row i's.
    std::u16string MainRate() const { return RecipeRateText(productShare_); }
    std::u16string OtherRate(int32_t i) const;
    bool LearnShown() const { return learn_.IsVisible(); }
    bool EventShown() const { return event_.IsVisible(); }
    const CNumberCtrl& Pages() const { return pages_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

private:
    void PlaceMaterials(int32_t shift);

    CNameItemIcon product_, tool_;
    std::array<CNameItemIcon, 4> materials_;
    std::array<CRecipeOtherIcon, 3> otherIcons_;
    CNameSkillIcon skill_, needSkill_;
    std::array<vanta::CStatic, 9> labels_;
    vanta::CStatic mainRate_;
    std::array<vanta::CStatic, 3> otherRates_;
    vanta::CStatic& learn_ = labels_[4];
    vanta::CStatic& event_ = labels_[6];
    vanta::CScrollBar scroll_;
    CNumberCtrl pages_;
    std::vector<RecipeOtherResult> others_;
    std::array<int32_t, 4> lines_{};
    float productShare_ = 0.0f;
    int32_t skillHeight_ = 0;
    int32_t current_ = 0;
    int32_t lastScroll_ = 0;
    bool collapsed_ = false;
};

// Opens (or brings forward) the window on the product's recipes, showing the
// wanted recipe first; a null product stores only the page control flag.
void ShowRecipeWnd(const ItemMasterRecord* product, int32_t wantedRecipeId, int32_t showPageControl, int32_t groupId,
                   int32_t level);
void ShowRecipeWndForItem(int32_t itemId, int32_t wantedRecipeId, int32_t showPageControl, int32_t groupId,
                          int32_t level);
void CloseRecipeWnd();
bool IsRecipeWndOpen();
// After the learned set changed: the open window shows the wanted recipe again.
void RefreshRecipeWndAfterLearning();

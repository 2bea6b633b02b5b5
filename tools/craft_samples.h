#pragma once
// Sample data of the crafting windows: the synthesis and recipe window
// layouts and texts, the cook's products and the cooking recipes the realm's
// synthesis offers (apples and potions from the realm's bag).
#include <string>
#include <utility>
#include <vector>

namespace tools {

inline constexpr int kCraftSampleSkill = 2010;
inline constexpr int kCraftSampleSkillLevel = 3;

// One recipe: id, skill level, fee, tool, up to four materials {item,
// count}, the product {item, weight} and further results {item, weight}
// of the first and the second group.
struct CraftRecipe {
    int id;
    int skillLevel;
    int fee;
    int tool;
    std::vector<std::pair<int, int>> materials;
    std::pair<int, int> product;
    std::vector<std::pair<int, int>> firstGroup;
    std::vector<std::pair<int, int>> secondGroup;
};
// Header only: the realm plays these recipes without the sample tools.
inline const std::vector<CraftRecipe>& CraftSampleRecipes() {
    static const std::vector<CraftRecipe> recipes = {
        // Apple pie: three apples and a potion; now and then a crust.
        {11, 1, 30, 0, {{100, 3}, {5001, 1}}, {5401, 8}, {}, {{5403, 2}}},
        // Strong potion: two potions and an apple.
        {12, 2, 50, 0, {{5001, 2}, {100, 1}}, {5402, 7}, {}, {{5403, 1}}},
        // Candle-lit pie: five apples, the candle as tool.
        {13, 3, 40, 5303, {{100, 5}}, {5401, 1}, {{5402, 1}}, {}},
        // A second pie recipe from a pie the bag lacks: offered, none to make.
        {14, 3, 20, 0, {{5401, 1}, {100, 1}}, {5402, 1}, {}, {}},
    };
    return recipes;
}

void AppendCraftSampleWindows(std::string& xml);
std::string CraftSampleTexts();
// Rows of the item table (products of the sample recipes).
std::string CraftSampleItemRows();
// Rows of "item_synthe1.csv" and "recipe_catalog_group.csv" (cooking is
// group 0, the one the recipe book shows first).
std::string CraftSampleRecipeRows();
std::string CraftSampleRecipeGroupRows();
// Rows of "itemboost.csv": the reinforcement materials and supports the
// realm's smith offers (5711..5713, 5721..5723).
std::string CraftSampleBoostRows();
// Rows of "itemboost_exptable.csv" for the player levels 1..99.
std::string CraftSampleBoostExpRows();

}  // namespace tools

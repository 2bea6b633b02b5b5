#pragma once
// What the hair try-on window chooses from, in plain C++: the candidates
// (hair items in the bags, the hairdresser's current style, the whole
// catalogue or one previewed item), the hair table entries of the current
// candidate for the own sex, their style groups (entries of one group
// value form one style, its entries the variants), the three row steps
// that wrap, and the message pages. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "data/look_soul_tables.h"

// The uses of the window: 0 a hair item from the bags, 1 the hairdresser,
// 2 the catalogue, 3 the preview of one item.
namespace hair_mode {
constexpr int32_t kItem = 0;
constexpr int32_t kSalon = 1;
constexpr int32_t kCatalogue = 2;
constexpr int32_t kPreview = 3;
}  // namespace hair_mode

// One variant of a style group: its codes and the entry it came from.
struct HairVariant {
    int32_t style = 0;
    int32_t secondPart = -1;
    size_t entry = 0;
};

// The look of the own character the candidates are chosen for.
struct HairOwnLook {
    int32_t sex = 0;
    int32_t style = 0;
    int32_t secondPart = -1;
};

class HairTryOnModel {
public:
    // A new use: the parameters (mode 1: style and second part; else item
    // and group; -1 none), every index 0, nothing chosen.
    void SetMode(int32_t mode, int32_t a, int32_t b);
    // The candidates for the own look; bagItemIds are the ids of the items
    // in the bags (mode 0), in their order.
    void BuildCandidates(const CHairInfoContainer& table, const HairOwnLook& own, const std::vector<int32_t>& bagItemIds);
    // The entries of the candidate at the item index and their groups; the
    // selected entry when there is one.
    void Select(const CHairInfoContainer& table, int32_t sex);
    // The row steps (wrapping); each resets the indexes below it.
    void StepItem(int32_t delta);
    void StepGroup(int32_t delta);
    void StepVariant(int32_t delta);
    // The list's row (its index among the candidates).
    void SetItemIndex(int32_t index);

    int32_t Mode() const { return mode_; }
    int32_t ItemParam() const { return itemParam_; }
    int32_t GroupParam() const { return groupParam_; }
    int32_t StyleParam() const { return styleParam_; }
    int32_t SecondParam() const { return secondParam_; }
    const std::vector<int32_t>& Candidates() const { return candidates_; }
    int32_t ItemIndex() const { return itemIndex_; }
    int32_t GroupIndex() const { return groupIndex_; }
    int32_t VariantIndex() const { return variantIndex_; }
    const std::vector<HairInfoData>& Entries() const { return entries_; }
    const std::vector<std::vector<HairVariant>>& Groups() const { return groups_; }
    // The chosen entry (null: none).
    const HairInfoData* Selected() const;
    // Whether the choice is the hair the character already has.
    bool SameAsOwn(const HairOwnLook& own) const;
    // Which of the three rows' buttons work.
    bool RowEnabled(int32_t row) const;

private:
    int32_t mode_ = 0;
    int32_t itemParam_ = -1, groupParam_ = -1, styleParam_ = -1, secondParam_ = -1;
    std::vector<int32_t> candidates_;
    int32_t itemIndex_ = 0, groupIndex_ = 0, variantIndex_ = 0;
    std::vector<HairInfoData> entries_;
    std::vector<std::vector<HairVariant>> groups_;
    int32_t selected_ = -1;
};

// The message of an entry cut into lines: every "$R" is a line break.
std::vector<std::u16string> HairMessageLines(const std::u16string& message);
// At most three lines from the first shown one, joined by line breaks.
std::u16string HairMessagePage(const std::vector<std::u16string>& lines, int32_t first);

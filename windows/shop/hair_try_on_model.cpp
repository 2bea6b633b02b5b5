/*
 * Works out which hair entries can be tried on and which one is chosen. SetMode comes first and
 * clears the lists, BuildCandidates then fills the item keys, and Select turns the current key
 * into entries grouped by their selectable value. The Step methods and SetItemIndex move the three
 * indexes without refreshing the chosen entry, so Select has to follow them. Two free functions
 * split a message into lines and join them into pages.
 */
#include "windows/shop/hair_try_on_model.h"

namespace {

constexpr int32_t kAnySex = 2;
constexpr size_t kHairMessagePageLines = 3;

// An entry of sex 2 fits either sex.
bool HairEntryFitsSex(const HairInfoData& h, int32_t sex) { return h.sex == sex || h.sex == kAnySex; }

int32_t WrapHairIndex(int32_t index, int32_t delta, size_t count) {
    if (count == 0) return 0;
    const auto n = static_cast<int32_t>(count);
    // With count 3, index 0 and delta -1 this gives (-1 + 3) % 3 = 2, and index 2 with delta 1
    // gives 0.
    return ((index + delta) % n + n) % n;
}

}  // namespace

void HairTryOnModel::SetMode(int32_t mode, int32_t a, int32_t b) {
    mode_ = mode;
    // The two arguments mean style and second part in the salon, but item and group elsewhere; the
    // pair of the other kind keeps its old values.
    if (mode == hair_mode::kSalon) {
        styleParam_ = a;
        secondParam_ = b;
    } else {
        itemParam_ = a;
        groupParam_ = b;
    }
    itemIndex_ = groupIndex_ = variantIndex_ = 0;
    entries_.clear();
    groups_.clear();
    selected_ = -1;
    candidates_.clear();
    // The leading -1 is a choice without an item: Select finds no entries for it, so Selected
    // returns null while index 0 is current.
    if (mode == hair_mode::kItem || mode == hair_mode::kCatalogue) candidates_.push_back(-1);
}

void HairTryOnModel::BuildCandidates(const CHairInfoContainer& table, const HairOwnLook& own,
                                     const std::vector<int32_t>& bagItemIds) {
    const auto fits = [&](int32_t key) { return table.IsAllowed(key, own.sex); };
    // Keys are appended to the list, so calling this twice without SetMode in between would list
    // them twice.
    switch (mode_) {
        case hair_mode::kItem:
            for (int32_t id : bagItemIds)
                if (fits(id)) candidates_.push_back(id);
            break;
        case hair_mode::kSalon: {
            // A negative style means the character's own hair, and the second part is then
            // replaced with it.
            if (styleParam_ < 0) {
                styleParam_ = own.style;
                secondParam_ = own.secondPart;
            }
            const HairInfoData* h = table.FindStyle(styleParam_, secondParam_, own.sex);
            if (h != nullptr) {
                candidates_.push_back(h->itemId);
                itemParam_ = h->itemId;
                // Select later keeps just the salon entries of this selectable value.
                groupParam_ = h->selectable;
            } else {
                itemParam_ = groupParam_ = -1;
            }
            break;
        }
        case hair_mode::kCatalogue:
            for (int32_t key : table.Keys())
                if (fits(key)) candidates_.push_back(key);
            break;
        case hair_mode::kPreview:
            if (fits(itemParam_)) candidates_.push_back(itemParam_);
            break;
        default: break;
    }
}

void HairTryOnModel::Select(const CHairInfoContainer& table, int32_t sex) {
    entries_.clear();
    groups_.clear();
    selected_ = -1;
    // An index outside the candidates acts like -1 and leaves nothing selected.
    const bool inRange = itemIndex_ >= 0 && itemIndex_ < static_cast<int32_t>(candidates_.size());
    const int32_t key = inRange ? candidates_[static_cast<size_t>(itemIndex_)] : -1;
    if (key != -1) {
        for (const HairInfoData& h : table.Find(key)) {
            if (!HairEntryFitsSex(h, sex)) continue;
            if (mode_ == hair_mode::kSalon && h.selectable != groupParam_) continue;
            entries_.push_back(h);
        }
    }
    std::vector<int32_t> groupValues;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Groups stand in the order their value first appears: values 1, 2, 1 make two groups, the
        // first with entries 0 and 2 and the second with entry 1.
        size_t g = 0;
        while (g < groupValues.size() && groupValues[g] != entries_[i].selectable) ++g;
        if (g == groupValues.size()) {
            groupValues.push_back(entries_[i].selectable);
            groups_.emplace_back();
        }
        groups_[g].push_back(HairVariant{entries_[i].style, entries_[i].colour, i});
    }
    if (groups_.empty()) return;
    // An index that does not fit the new groups falls back to the first one, and the variant below
    // does the same.
    if (groupIndex_ < 0 || groupIndex_ >= static_cast<int32_t>(groups_.size())) groupIndex_ = 0;
    const std::vector<HairVariant>& group = groups_[static_cast<size_t>(groupIndex_)];
    if (variantIndex_ < 0 || variantIndex_ >= static_cast<int32_t>(group.size())) variantIndex_ = 0;
    selected_ = static_cast<int32_t>(group[static_cast<size_t>(variantIndex_)].entry);
}

void HairTryOnModel::StepItem(int32_t delta) {
    itemIndex_ = WrapHairIndex(itemIndex_, delta, candidates_.size());
    // The new item has its own groups, so old group and variant positions would not fit it.
    groupIndex_ = variantIndex_ = 0;
}

void HairTryOnModel::StepGroup(int32_t delta) {
    groupIndex_ = WrapHairIndex(groupIndex_, delta, groups_.size());
    variantIndex_ = 0;
}

void HairTryOnModel::StepVariant(int32_t delta) {
    // Without groups there is no element to read the variant count from.
    if (groups_.empty()) return;
    variantIndex_ = WrapHairIndex(variantIndex_, delta, groups_[static_cast<size_t>(groupIndex_)].size());
}

void HairTryOnModel::SetItemIndex(int32_t index) {
    itemIndex_ = index;
    groupIndex_ = variantIndex_ = 0;
}

const HairInfoData* HairTryOnModel::Selected() const {
    // The pointer leads into entries_ and is valid until the next Select or SetMode clears that
    // list.
    return selected_ >= 0 ? &entries_[static_cast<size_t>(selected_)] : nullptr;
}

bool HairTryOnModel::SameAsOwn(const HairOwnLook& own) const {
    const HairInfoData* h = Selected();
    return h != nullptr && h->style == own.style && h->colour == own.secondPart;
}

bool HairTryOnModel::RowEnabled(int32_t row) const {
    switch (row) {
        // The salon and preview modes offer at most one candidate, so the item row stays off
        // there.
        case 0: return candidates_.size() >= 2 && (mode_ == hair_mode::kItem || mode_ == hair_mode::kCatalogue);
        case 1: return groups_.size() >= 2;
        case 2: return !groups_.empty() && groups_[static_cast<size_t>(groupIndex_)].size() >= 2;
        default: return false;
    }
}

std::vector<std::u16string> HairMessageLines(const std::u16string& message) {
    std::vector<std::u16string> lines;
    if (message.empty()) return lines;
    size_t start = 0;
    for (;;) {
        // The two-character mark "$R" ends a line: "a$Rb" gives "a" and "b", and a mark at the
        // very end adds an empty last line.
        const size_t mark = message.find(u"$R", start);
        lines.push_back(message.substr(start, mark == std::u16string::npos ? std::u16string::npos : mark - start));
        if (mark == std::u16string::npos) break;
        start = mark + 2;
    }
    return lines;
}

std::u16string HairMessagePage(const std::vector<std::u16string>& lines, int32_t first) {
    std::u16string page;
    if (first < 0) first = 0;
    for (size_t i = static_cast<size_t>(first); i < lines.size() && i < static_cast<size_t>(first) + kHairMessagePageLines;
         ++i) {
        if (!page.empty()) page += u'\n';
        page += lines[i];
    }
    return page;
}

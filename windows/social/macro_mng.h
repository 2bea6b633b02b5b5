#pragma once
// The macro store as the shortcut bar uses it: the listed macro sets (at most
// 20, by display name) and the current one. The set files, the 72 macro lines
// and the shortcut bars a set carries come with the macro window.
#include <cstdint>
#include <string>
#include <vector>

class CMacroMng {
public:
    static constexpr int32_t kMaxSets = 20;
    static constexpr size_t kMaxNameLength = 16;

    static CMacroMng& Instance();

    // The number of listed sets.
    int32_t CountSets() const { return static_cast<int32_t>(sets_.size()); }
    // The current set's name; empty without a current set.
    std::u16string GetCurrentSetName() const;
    // The current set's index, -1 when none.
    int32_t GetCurrentSetIndex() const { return current_; }
    // The name of a listed set; empty outside the list.
    std::u16string SetName(int32_t index) const;
    // Saves under a name: a listed set of that name becomes current, any other
    // (non-empty) name is listed as a new set and becomes current while fewer
    // than 20 are listed. False for an empty name or a full list.
    bool SaveSet(const std::u16string& name);
    // Makes a listed set current; false above 19 or for an unlisted index.
    bool SelectSet(int32_t index);
    // No sets, none current (the start of every character's game).
    void Clear();

private:
    std::vector<std::u16string> sets_;
    int32_t current_ = -1;
};

#pragma once
// The synthesis window (`CSyntheDlg`), the recipe list with its dialog
// (`CRecipeListDlg`) and the recipe window (`CRecipeWnd`), and the bonus
// state window ("BonusStateWin"). Least versions: they keep what the
// handlers told them; drawing and the player's choices come with the
// windows. Main thread only.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "ui/framework/window_record.h"

class CSyntheDlg {
public:
    static CSyntheDlg& Instance();
    void Reset() { *this = CSyntheDlg(); }
    bool IsOpen() const { return open_; }
    void BringToFront() { ++frontRaises_; }
    int32_t FrontRaises() const { return frontRaises_; }
    // The synthesis id and its three values, and the recipes the player's
    // items allow; opens when the list has an entry (false otherwise).
    bool Open(uint16_t synthesisId, const std::array<uint8_t, 3>& values, std::vector<int32_t> recipes);
    uint16_t SynthesisId() const { return synthesisId_; }
    const std::array<uint8_t, 3>& Values() const { return values_; }
    const std::vector<int32_t>& Recipes() const { return recipes_; }
    void Refresh() { ++refreshes_; }
    int32_t Refreshes() const { return refreshes_; }

private:
    bool open_ = false;
    int32_t frontRaises_ = 0;
    uint16_t synthesisId_ = 0;
    std::array<uint8_t, 3> values_{};
    std::vector<int32_t> recipes_;
    int32_t refreshes_ = 0;
};

// The recipe list: the entries the server sent and the recipe ids known.
struct RecipeList {
    std::vector<uint64_t> entries;
    std::set<uint32_t> known;
};
RecipeList& GetRecipeList();

class CRecipeListDlg : public WindowRecord {
public:
    static CRecipeListDlg& Instance();
    void Reset() { *this = CRecipeListDlg(); }
};

class CRecipeWnd {
public:
    static CRecipeWnd& Instance();
    void Reset() { *this = CRecipeWnd(); }
    void Open() { open_ = true; }
    bool IsOpen() const { return open_; }
    void Select(int32_t recipe) { selection_ = recipe; }
    // Shows the list afresh with the selection kept.
    void Refresh(int32_t selection) { refreshedWith_.push_back(selection); }
    int32_t Selection() const { return selection_; }
    const std::vector<int32_t>& RefreshedWith() const { return refreshedWith_; }

private:
    bool open_ = false;
    int32_t selection_ = -1;
    std::vector<int32_t> refreshedWith_;
};


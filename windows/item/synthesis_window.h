#pragma once
// The synthesis window: six rows of the offered recipes (materials, tool,
// the chosen count with its more and less buttons, the recipe button),
// the fee or experience columns of the paid and experience modes, and OK,
// which sends the chosen counts. Opened by the server's synthesis start;
// every close ends the synthesis with one end message. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/synthesis_state.h"

constexpr int32_t kSyntheRows = 6;
constexpr int32_t kSyntheIconId = 474;
constexpr int32_t kSyntheScrollId = 461;
constexpr int32_t kSyntheMoreFirst = 462;
constexpr int32_t kSyntheLessFirst = 468;
constexpr int32_t kSyntheRecipeFirst = 475;

// A material or tool of a row: no drag; a right press shows the item's
// details; a monster variant names its monster in the tooltip.
class CSyntheIcon : public CItemIcon {
public:
    CSyntheIcon();
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    std::u16string VariantToolTip() const;
    int32_t needed = 0;
    bool hasItem = false;
};

class CSyntheDlg : public CCtrlDialog {
public:
    static CSyntheDlg& Instance();
    bool IsOpen() const { return IsCreated(); }

    // Row slot s: in use, its totals, and the controls the tests read.
    struct Slot {
        bool inUse = false;
        std::array<int32_t, 4> totals{};
        int32_t chosen = 0, fee = 0, baseLevelState = 0, jobLevelState = 0;
        const ItemMasterRecord* product = nullptr;
        int32_t recipeId = 0;
        int32_t baseMin = 0, baseMax = 0, jobMin = 0, jobMax = 0;
    };
    const Slot& SlotAt(int32_t s) const { return slots_[static_cast<size_t>(s)]; }
    const CSyntheIcon& Material(int32_t s, int32_t m) const { return materials_[static_cast<size_t>(s * 4 + m)]; }
    const CSyntheIcon& Tool(int32_t s) const { return tools_[static_cast<size_t>(s)]; }
    const vanta::CButton& More(int32_t s) const { return more_[static_cast<size_t>(s)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    bool WarningShown() const { return warning_.IsVisible(); }
    int32_t ScrollPosition() const { return scroll_.position; }
    void ScrollTo(int32_t position);
    // The scroll range 0..entries, at the first row.
    void ResetScroll(int32_t entries);
    void RefreshRows();
    // The count area's text of a slot ("GAME_SYNTHE_COUNT" with the count).
    static std::u16string CountText(int32_t count);

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

private:
    std::array<Slot, kSyntheRows> slots_{};
    std::array<CSyntheIcon, kSyntheRows * 4> materials_;
    std::array<CSyntheIcon, kSyntheRows> tools_;
    std::array<vanta::CButton, kSyntheRows> more_, less_, recipe_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar scroll_;
    vanta::CStatic warning_;
    int32_t lastScroll_ = 0;
    int64_t totalFee_ = 0;
};

// The server's start (skill id, level, paid mode, experience mode): checks
// the bag, builds the entries and opens the window, or ends the synthesis
// with a message box when the bag is full or no recipe qualifies. A start
// while the window is open only brings it forward.
void OpenSyntheDlg(int32_t skillId, int32_t skillLevel, int32_t paidMode, int32_t experienceMode);
void CloseSyntheDlg();
bool IsSyntheDlgOpen();
// Level and status changes: the entries' level states afresh.
void UpdateSyntheLevelStates();

#pragma once
// The state picture control of the character windows: turns a character's
// eleven state words into a list of state pictures ordered by their display
// priority (the status-icon editor changes them) and shows one of them at a
// time. The information plates page through the list, the battle status
// window gives each box one state, the status-icon editor previews single
// pictures with SetImage and SetOverlay. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/toolkit/ctrl_button.h"

// One state picture: skin (the picture box's own image), overlay drawn over
// it by draw mode, the state's word and single bit, its priority.
struct StateEntry {
    int32_t skin = -1;
    int32_t overlay = -1;
    int32_t mode = 0;
    int32_t word = 0;
    uint32_t bit = 0;
    int32_t priority = 0;
};

using StateWords = std::array<uint32_t, 11>;

// The operations the character windows drive their state boxes by.
class CStateBox : public vanta::CPicBox {
public:
    virtual void SetStates(const StateWords& words) = 0;
    virtual void NextEntry() = 0;
    virtual void ShowPageEntry(int32_t index, int32_t page, int32_t perPage) = 0;
};

class CStateListBox : public CStateBox {
public:
    static constexpr int32_t kKnownStates = 258;

    // Whether (word, bit number) is one of the known state pictures.
    static bool IsKnownState(int32_t word, int32_t bitNumber);
    // The picture entry of a known state (bit: the single-bit mask), with its
    // current priority.
    static StateEntry MakeEntry(int32_t word, uint32_t bit);
    // Higher priority first, then lower word, then lower bit.
    static bool CompareStateEntries(const StateEntry& a, const StateEntry& b);

    void SetStates(const StateWords& words) override;
    void NextEntry() override;
    void ShowPageEntry(int32_t index, int32_t page, int32_t perPage) override;
    // The picture box's defaults, no overlay, no entry shown.
    void InitDefaults() override;
    void Draw() override;

    // Overlay picture (UI sprite id, -1 none) and how it is drawn: 0
    // stretched over the control, 1 at its own size in the lower half, 2 at
    // its own size at the top.
    void SetOverlay(int32_t imageId, int32_t mode);
    void ClearEntries();
    // Where the overlay goes for the control's screen rectangle.
    vanta::Rect OverlayRect() const;

    const std::vector<StateEntry>& Entries() const { return entries_; }
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The entry shown, null when none.
    const StateEntry* Current() const {
        return current_ >= 0 && current_ < EntryCount() ? &entries_[static_cast<size_t>(current_)] : nullptr;
    }

    int32_t overlayImage = -1;
    ImageRecord overlayRecord{};
    int32_t drawMode = 0;

private:
    void ShowEntry(int32_t index);

    std::vector<StateEntry> entries_;
    int32_t current_ = -1;
};

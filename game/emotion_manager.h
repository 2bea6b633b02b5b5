#pragma once
// The emotion manager as the icons and the shortcut bar use it: the list of
// emotion and action entries (id, kind, name, chat command, usable mark),
// which of them the player owns, and performing one. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct EmotionEntry {
    int32_t id = 0;
    int32_t kind = 0;  // 0 emotions; 2, 3, 4 further emotion lists; others actions
    std::u16string name;
    std::u16string command;
    bool usable = true;
    bool owned = true;
};

// Ids of the commands the text table names.
constexpr int32_t kPartnerMotionFirstId = 20000;
constexpr int32_t kPartnerMotions = 5;
constexpr int32_t kSpecialMotionFirstId = 21000;
constexpr int32_t kSpecialMotions = 2;
// Kind of the action commands.
constexpr int32_t kEmotionKindAction = 1;

class CEmotionManager {
public:
    static CEmotionManager& Instance();
    void SetEntries(std::vector<EmotionEntry> entries) { entries_ = std::move(entries); }
    const EmotionEntry* Find(int32_t id) const;
    bool IsEmotionOwned(int32_t id) const;
    bool IsActionOwned(int32_t id) const;
    // Swaps two entries in the emotion order.
    void SwapEmotions(int32_t a, int32_t b);
    // Runs the entry's chat command (a local command first, else a chat line).
    bool Perform(int32_t id);
    const std::vector<EmotionEntry>& Entries() const { return entries_; }
    // The commands named by the text table: the five partner motions
    // (ids 20000..20004) and the two special motions (21000, 21001), made
    // anew from the table's texts at the end of the list; other entries stay.
    void RebuildCommandList();

private:
    std::vector<EmotionEntry> entries_;
};

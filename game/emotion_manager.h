#pragma once
// The emotion manager: every command the emotion palette shows (wait
// motions, partner motions, the two special motions, then the emotion and
// motion tables' entries), in the player's own order, the emotions and
// motions the player owns (512 bits each), and turning a chosen command
// into its game message. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One palette command.
struct EmotionEntry {
    int32_t id = 0;
    int32_t kind = 0;        // the table's type code (the palette groups by it)
    std::u16string name;     // display name, at most 31 characters
    std::u16string command;  // command name, at most 31 characters
    bool usable = true;
    bool owned = true;  // drawn as owned in the palette
    int32_t order = 0;
    int32_t argument = 0;  // passed to the motion request
    int32_t type = 0;      // -2, 0 emotion request; 2 expression; 1, -1, 3, 4 action command
};

constexpr int32_t kPartnerMotionFirstId = 20000;
constexpr int32_t kPartnerMotions = 5;
constexpr int32_t kSpecialMotionFirstId = 21000;
constexpr int32_t kSpecialMotions = 2;
constexpr int32_t kWalkRunCommandId = 1000;
constexpr int32_t kSpecialRequestCommandId = 135;
constexpr int32_t kLoopEmotionId = 99;

// What the manager asks and sends; tests replace them.
struct EmotionHooks {
    std::function<int32_t(int32_t id)> sendEmotion;                     // 4630
    std::function<int32_t(int32_t expression, int32_t loop)> sendExpression;  // 7435
    std::function<int32_t(int32_t motion, int32_t argument)> sendMotion;      // 4635
    std::function<int32_t(int32_t command)> changeWaitMotion;           // 4637: a wait-motion command (10000 and on)
    std::function<int32_t()> sendSpecialRequest;                        // 5050
    std::function<int32_t(int32_t index)> sendPartnerMotion;            // 8609
    std::function<bool(int32_t index)> partnerHasMotion;
    std::function<int32_t()> partnerMotionCount;
    std::function<bool()> specialMotionAllowed;  // the server's flag bit 1
    std::function<void()> askSpecialMotionHelp;  // the OK/Cancel box of "GAME_EMOCMD_OTP_ERR"
    std::function<bool()> hasOwnPlayer;
    std::function<bool()> canUseItem;            // the own-player rule
    std::function<void()> refreshIcons;          // the emotion window and the shortcut icons
};
EmotionHooks& GetEmotionHooks();
EmotionHooks DefaultEmotionHooks();

class CEmotionManager {
public:
    static CEmotionManager& Instance();

    void RebuildCommandList();
    void SetEntries(std::vector<EmotionEntry> entries) { entries_ = std::move(entries); }
    const std::vector<EmotionEntry>& Entries() const { return entries_; }
    const EmotionEntry* Find(int32_t id) const;
    const EmotionEntry* FindCommandByName(const std::u16string& name) const;

    void PlayEmotion(int32_t id);
    void ActionCommand(int32_t id, int32_t argument);
    void ExpressionCommand(int32_t id);
    void PlaySpecialMotion(int32_t index);

    bool IsEmotionOwned(int32_t n) const;
    bool IsActionOwned(int32_t n) const;
    bool HasAnyOwnedEmotion() const;
    int32_t SetOwnedEmotions(const uint32_t* words, int32_t count);
    int32_t SetOwnedActions(const uint32_t* words, int32_t count);
    void AddOwnedAction(int32_t n);
    // Bit n (0..511) of the owned emotions; other numbers change nothing.
    void AddOwnedEmotion(int32_t n);

    // Dragging command a onto command b: a takes b's order, the ones between shift.
    void MoveCommand(int32_t a, int32_t b);
    // Whether a palette command may be moved: a motion of the motion table
    // needs its action bit, an emotion of the second group its emotion bit.
    bool IsCommandUsable(int32_t id) const;
    // Sorts the list by order (stable).
    void SortByOrder();
    // Builds the list again after a change of the owned emotions or actions:
    // the commands keep the orders they had (a player's arrangement), new
    // ones take their ids; the list is sorted by order.
    void RebuildKeepingOrder();
    // Entry i of the id list takes order i (ids no entry has are passed
    // over); the list is sorted again.
    void ApplyOrder(const std::vector<int32_t>& ids);
    bool PartnerHasMotion(int32_t index) const;
    int32_t GetPartnerMotionCount() const;
    int32_t GetCommandCount() const;

private:
    std::vector<EmotionEntry> entries_;
    std::array<uint32_t, 16> ownedEmotions_{};
    std::array<uint32_t, 16> ownedActions_{};
};

#pragma once
// The unit setting window's rules without the window: the formation as the
// game server holds it (edited) and as the owner handed it over (starting),
// the one slot request (9150) that may wait for its answer (9151), swaps
// (two requests), moves into an empty slot, and the undo chain that empties
// every filled slot and puts the starting members back when the window is
// closed without applying. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>

inline constexpr int32_t kUnitSettingSlots = 9;
using UnitFormation = std::array<int32_t, kUnitSettingSlots>;

// A unit's members as its unit record gives them.
struct UnitSlotRule {
    bool unitExists = false;  // the unit has a unit record
    int32_t memberKind = 0;   // 0: a fixed member that cannot be changed
    bool marked = false;      // drawn with the marked frame
    bool Editable() const { return unitExists && memberKind != 0; }
};
using UnitSlotRules = std::array<UnitSlotRule, kUnitSettingSlots>;

// The values the server reported for a serial (9151).
struct UnitSerialValues {
    int32_t value1 = 0;
    int32_t value2 = 0;
};

class UnitSettingModel {
public:
    // Sends 9150 (unit, member, serial); negative when it could not be sent.
    using SlotSender = std::function<int32_t(int32_t unit, int32_t member, int32_t serial)>;
    enum class Answer {
        kIgnored,   // nothing was waiting for it
        kRefused,   // result -1: the change did not happen
        kChanged,   // the edited formation changed (the window rebuilds)
        kUndoing,   // the undo chain sent its next request
        kUndone,    // the undo chain is through: the owner gets its window back
    };

    explicit UnitSettingModel(SlotSender send = {}) : send_(std::move(send)) {}
    void SetSender(SlotSender send) { send_ = std::move(send); }

    // The owner's formation: both the edited and the starting one.
    void Start(const UnitFormation& formation);
    void SetRules(const UnitSlotRules& rules) { rules_ = rules; }
    const UnitSlotRules& Rules() const { return rules_; }
    // Forgets the requests and the undo chain (the window was made anew).
    void ResetRequests();

    // A candidate (serial) dropped on slot target (-1: no slot).
    bool DropCandidate(int32_t serial, int32_t target);
    // A member dragged from slot source to slot target (-1: outside every
    // slot, which empties the source).
    bool DropMember(int32_t source, int32_t target);
    // Empties the slot.
    bool RemoveMember(int32_t slot);
    // A double-clicked candidate goes into the first free editable slot.
    bool UseCandidate(int32_t serial);
    // Asks the server to empty a slot whose item the player no longer owns.
    bool ClearLostMember(int32_t slot);
    // Closing without applying: starts the undo chain, whose first request
    // goes out at once (kUndoing), or is through already (kUndone). While a
    // request waits the chain starts with its answer (kIgnored now).
    Answer StartUndo();
    bool UndoWanted() const { return undoWanted_; }
    // The server's answer (9151).
    Answer OnAnswer(int32_t result, int32_t serial, int32_t value1, int32_t value2);

    // The first slot holding a serial that fails the member test, or -1.
    int32_t FindInvalidSlot(const std::function<bool(int32_t serial)>& mayBeMember) const;
    bool IsMember(int32_t serial) const;

    const UnitFormation& Edited() const { return edited_; }
    const UnitFormation& Starting() const { return starting_; }
    bool Pending() const { return pending_; }
    bool Closing() const { return closing_; }
    // The values last reported for a serial (0, 0 when none), kept for the
    // whole run.
    UnitSerialValues ValuesOf(int32_t serial) const;
    void StoreValues(int32_t serial, int32_t value1, int32_t value2);

private:
    bool SendSlot(int32_t slot, int32_t serial);
    Answer SendNextUndo();

    SlotSender send_;
    UnitSlotRules rules_{};
    UnitFormation edited_{};
    UnitFormation starting_{};
    bool pending_ = false;
    bool closing_ = false;
    bool undoWanted_ = false;  // closing was asked while a request waited
    int32_t slotBeingSet_ = -1;
    int32_t queuedSerial_ = 0;
    int32_t sourceSlot_ = -1;
    std::map<int32_t, int32_t> slotsToEmpty_;
    std::map<int32_t, int32_t> slotsToRestore_;
    std::map<int32_t, UnitSerialValues> serialValues_;
};

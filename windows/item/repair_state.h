#pragma once
// The repair dialogue's shared record: the rows of the repair window (the
// serials the server offered that qualify, keyed 0, 1, 2 ... in received
// order) with its mode, and the pet repair list with its title number. The
// rules of the three windows that read it (row choice, scrolling, the pet
// states and the terms text) live here so that a test drives them without a
// device. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ItemRecord;

namespace repair {

inline constexpr int32_t kModeRepair = 0;
inline constexpr int32_t kModeMaxRepair = 1;
inline constexpr int32_t kModePotentialReset = 2;
inline constexpr int32_t kRows = 6;
inline constexpr size_t kPetNameChars = 32;

// Whether an owned item (null: not owned) is offered for repair (mode 0) or
// for a maximum repair (mode 1); in mode 2 every serial is offered.
bool QualifiesForRepair(const ItemRecord* item);
bool QualifiesForMaxRepair(const ItemRecord* item);

// The pet entry's state from the server's flags: 0x2 -> 1, 0x1 -> 2,
// 0x4 -> 3, none of them -> 4 (ready for repair).
int32_t PetStateOf(uint32_t flags);
// The selection fill and name colour of a pet entry's state.
uint32_t PetStateFill(int32_t state);
uint32_t PetNameColour(int32_t state);
// The explanation box's text key for an entry that cannot be chosen.
const char* PetRefusalKey(int32_t state);

// The row (0..5) a window point falls on: rows 46 apart from firstTop,
// each as high as its 36-pixel icon, from x 16 to the window's width - 32;
// -1 elsewhere.
int32_t RowAt(int32_t x, int32_t y, int32_t width, int32_t firstTop);
// The repair window's scroll position after a wheel turn of delta (120 a
// notch) from shown position p over count rows; p itself when the turn
// does nothing (up at the top, down with six rows or fewer or at the end).
int32_t WheelPosition(int32_t p, int32_t delta, int32_t count);
// The pet window's first shown entry after a wheel turn (kept within
// 0 .. max(0, count - 6)).
int32_t PetWheelPosition(int32_t first, int32_t delta, int32_t count);

// The repair terms shown in the confirmation: for each value that is not
// 0, the text of "GAME_REPAIR_PARAM_<i>" with the value filled in; then the
// text of "GAME_REPAIR_TRANCE".
std::u16string PetTermsText(const std::vector<uint16_t>& values);

}  // namespace repair

struct PetRepairEntry {
    uint32_t serial = 0;
    int32_t state = 4;
    std::u16string name;
};

class RepairState {
public:
    static RepairState& Instance();
    void Reset() { *this = RepairState(); }

    // The candidate map in received order (row key -> serial).
    const std::map<int32_t, uint32_t>& Candidates() const { return candidates_; }
    int32_t Count() const { return static_cast<int32_t>(candidates_.size()); }
    // The serial of a row key; false when the key is not in the map.
    bool SerialOf(int32_t key, uint32_t* serial) const;
    void Clear() { candidates_.clear(); }
    // Fills the map from the serials that qualify for the mode (a mode 2
    // list takes every serial); false when none does. The callers refuse
    // while the repair window is open.
    bool Fill(const std::vector<uint32_t>& serials, int32_t mode);

    int32_t mode = repair::kModeRepair;

    // The pet repair list, sorted by state (4 first), equal states in
    // received order; the names cut to 32 characters.
    void SetPets(uint32_t titleNumber, const std::vector<uint32_t>& serials, const std::vector<std::u16string>& names,
                 const std::vector<uint32_t>& flags);
    const std::vector<PetRepairEntry>& Pets() const { return pets_; }
    uint32_t PetTitleNumber() const { return petTitle_; }
    // The name of the first pet entry of the serial; empty when none.
    std::u16string PetName(uint32_t serial) const;

private:
    std::map<int32_t, uint32_t> candidates_;
    std::vector<PetRepairEntry> pets_;
    uint32_t petTitle_ = 0;
};

// The list builders of the three list messages: false (the map untouched)
// while the repair window is open, or when nothing qualifies.
bool BuildRepairList(const std::vector<uint32_t>& serials, int32_t mode);
bool BuildMaxRepairList(const std::vector<uint32_t>& serials);

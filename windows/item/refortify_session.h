#pragma once
// The re-fortify session: the items the server offers (8040), the one the
// player chose (8042) and its category, and the status kinds the server
// offers for it (8043). It outlives the windows. Beside it the rules of the
// re-fortify window: which status lines an offered kind shows for a
// category, the picks and how a line reads. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ItemMasterRecord;

// The re-fortify category of an item table type code: 0 weapons, 1 armor,
// 2 DEM parts, -1 none.
int32_t ReFortifyCategoryOf(int32_t typeCode);

// An offered status kind (0..9) with the item whose icon shows it.
struct ReFortifyOption {
    int32_t iconItemId = 0;
    int16_t kind = 0;
    friend bool operator==(const ReFortifyOption&, const ReFortifyOption&) = default;
};

// One line of the window: a status's name, the change the picks would bring
// and the item's value.
struct ReFortifyLine {
    std::u16string name;
    uint32_t nameColour = 0;
    std::u16string change;
    uint32_t changeColour = 0;
    std::u16string value;
    uint32_t valueColour = 0;
};

namespace refortify {

constexpr int32_t kStatusCount = 15;  // the statuses of the change list
constexpr int32_t kMaxOptions = 10;
constexpr int32_t kFirstIconItem = 90000043;  // kind 0's icon; kind k is this + k
// The picks one request carries.
constexpr int32_t kMaxPicks = 30;
constexpr uint32_t kTextColour = 0xFF86411F;
constexpr uint32_t kRiseColour = 0xFF539BFF;
constexpr uint32_t kFallColour = 0xFFFF3C64;

// The text key of a status of the change list (null outside 0..14).
const char* StatusKey(int32_t status);
// The item table's value of a status (0 outside 0..14).
int32_t StatusValue(const ItemMasterRecord& master, int32_t status);

// A line an offered kind shows: its status, and the change list entry
// whose change it shows.
struct LineRule {
    int32_t status = 0;
    int32_t change = 0;
    friend bool operator==(const LineRule&, const LineRule&) = default;
};
// The lines of a kind for a category (none for a kind outside 0..9 or the
// category -1).
std::vector<LineRule> LinesOf(int32_t category, int32_t kind);

// A line: the name in the text colour; a change above 0 as "+ n" in blue,
// below 0 as "- n" in red, 0 as no text; the value as a number.
ReFortifyLine MakeLine(int32_t change, const std::u16string& name, int32_t value);

// The picks made so far (one byte each: kind + 1), up to a maximum: the
// item's reinforcement level, at most what a request carries.
class Picks {
public:
    void Reset(int32_t maximum);
    void Clear() { bytes_.clear(); }
    // Appends a pick; false (nothing changes) once all are made.
    bool Add(int32_t kind);
    // Takes the last pick back.
    void Undo() {
        if (!bytes_.empty()) bytes_.pop_back();
    }
    bool Full() const { return static_cast<int32_t>(bytes_.size()) >= maximum_; }
    int32_t Count() const { return static_cast<int32_t>(bytes_.size()); }
    int32_t Maximum() const { return maximum_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    int32_t maximum_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace refortify

class ReFortifySession {
public:
    static constexpr size_t kMaxSerials = 100;

    static ReFortifySession& Instance();
    void Reset() { *this = ReFortifySession(); }

    // 8040: the list window opens (empty or not) and the re-fortify window
    // closes.
    void SetItemList(const uint32_t* serials, int32_t count);
    // The list window's OK: 8042 with the serial at index; the category of
    // the item when it is owned. -1 (nothing sent) outside the list.
    int32_t ChooseItem(int32_t index);
    // 8043: the offered kinds (bytes kind + 1, at most ten); a byte outside
    // 1..10 names no kind and is left out. With an option the re-fortify
    // window opens.
    void SetOptions(const uint8_t* bytes, int32_t count);

    const std::vector<uint32_t>& Serials() const { return serials_; }
    uint32_t ChosenSerial() const { return chosenSerial_; }
    int32_t Category() const { return category_; }
    const std::vector<ReFortifyOption>& Options() const { return options_; }
    // The chosen item's id, kept when the request goes out.
    void SetChosenItemId(int32_t id) { chosenItemId_ = id; }
    int32_t ChosenItemId() const { return chosenItemId_; }

private:
    std::vector<uint32_t> serials_;
    uint32_t chosenSerial_ = 0;
    int32_t category_ = 0;
    int32_t chosenItemId_ = 0;
    std::vector<ReFortifyOption> options_;
};

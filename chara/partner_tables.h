#pragma once
// The partner tables (partner_info.csv, partner_motion_together.csv,
// partner_soul_status_param.csv) and the live record of the own player's
// current partner that the partner messages fill.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct PartnerTableRow {
    int32_t partnerId = 0;
    std::u16string name;
    int32_t pictureId = 0;
    float scale = 0;
    int32_t rightMotionTable = 0;
    int8_t rideClass = 0;  // 0, 1 or -1
    uint8_t race = 0;      // index of the race name in the type text
    uint32_t typeBits = 1;  // bit 0 always; 1.._RIDE .. 6.._NOPITEM
    uint8_t partnerKind = 0;
    int32_t value9 = 0;
    int32_t attackType = 0;  // BLOW 1, SLASH 2, STAB 3
    int32_t value12 = 0, value13 = 0, value14 = 0;
    std::array<int32_t, 10> values25{};
    int32_t value40 = 0;
    int32_t skillId = 0;
    int32_t skillValue = 1;
};

struct PartnerSoulRow {
    int32_t itemId = 0;
    int32_t pictureId = 0;
    float scale = 0;
    int32_t rightMotionTable = 0;
};

// The race and type bits of a type text.
void ParsePartnerTypeText(const std::string& text, uint8_t* race, uint32_t* bits);

class CPartnerTables {
public:
    static CPartnerTables& Instance();
    // Each answers whether the text held at least one row.
    bool LoadPartnerTable(const char* text, size_t size);
    bool LoadPartnerMotionTable(const char* text, size_t size);
    bool LoadPartnerSoulTable(const char* text, size_t size);
    void Clear();

    const PartnerTableRow* FindPartner(int32_t partnerId) const;
    // Every partner row in key order.
    const std::map<int32_t, PartnerTableRow>& Partners() const { return partners_; }
    const std::set<int32_t>* FindMotions(int32_t itemId) const;
    const PartnerSoulRow* FindSoul(int32_t itemId) const;

private:
    std::map<int32_t, PartnerTableRow> partners_;
    std::map<int32_t, std::set<int32_t>> motions_;
    std::map<int32_t, PartnerSoulRow> souls_;
};

// The two link keys a partner's row gives a link entry (its skill id and
// skill value); false without a row.
bool PartnerLinkKeys(int32_t partnerId, uint32_t* key1, uint32_t* key2);

// One rule of a partner's AI program: a condition cube and an action cube
// (-1 or 0: none), the seconds and condition value the player typed, the
// index of the target code in kAITargetCodes, the on switch and whether the
// target does not suit the action's skill (the window's, never sent).
struct PartnerAISlot {
    int16_t condition = -1;
    int16_t action = -1;
    int16_t seconds = 0;
    int32_t value = 0;
    int32_t targetIndex = 0;
    uint8_t enabled = 0;
    uint8_t targetWarning = 0;
    bool operator==(const PartnerAISlot&) const = default;
};

inline constexpr int32_t kAISlots = 10;
// A partner's AI program: ten rules and the simple mode with its place in
// kAISimpleModes.
struct PartnerAISet {
    std::array<PartnerAISlot, kAISlots> slots{};
    int32_t simpleMode = 0;
    int32_t simpleIndex = 0;
    bool operator==(const PartnerAISet&) const = default;
};

// The target codes the server knows, by target index; the simple modes in list order.
inline constexpr std::array<int32_t, 4> kAITargetCodes{1, 2, 4, 3};
inline constexpr std::array<int32_t, 8> kAISimpleModes{0, 5, 6, 7, 1, 2, 3, 4};
// The index of a target code (0 when it is none of them); the place of a simple mode (-1 when none).
int32_t AITargetIndexOf(int32_t code);
int32_t AISimpleModeIndexOf(int32_t mode);
void ResetPartnerAISet(PartnerAISet* set);

// One set of the AI data message as received: the arrays with their counts.
struct AISetMessage {
    const uint16_t* conditions = nullptr;
    int32_t conditionCount = 0;
    const uint8_t* values = nullptr;
    int32_t valueCount = 0;
    const uint8_t* codes = nullptr;
    int32_t codeCount = 0;
    const uint16_t* actions = nullptr;
    int32_t actionCount = 0;
    const uint16_t* seconds = nullptr;
    int32_t secondCount = 0;
    uint16_t mask = 0;
    uint8_t simpleMode = 0;
};

struct PartnerParams {
    uint8_t level = 255;
    int32_t levelValue = 0;
    uint8_t equipLevel = 255;
    std::array<int32_t, 3> values{-1, -1, -1};
    std::array<int16_t, 27> status{};
    int32_t partnerKind = -1;
    int32_t attackType = -1;
    std::array<int32_t, 2> pair{-1, -1};
    int32_t typeValue = -1;
    std::array<int32_t, 6> bytes{-1, -1, -1, -1, -1, -1};
};

// The live state of one partner.
class PartnerInfo {
public:
    PartnerInfo() { Reset(); }
    virtual ~PartnerInfo() = default;

    void Reset();
    void CopyFrom(const PartnerInfo& other) { *this = other; }
    void ResetLocal() { CopyFrom(PartnerInfo{}); }
    // From the owned item of the serial (nothing when the item is not owned).
    void SetFromItem(int32_t serial, uint8_t level, int32_t levelValue, uint8_t transformed, uint8_t equipLevel,
                     uint8_t byte9, int32_t timerA, uint8_t byte6, int16_t value9, int32_t timerB);
    void RefreshName();
    void SetLevel(uint8_t level) { params_.level = level; }
    void SetLevelValue(int32_t value) { params_.levelValue = value; }
    void SetEquipLevel(uint8_t level) { params_.equipLevel = level; }
    // The three values and 19 status values (positions 0..14, 17, 18, 24, 25).
    void SetStatus(const int32_t values[3], const int16_t status[19]);
    void SetTypeAndBytes(const int8_t bytes[6], int16_t typeValue);
    void SetTypeValue(int16_t value) { params_.typeValue = value; }
    void SetPair(int32_t a, int32_t b) { params_.pair = {a, b}; }
    void SetParams(const PartnerParams& params) { params_ = params; }
    void SetTimerA(int32_t value, int16_t word);
    void SetTimerB(int32_t value);
    // which 0: the custom AI's first-AI flag (above 0: the second rule set
    // and the fifth simple AI type are open); which 1: the usable slot count
    // of set `index` (0 or 1).
    void SetAiSetting(int32_t which, uint8_t value, int32_t index);
    uint8_t GetAiSetting(int32_t which, int32_t index) const;
    // The simple AI type (0..4; 255, read as -1, until one arrives).
    void SetByte6(uint8_t v) { byte6_ = v; }
    int8_t SimpleAIType() const { return static_cast<int8_t>(byte6_); }
    bool FifthSimpleAITypeOpen() const { return ai_ > 0; }
    void SetByte9(uint8_t v) { byte9_ = v; }
    // Builds set `index` from the message: a condition cube whose values the
    // player may not set takes the cube's default value and target.
    void StoreAISetFromMessage(const AISetMessage& message, int32_t index);
    void SetAISet(const PartnerAISet& set, int32_t index);
    // Flag 1: the usable slot count of the set; flag 0: the second-set flag.
    int32_t GetAISlotCount(int32_t flag, int32_t index) const;
    void SetAIFlag(int32_t flag, uint8_t value, int32_t index);
    // Appends the cube to the list of its type; false for an unknown cube.
    bool AddActcube(int16_t cubeId);
    // Four lists of ids with their counts; a list ends at its first id <= 0.
    void FillCubeLists(const int16_t* const ids[4], const int32_t counts[4]);

    const std::u16string& GetName() const { return name_; }
    int32_t GetSerial() const { return serial_; }
    const PartnerParams& Params() const { return params_; }
    const PartnerAISet& AISet(int32_t index) const { return aiSets_[static_cast<size_t>(index & 1)]; }
    const std::vector<int16_t>& CubeList(int32_t type) const { return cubeLists_[static_cast<size_t>(type & 3)]; }
    int32_t TimerAValue() const { return timerA_; }
    uint32_t TimerAStart() const { return timerAStart_; }
    int32_t TimerBValue() const { return timerB_; }
    uint32_t TimerBStart() const { return timerBStart_; }
    bool IsTransformed() const { return transformed_ != 0; }
    // The speech balloon's colour index (0..9) and the trust rate in hundredths.
    uint8_t BalloonColour() const { return byte9_; }
    int16_t TrustRate() const { return word9_; }

private:
    void TakeName(int32_t serial);
    std::u16string name_;
    int32_t serial_ = -1;
    PartnerParams params_;
    std::array<PartnerAISet, 2> aiSets_{};
    std::array<std::vector<int16_t>, 4> cubeLists_{};
    uint8_t byte6_ = 255;
    int32_t timerA_ = 0;
    uint32_t timerAStart_ = 0;
    int32_t timerB_ = 0;
    uint32_t timerBStart_ = 0;
    uint8_t ai_ = 1;
    std::array<uint8_t, 2> aiSub_{5, 5};
    uint8_t byte9_ = 0;
    int16_t word9_ = 0;
    int32_t value9_ = 0;
    uint8_t transformed_ = 0;
};

// What the partner care messages keep of the current partner: its values,
// timer, rank, meal state, equipment and action cube value.
struct PartnerCare {
    static constexpr uint32_t kNoStart = 0xFFFFFFFFu;
    uint32_t p1 = 0;
    uint8_t p2 = 0;
    int32_t timer = 0;  // T
    uint32_t timerStart = 0;
    uint8_t rank = 0;
    uint16_t rankValue = 0;
    int32_t meal = -1;  // M: -1 none; below 1 the partner is hungry
    uint32_t mealStart = kNoStart;
    uint16_t mealNumber = 0;
    uint16_t cubeValue = 0;
    uint32_t experience = 0;
    std::map<uint8_t, uint32_t> equipment;  // partner slot -> item serial
    std::array<std::pair<uint32_t, uint32_t>, 3> pairs{};
    int32_t keptEffect = -1;  // the effect the own player keeps while T runs
};

// The manager's current-partner record: the partner and seven values.
struct CurrentPartnerRecord {
    PartnerInfo info;
    PartnerCare care;
    // A partner is active (the record was filled from its item).
    bool Active() const { return info.GetSerial() > 0; }
    std::array<int32_t, 7> links{-1, -1, -1, -1, -1, -1, -1};
    // Back to a record of no partner, the lists' storage released.
    void InitCurrent() {
        info = PartnerInfo{};
        care = PartnerCare{};
        links.fill(-1);
    }
    // Values 1..7 := a, c, e, g, b, d, f.
    void SetLinks(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
        links = {a, c, e, g, b, d, f};
    }
};
CurrentPartnerRecord& GetCurrentPartner();

#pragma once
// The flying castle's and the farm's state as the castle, farm and garden
// messages keep it for the whole process: the castle furniture with its
// expansions (whose picture a booth shows), the attraction units, and the
// farm units with their crops' growth. Lookups compare the first field of a
// record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct CastleExpansionEntry {
    static constexpr int32_t kMaxExpansions = 10;

    int32_t castleId = 0;
    int32_t pictureId = 0;  // the model a booth shows
    // Bit 1, 2, 4 or 8 for each expansion whose function kind is 1..4
    // (booth, furnishing, shop, NPC), combined by exclusive or.
    uint32_t flags = 0;
    int32_t itemId = 0;
    int16_t setValue = 0;
    int32_t partModel = 0;
    std::array<uint16_t, kMaxExpansions> expansionIds{};
    std::array<uint8_t, kMaxExpansions> expansionLevels{};
    int32_t expansionCount = 0;
    int32_t value = 0;
};

class CastleExpansionList {
public:
    static CastleExpansionList& Instance();
    // A cleared entry, then every record of the id copied over it (the last
    // one wins).
    void CopyEntry(CastleExpansionEntry* out, int32_t castleId) const;
    // The last record of the id, or nothing.
    std::optional<CastleExpansionEntry> CopyEntry(int32_t castleId) const;
    // Updates every record of the id; appends one (no expansions) when none.
    void Upsert(int32_t castleId, int32_t itemId, int16_t setValue, int32_t partModel, int32_t pictureId);
    // Every record of the entry's id becomes the entry; appended when none.
    void Set(const CastleExpansionEntry& entry);
    // For every record of the id: the first count (at most 10) expansions
    // and their levels, the flags of their function kinds, and the value.
    void SetExpansions(int32_t castleId, const uint16_t* ids, int32_t count, const uint8_t* levels, int32_t value);
    void Remove(int32_t castleId);
    uint32_t GetFlags(int32_t castleId) const;
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

private:
    std::vector<CastleExpansionEntry> entries_;
};

struct CastleUnitEntry {
    int32_t id = 0;
    int32_t pictureId = 0;  // the unit's model
    uint8_t unitLevel = 0;
    uint8_t state = 0;  // 2 allows fishing
};

class CastleUnitStateList {
public:
    static CastleUnitStateList& Instance();
    // The last record of the id, or zeros.
    void GetEntry(CastleUnitEntry* out, int32_t id) const;
    // The last record of the id, or nothing.
    std::optional<CastleUnitEntry> GetEntry(int32_t id) const;
    void Upsert(int32_t id, int32_t pictureId, uint8_t unitLevel, uint8_t state);
    void Set(const CastleUnitEntry& entry) { Upsert(entry.id, entry.pictureId, entry.unitLevel, entry.state); }
    void SetValue(int32_t id, int32_t pictureId);
    void SetByte(int32_t id, uint8_t unitLevel);
    void Remove(int32_t id);
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

private:
    std::vector<CastleUnitEntry> entries_;
};

struct FarmUnitEntry {
    int32_t key = 0;
    int32_t value1 = 0;
    int32_t cropItemId = 0;
    int32_t value3 = 0;
    int32_t remainingTime = 0;
    std::array<int32_t, 4> values{};
    uint32_t updatedMs = 0;   // the client clock at the last write
    int32_t growthStage = 0;  // 0, 1, 2
};

class FarmUnitList {
public:
    static FarmUnitList& Instance();
    // The first record of the key, or zeros.
    void Find(FarmUnitEntry* out, int32_t key) const;
    // Updates every record of the key, else appends; each written record
    // gets the client clock and the growth stage of its crop.
    void Upsert(int32_t key, int32_t value1, int32_t cropItemId, int32_t value3, int32_t remainingTime,
                int32_t valueA, int32_t valueB, int32_t valueC, int32_t valueD);
    void SetValues(int32_t key, int32_t valueA, int32_t valueB, int32_t valueC, int32_t valueD);
    // The model number a unit shows: 0 when the seed-bed table or the list
    // lacks the key; the bed's own model without a crop; else the crop's
    // model of its growth stage.
    int32_t FindModelName(int32_t key) const;
    void Clear() { entries_.clear(); }

    // Stage 2 when the time is up or under a third of the crop's growth
    // time, 1 under two thirds, else 0 (0 for an unknown crop).
    static int32_t GrowthStageOf(int32_t cropItemId, int32_t remainingTime);

private:
    std::vector<FarmUnitEntry> entries_;
};

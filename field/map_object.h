#pragma once
// The records of a map's objects: templates (".otl": model, footprint on the
// cell grid, base angle, flags) and placements (".mod": a template on a
// cell, with a direction, a height and up to ten state slots).
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CVyrBaseModel;

// Template flags.
constexpr uint32_t kTemplateNoRotate = 0x40;   // footprint and offsets never turned
constexpr uint32_t kTemplateUnculled = 0x80;   // out of the culling tree, no range test
constexpr uint32_t kTemplateNeverFade = 0x100;

struct CellRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct MapObjectTemplate {
    static constexpr size_t kMaskBits = 1024;

    std::string name;
    std::string modelName;  // the model description is modelName + ".TXT"
    uint8_t width = 0;
    uint8_t depth = 0;
    float angle = 0.0f;
    uint16_t reserved16 = 0;
    int16_t offsetX = 0;
    int16_t offsetZ = 0;
    uint8_t originX = 0;
    uint8_t originY = 0;
    uint32_t flags = 0;
    std::bitset<kMaskBits> mask{};  // bit k: row k / width, column k % width

    // The model offset turned by the direction (unless flag 0x40).
    void RotateOffset(int32_t direction, float* x, float* z) const;
    // The cells the footprint covers at a cell and direction (inclusive).
    CellRect FootprintRect(int32_t cellX, int32_t cellY, int32_t direction) const;
    // The footprint codes in rectangle order (rows top to bottom).
    std::deque<uint8_t> BuildFootprintQueue(int32_t direction) const;
};

class CMapObject {
public:
    static constexpr int32_t kSlots = 10;

    struct Slot {
        int32_t value = 0;        // 0: the object cannot be used in this state
        std::string textureName;  // "" = no swap texture
    };

    CMapObject();
    virtual ~CMapObject();
    CMapObject(const CMapObject&) = delete;
    CMapObject& operator=(const CMapObject&) = delete;

    void SetSlotName(uint32_t k, const char* name);
    const std::string* GetSlotName(uint32_t k) const;
    int32_t GetSlotValue(uint32_t k) const;
    void SetSlotValue(uint32_t k, int32_t value) {
        if (k < kSlots) slots[k].value = value;
    }
    void SetSlotCount(int32_t n) { slotCount = n; }
    int32_t GetSlotCount() const { return slotCount; }
    uint32_t GetPeriod() const { return period; }
    uint32_t GetStateIndex() const { return stateIndex; }
    // Stores the period and restarts the shared state clock.
    void SetPeriod(uint32_t p);
    void AnimateStates();
    void ClearModel();

    // The shared clock of the state animation, in milliseconds.
    static float& StateClock();

    int32_t id = 0;
    std::string templateName;
    int32_t slotCount = 1;
    std::array<Slot, kSlots> slots{};
    uint32_t period = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
    int8_t direction = 0;
    float height = 0.0f;
    std::unique_ptr<CVyrBaseModel> model;
    uint8_t visible = 1;
    uint8_t faded = 0;
    std::u16string label;
    std::u16string balloon;
    uint8_t balloonHover = 0;
    int32_t cellObjectId = 0;
    int32_t ownerId = 0;
    uint32_t stateIndex = 0;
};

#pragma once
// The rules the three material windows share (the iris card slot extension,
// the DEM reinforcement and the iris card assembly): the candidates the
// server sent, the base, material and support lists built from them, the
// selection slots with their support conflict rules, the fail level, the
// status lines and the request built from a choice. Plain C++ over the owned
// items and the enhancement tables; the windows (material_window.h) draw it.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class MaterialFamily { kExtension, kReinforce, kAssemble };

// Standard colours of the material windows.
namespace material_colour {
constexpr uint32_t kText = 0xFF86411F, kTag = 0xFF5A280F, kWarning = 0xFFFF0033;
constexpr uint32_t kPositive = 0xFF539BFF, kNegative = 0xFFFF3C64, kSuccess = 0xFF0099FF;
}  // namespace material_colour

struct MaterialRow {
    int32_t id = 0;      // item id (card id for the assembly's base cards)
    int32_t serial = 0;  // 0 for rows that stand for an item id only
    int32_t value = 0;   // the item's look value, passed on to its icon
};

struct MaterialStatusLine {
    std::u16string label;
    uint32_t labelColour = material_colour::kText;
    std::u16string value;
    uint32_t valueColour = material_colour::kText;
};

// The request built from a choice. Supports by family: extension and
// assembly {rate-up, prevent, -}; reinforcement {"ELEMENT_RATEUP_NOTKEEP",
// rate-up, "NOTRESET"}. 0 where absent.
struct MaterialLastRequest {
    int32_t baseItemId = 0;
    int32_t baseSerial = 0;
    int32_t baseValue = 0;
    int32_t materialId = 0;
    int32_t nextCardId = 0;
    std::array<int32_t, 3> supports{};
};

// What a window's open message left (its request record), and what the
// result window reads of the last request.
struct MaterialRequest {
    std::vector<uint32_t> bases;      // serials (the assembly: card ids, each once)
    std::vector<uint32_t> materials;  // item ids of materials and supports
    uint32_t fee = 0;
    uint8_t bpFlag = 0;
    int16_t bonusRate = 0;
    MaterialLastRequest last;
    bool pending = false;
    // Copied when the request goes out, for the result window.
    int32_t failLevel = 0;
    std::vector<MaterialStatusLine> statusLines;
    int32_t levelFrom = 0, levelTo = 0;

    // The open message: candidates sorted into bases and materials by the
    // family's table; unknown serials skipped. False without a base.
    bool Open(MaterialFamily family, const uint32_t* serials, int32_t count, uint32_t fee, uint8_t bpFlag,
              int16_t bonusRate);
};

struct IrisCardExtensionRequest : MaterialRequest {
    static IrisCardExtensionRequest& Get();
};
struct DemReinforceRequest : MaterialRequest {
    static DemReinforceRequest& Get();
};
struct IrisCardAssembleRequest : MaterialRequest {
    static IrisCardAssembleRequest& Get();
};
MaterialRequest& GetMaterialRequest(MaterialFamily family);

// Slots: 0 base, 1 material (empty for the assembly), 2.. the supports.
class MaterialModel {
public:
    static constexpr int32_t kBaseList = 0, kMaterialList = 1, kSupportList = 2;
    static constexpr int32_t kBaseSlot = 0, kMaterialSlot = 1, kSupport1 = 2;

    explicit MaterialModel(MaterialFamily family) : family_(family) {}
    MaterialFamily Family() const { return family_; }
    // Supports this family holds (2, or 3 for the reinforcement).
    int32_t SupportSlots() const { return family_ == MaterialFamily::kReinforce ? 3 : 2; }

    // Empties every list and slot and lists the bases of the request.
    void Rebuild(const MaterialRequest& request);
    const std::vector<MaterialRow>& List(int32_t list) const { return lists_[static_cast<size_t>(list)]; }
    int32_t Slot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
    // The row a slot holds, or null.
    const MaterialRow* SlotRow(int32_t slot) const;
    // Rows of the support list that are marked as conflicting, and those
    // highlighted as the second and third supports.
    bool Marked(int32_t row) const;
    bool Highlighted(int32_t row) const;

    void ChooseBase(int32_t row);
    void ChooseMaterial(int32_t row);
    void ChooseSupport(int32_t row);
    // Clears the slot and every later one (a double click or Cancel).
    void ClearFrom(int32_t slot);

    bool HasBase() const { return SlotRow(kBaseSlot) != nullptr; }
    bool OkEnabled() const;
    int32_t FailLevel() const;
    std::vector<MaterialStatusLine> StatusLines() const;
    // The reinforcement's current and target level (0, 0 without a base and material).
    std::pair<int32_t, int32_t> Levels() const;
    // The experience line ("+ base / job") and whether the item's grade lies
    // outside the band; empty without the BP flag or a base.
    std::pair<int32_t, int32_t> Experience(int32_t baseLevel, int32_t jobLevel, int32_t activeRate,
                                           bool* outsideBand) const;
    // The request the current choice makes (empty fields for empty slots).
    MaterialLastRequest BuildRequest() const;
    // Chooses again what the last request chose, as far as the rows remain.
    void Preselect(const MaterialLastRequest& last);

    // Whether two support ids conflict for the chosen base (and material).
    bool Conflicts(int32_t a, int32_t b) const;
    int32_t SupportKind(int32_t id) const;

private:
    struct BaseInfo {
        int32_t grade = 0, slotCount = 0, level = 0, type = 0, rank = 0, klass = 0, nextCard = 0;
        bool valid = false;
    };
    BaseInfo Base() const;
    // The support's rate at the base's step (slot count, target level, rank); -1 without a record.
    int32_t SupportRate(int32_t id) const;
    bool IsCertainRateUp(int32_t id) const;
    int32_t SupportId(int32_t slot) const;
    void FillMaterials();
    void FillSupports();
    void PlaceSupport(int32_t row);
    void RedoMarks();
    void ClearSupportsFrom(int32_t slot);

    MaterialFamily family_;
    std::array<std::vector<MaterialRow>, 3> lists_;
    std::array<int32_t, 5> slots_{-1, -1, -1, -1, -1};
    std::vector<uint8_t> marks_;
    uint8_t bpFlag_ = 0;
    int16_t bonusRate_ = 0;
    uint32_t fee_ = 0;
};

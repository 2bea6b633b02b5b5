#pragma once
// The repair window (normal repair, mode 0, and maximum-durability repair,
// mode 1). Least version: it keeps its two lists, its mode, title key and
// whether it is open; drawing and the confirmation come with the window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One pet of the pet repair list.
struct PetRepairEntry {
    uint32_t petId = 0;
    std::u16string name;
    uint32_t value = 0;
};

class CRepairWnd {
public:
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kMaximum = 1;
    static CRepairWnd& Instance();
    void Reset() { *this = CRepairWnd(); }

    // Takes the item ids as the mode's list; false (the list unchanged) for
    // an empty one.
    bool SetList(int32_t mode, const std::vector<uint32_t>& itemIds);
    const std::vector<uint32_t>& List(int32_t mode) const { return lists_[mode == kMaximum ? 1 : 0]; }
    // Opens in the mode with its title, or only comes to the front when open.
    void Open(int32_t mode, const std::string& titleKey);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    int32_t Mode() const { return mode_; }
    const std::string& TitleKey() const { return titleKey_; }
    int32_t FrontRaises() const { return frontRaises_; }

    // The pet repair list and the pet's repair parameters (shown with
    // "GAME_REPAIR_PARAM_%d" and "GAME_REPAIR_TRANCE").
    void SetPetRepairList(uint32_t value, std::vector<PetRepairEntry> pets) {
        petListValue_ = value;
        pets_ = std::move(pets);
    }
    uint32_t PetListValue() const { return petListValue_; }
    const std::vector<PetRepairEntry>& Pets() const { return pets_; }
    void SetPetRepairParams(uint32_t value, std::vector<uint16_t> params) {
        petParamValue_ = value;
        petParams_ = std::move(params);
    }
    uint32_t PetParamValue() const { return petParamValue_; }
    const std::vector<uint16_t>& PetParams() const { return petParams_; }

private:
    std::array<std::vector<uint32_t>, 2> lists_;
    bool open_ = false;
    int32_t mode_ = kNormal;
    std::string titleKey_;
    int32_t frontRaises_ = 0;
    uint32_t petListValue_ = 0;
    std::vector<PetRepairEntry> pets_;
    uint32_t petParamValue_ = 0;
    std::vector<uint16_t> petParams_;
};

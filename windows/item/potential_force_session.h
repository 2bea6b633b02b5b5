#pragma once
// The potential force session: the items the server offers (8020), the one
// the player chose in the list window (8021 asks for its potentials), the
// potentials offered for it (8022) with the bonus mode and rate, the one
// the player applies (8023) and the answer (8024). It outlives the windows.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One offered potential: the item that carries it, the status it changes
// (0..5) and the lowest and highest change it may bring.
struct PotentialOffer {
    int32_t itemId = 0;
    int8_t type = 0;
    int8_t lowest = 0;
    int8_t highest = 0;
};

// One line of what a potential may change: the status's name and the
// lowest and highest change, each in its colour.
struct PotentialLine {
    std::u16string name;
    uint32_t nameColour = 0;
    std::u16string lowest, highest;
    uint32_t lowestColour = 0, highestColour = 0;
};

namespace potential_force {

constexpr uint32_t kTextColour = 0xFF86411F;
constexpr uint32_t kRiseColour = 0xFF539BFF;
constexpr uint32_t kFallColour = 0xFFFF3C64;
constexpr uint32_t kWarningColour = 0xFFFF0033;
// The answer id of the window's question.
constexpr int32_t kAnswer = 8553;

// The line of an offer (none for a type outside 0..5).
bool LineOf(const PotentialOffer& offer, PotentialLine* line);
// "+n" in blue above 0, "n " in red below, empty at 0.
void ChangeText(int32_t change, std::u16string* text, uint32_t* colour);

// The bonus experience of a step at the item level: base and job values of
// the rows of the two levels, times rate / 100; the warning when the item
// level lies outside the base level's band.
struct BonusExp {
    int32_t first = 0, second = 0;
    bool warning = false;
};
BonusExp ComputeBonusExp(int32_t baseLevel, int32_t jobLevel, int32_t itemLevel, int32_t rate);

}  // namespace potential_force

class PotentialForceSession {
public:
    // The list messages carry at most this many serials, 8022 as many offers.
    static constexpr size_t kMaxSerials = 100;

    static PotentialForceSession& Instance();
    void Reset() { *this = PotentialForceSession(); }

    // 8020: an empty list ends both windows; otherwise the list window opens
    // and the potential force window closes.
    void SetItemList(const uint32_t* serials, int32_t count);
    // The list window's OK on the serial at index: 8021 goes out with it.
    // -1 (nothing sent) outside the list.
    int32_t ChooseItem(int32_t index);
    // 8022: the offers replace the last; with any the window opens.
    void SetOffers(std::vector<PotentialOffer> offers, int8_t bonus, int16_t rate);
    // The potential the player applies (the window's OK).
    void ChoosePotential(int32_t itemId) { chosenPotential_ = itemId; }
    // 8023 for the chosen item and potential; -1 (nothing sent) without an
    // own player or when the send fails.
    int32_t SendRequest();
    // 8024.
    void OnResult(int8_t result, uint16_t value);

    const std::vector<uint32_t>& Serials() const { return serials_; }
    uint32_t ChosenSerial() const { return chosenSerial_; }
    int32_t ChosenItemId() const { return chosenItemId_; }
    int32_t ChosenPotential() const { return chosenPotential_; }
    const std::vector<PotentialOffer>& Offers() const { return offers_; }
    const PotentialOffer* FindOffer(int32_t itemId) const;
    bool BonusMode() const { return bonus_ != 0; }
    int16_t Rate() const { return rate_; }

private:
    std::vector<uint32_t> serials_;
    uint32_t chosenSerial_ = 0;
    int32_t chosenItemId_ = 0;
    std::vector<PotentialOffer> offers_;
    int32_t chosenPotential_ = 0;
    int8_t bonus_ = 0;
    int16_t rate_ = 0;
};

#pragma once
// The realm's Iris card holder: the player's album of the sample cards.
// The opening (7652 with the album's name, 7651 with page 1's counts) and
// the answers to the holder's requests: a page (7650) with its counts
// (18 for the album pages, 100 for the keepsakes' page 2001), a take-out
// (7655) granted while enough cards are held (7656), and the holder's
// closing (7653), after which the cards the player had brought along are
// filed into the holder and reported card by card (7660).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace realm {

inline constexpr const char* kRealmCardHolderName = "Rowan's album";

class CardHolderSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    CardHolderSession();
    // The records that open the holder on page 1.
    Records OpeningRecords() const;
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // How many of the card the album holds.
    int32_t Held(uint32_t cardId) const;
    int32_t Closes() const { return closes_; }

private:
    std::vector<uint8_t> PageRecord(uint16_t pageKey) const;

    std::map<uint32_t, int32_t> held_;
    int32_t closes_ = 0;
};

}  // namespace realm

#pragma once
// The realm's possession catalogue: characters of the realm offer their
// items for possession at the four places (the right hand holds seven offers
// over two pages, the left hand three, the chest none, the armour one whose
// item the item table does not know). A page request (6030) is answered
// with its entries (6031) and the page (6032; page 0 asks for the last
// page); a pick or an update (6033) with the offer's possession status
// (6034), an unknown offer with result -1.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// Realm item serials of the offers: 1500..1511.
inline constexpr uint32_t kRealmOfferFirstSerial = 1500;
// An offer's entry id (the field's possession item id).
inline constexpr uint32_t kRealmOfferEntryBase = 1000000000;

struct RealmOffer {
    uint8_t place = 0;
    uint32_t serial = 0;
    uint32_t itemId = 0;
    std::string owner;
    uint8_t cellX = 0, cellY = 0;
    uint32_t EntryId() const { return kRealmOfferEntryBase + serial; }
};
const std::vector<RealmOffer>& RealmOffers();

class TransCatalogKeeper {
public:
    static bool Handles(uint16_t id);
    static std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // The entries of a place's page (1-based; 0 the last page) and the page
    // number the answer carries.
    static std::vector<RealmOffer> Page(uint8_t place, uint16_t page, uint16_t* shownPage);
};

}  // namespace realm

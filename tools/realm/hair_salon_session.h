#pragma once
// The realm's hair try-on: the chat line "/hairticket" hands the character
// two hair tickets (serials 1540 and 1541: a wave and a braid ticket) and
// opens the hair try-on for a hair item (1558, mode 0); "/hairsalon" opens
// it at the hairdresser (mode 1) and "/haircatalogue" the catalogue (mode
// 2). A change (1559) with a ticket it handed out, or at the hairdresser,
// is granted (1560 result 0, which shows the stylist's talk); a ticket it
// does not know is refused (result -1); the cancel form is only noted.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmWaveTicketSerial = 1540, kRealmBraidTicketSerial = 1541;
inline constexpr uint32_t kRealmWaveTicketItem = 6750, kRealmBraidTicketItem = 6751;

class HairSalonSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The opening of a mode (1558).
    static std::vector<uint8_t> OpeningRecord(uint32_t mode);
    // What a chat line asks for; empty for other lines.
    Records AnswerChat(const std::string& line) const;
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);

    int32_t Changes() const { return changes_; }
    int32_t Cancels() const { return cancels_; }

private:
    int32_t changes_ = 0;
    int32_t cancels_ = 0;
};

}  // namespace realm

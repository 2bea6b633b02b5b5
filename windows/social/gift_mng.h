#pragma once
// The gift manager (CGiftMng): gifts the lobby delivers (up to ten items with
// counts, a sender and a message), listed as unopened until the game server
// hands the items over, and the gifts read back from their logs. Main
// thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/social/mail_logs.h"

// The mail list's entry of a gift: id, time, unread while unopened, the
// sender as name and the message as body.
MailRecord GiftEntryOf(const GiftRecord& gift);

class CGiftMng {
public:
    static CGiftMng& GetInstance();

    std::vector<GiftRecord> gifts;
    int32_t iconSound = 0;

    // Lobby 500: ignored for a listed id; otherwise the items with an id are
    // packed to the front with their counts, the gift is listed unopened,
    // the gift icon opens and the mail list gets its entry. False when the
    // id was listed.
    bool OnGiftArrived(int32_t id, const std::u16string& sender, const std::u16string& message, const uint32_t* items,
                       size_t itemCount, const uint16_t* counts, size_t countCount, uint32_t time);
    GiftRecord* Find(int32_t id);
    // Removes the gift, its log (silently) and its mail-list entry; closes
    // the read window when it shows it.
    void DeleteGift(int32_t id);
    bool HasUnopenedGift() const;
    // Reads the own character's gift logs (no items, opened).
    void LoadGiftLogs();
    void Clear() { gifts.clear(); }
};

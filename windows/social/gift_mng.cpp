/*
 * Keeps the received gifts in one vector and brings the gift icon, the read window and the mail
 * list in line when it changes. An arriving gift is stored first, then the icon opens and the mail
 * list gets an entry built from the record. Deleting works through the log, the vector, the read
 * window and the mail list in turn. Reading logs back only fills the vector.
 */
#include "windows/social/gift_mng.h"

#include <algorithm>

#include "windows/social/gift_windows.h"
#include "windows/social/mail_mng.h"

MailRecord GiftEntryOf(const GiftRecord& gift) {
    MailRecord entry;
    entry.id = gift.id;
    entry.time = gift.time;
    entry.unread = gift.unopened;
    entry.name = gift.sender;
    entry.body = gift.message;
    return entry;
}

CGiftMng& CGiftMng::GetInstance() {
    static CGiftMng mng;
    return mng;
}

bool CGiftMng::OnGiftArrived(int32_t id, const std::u16string& sender, const std::u16string& message,
                             const uint32_t* items, size_t itemCount, const uint16_t* counts, size_t countCount,
                             uint32_t time) {
    if (Find(id) != nullptr) return false;
    GiftRecord gift;
    gift.id = id;
    gift.sender = sender;
    gift.message = message;
    size_t filled = 0;
    // Empty slots are skipped, so items {0, 7, 0, 9} with counts {1, 2, 3, 4} are stored as {7, 9}
    // and {2, 4}. The count comes from the item's original slot and is 0 where the count array is
    // shorter.
    for (size_t slot = 0; slot < std::min(itemCount, kGiftSlots); ++slot) {
        if (items[slot] == 0) continue;
        gift.items[filled] = static_cast<int32_t>(items[slot]);
        gift.counts[filled] = slot < countCount ? counts[slot] : 0;
        ++filled;
    }
    gift.time = static_cast<int32_t>(time);
    gift.unopened = 1;
    gifts.push_back(gift);
    OpenGiftIconWnd();
    const MailRecord entry = GiftEntryOf(gift);
    CMailMng::GetInstance().SetGiftEntries(&entry);
    return true;
}

// The pointer leads into the vector, so a later push_back or erase can leave it dangling; look the
// gift up again after either.
GiftRecord* CGiftMng::Find(int32_t id) {
    const auto it = std::find_if(gifts.begin(), gifts.end(), [id](const GiftRecord& g) { return g.id == id; });
    return it == gifts.end() ? nullptr : &*it;
}

void CGiftMng::DeleteGift(int32_t id) {
    const auto it = std::find_if(gifts.begin(), gifts.end(), [id](const GiftRecord& g) { return g.id == id; });
    if (it == gifts.end()) return;
    // Has to precede the erase, which invalidates the iterator read here.
    RemoveGiftLog(*it);  // a gift without a log is removed all the same
    gifts.erase(it);
    if (CGiftReadWnd* window = GetGiftReadWnd(); window != nullptr && window->ShownGiftId() == id) CloseGiftReadWnd();
    CMailMng::GetInstance().RemoveGiftEntry(id);
}

bool CGiftMng::HasUnopenedGift() const {
    return std::any_of(gifts.begin(), gifts.end(), [](const GiftRecord& g) { return g.unopened != 0; });
}

void CGiftMng::LoadGiftLogs() {
    ReadMailLogs(MailLogKind::Gift, [this](const ParsedMailLog& log) {
        // Time, id and sender must all match, so loading the same logs twice adds nothing.
        const bool listed = std::any_of(gifts.begin(), gifts.end(), [&](const GiftRecord& g) {
            return g.time == log.time && g.id == log.id && g.sender == log.name;
        });
        if (listed) return;
        GiftRecord gift;
        gift.id = log.id;
        gift.time = log.time;
        gift.sender = log.name;
        gift.message = log.body;
        gifts.push_back(std::move(gift));
    });
}

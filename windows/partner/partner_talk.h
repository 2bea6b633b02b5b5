#pragma once
// The partner talk manager `CPartnerTalkMng` (least version): the partner
// whose custom talk lines it keeps, the lines by talk id, and the item id
// whose lines were last selected. The talk window comes with the partner
// windows. Main thread only.
#include <cstdint>
#include <map>
#include <string>

struct PartnerTalkLine {
    std::u16string text;
    uint8_t setting = 0;
};

class CPartnerTalkMng {
public:
    static CPartnerTalkMng& Instance();
    void Reset() { *this = CPartnerTalkMng{}; }
    // The lines of the partner item are selected for the partner.
    void SelectForItem(int32_t itemId) {
        selectedItemId = itemId;
        ++selections;
    }
    const PartnerTalkLine* FindLine(uint32_t talkId) const;

    uint32_t partnerId = 0;
    std::map<uint32_t, PartnerTalkLine> lines;
    int32_t selectedItemId = 0;
    int32_t selections = 0;
};

// The emotion window (least version): how often it was redrawn while open.
struct EmotionWindow {
    bool open = false;
    int32_t redraws = 0;
    void RedrawIfOpen() {
        if (open) ++redraws;
    }
};
EmotionWindow& GetEmotionWindow();

// The partner options the messages read (the option window sets them).
struct PartnerOptions {
    bool announcementsOff = false;  // no experience and trust lines for in-use partners
};
PartnerOptions& GetPartnerOptions();

#include "windows/partner/partner_talk.h"

CPartnerTalkMng& CPartnerTalkMng::Instance() {
    static CPartnerTalkMng mng;
    return mng;
}

const PartnerTalkLine* CPartnerTalkMng::FindLine(uint32_t talkId) const {
    const auto it = lines.find(talkId);
    return it != lines.end() ? &it->second : nullptr;
}

EmotionWindow& GetEmotionWindow() {
    static EmotionWindow window;
    return window;
}

PartnerOptions& GetPartnerOptions() {
    static PartnerOptions options;
    return options;
}

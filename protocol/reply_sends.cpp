/*
 * Each reply slot is bound to its session send function, and one table of them is shared by all
 * callers.
 */
#include "protocol/reply_sends.h"

#include "session/game_send.h"
#include "session/ranking_requests.h"

ReplySends DefaultReplySends() {
    ReplySends sends;
    sends.abyssTeamListPage = [](int32_t page) { return SendAbyssTeamListPage(page); };
    sends.abyssRanking = [](int32_t page) { return SendAbyssRankingRequest(page); };
    sends.partnerProtectList = [](int32_t page, int32_t searchId, int32_t flag) {
        return SendPartnerProtectList(page, searchId, flag);
    };
    sends.partnerMeal = [](int32_t partnerId, int32_t foodSerial) { return SendPartnerMeal(partnerId, foodSerial); };
    return sends;
}

ReplySends& GetReplySends() {
    // Built on the first call. Callers get a mutable reference, so a replaced function stays in
    // place until it is set back.
    static ReplySends sends = DefaultReplySends();
    return sends;
}

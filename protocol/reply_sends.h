#pragma once
// The messages that the abyss, partner-protect and partner handlers send in
// reply to the server; tests replace them to see what was sent.
#include <cstdint>
#include <functional>

struct ReplySends {
    std::function<int32_t(int32_t page)> abyssTeamListPage;  // 8931
    std::function<int32_t(int32_t page)> abyssRanking;       // lobby 560
    std::function<int32_t(int32_t page, int32_t searchId, int32_t flag)> partnerProtectList;  // 9051
    std::function<int32_t(int32_t partnerId, int32_t foodSerial)> partnerMeal;                 // 8603
};
ReplySends& GetReplySends();
ReplySends DefaultReplySends();

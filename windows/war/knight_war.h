#pragma once
// The knight war state the group battle windows show (least versions of the
// registration, battle and result windows, "GrpBtlRegWin", "GrpBtlWin" and
// "GrpBtlResultWin"): the war header, the four orders with their scores, the
// state mark, merits, map marks, results and the per-order rankings. The
// windows keep the battle kind they were opened with. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

class GroupBattleWindow : public WindowRecord {
public:
    void OpenWith(int32_t kind) {
        battleKind = kind;
        Open();
        Refresh();
    }
    int32_t battleKind = 0;
};

struct KnightWarMerit {
    uint8_t order = 0;
    std::array<uint8_t, 3> bytes{};
    std::array<uint32_t, 4> values{};
    std::array<uint8_t, 3> marks{};
};

struct KnightWarRankEntry {
    uint32_t id = 0;
    std::u16string name;
};

struct KnightWarRanking {
    uint32_t value = 0;
    std::array<KnightWarRankEntry, 10> entries{};
};

struct KnightWarState {
    std::array<uint32_t, 7> header{};     // values 1..5, 10 and 11 of the registration
    std::array<uint32_t, 4> orderIds{};
    std::array<uint32_t, 4> scores{};
    int32_t emblemRefreshes = 0;          // the order emblems were looked up afresh
    std::array<uint8_t, 2> orderValues{};
    std::array<uint32_t, 2> values{};
    uint32_t value = 0;                   // 7026
    int32_t state = 0;                    // 2 while the state mark is set
    uint16_t stateMark = 0;
    bool firstStateFlag = false;
    std::vector<KnightWarMerit> merits;
    // 7016: the world map's war marks.
    int32_t markRefreshes = 0;
    std::vector<std::array<uint8_t, 2>> mapMarks;
    // 7020.
    std::vector<std::pair<uint8_t, uint32_t>> resultOrders;  // flag and order id
    std::array<uint32_t, 8> resultValues{};
    std::array<uint32_t, 2> resultTotals{};
    std::array<KnightWarRanking, 4> rankings{};
    GroupBattleWindow registration;
    GroupBattleWindow battle;
    GroupBattleWindow result;
};
KnightWarState& GetKnightWarState();
void ResetKnightWarState();

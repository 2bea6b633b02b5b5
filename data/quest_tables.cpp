/*
 * Reads quests into one map and the details of their tasks into another. The three detail files
 * order their columns differently, so each loader passes its own column map to one shared row
 * reader, which also stamps the kind of task on the record. All three fill the map that FindDetail
 * searches.
 */
#include "data/quest_tables.h"

#include <cstring>

#include "data/table_decl.h"

namespace {

constexpr int32_t kSubjugate = 1, kGather = 2, kTransport = 4;

// Columns of one detail file; -1 leaves the field at 0.
struct DetailColumns {
    int32_t kind;
    int32_t param1, expKind, expValue, param2, jobExpKind, jobExpValue, param3, param4, param5;
    int32_t material, ep, cp;
    int32_t extra[3];
    // Index k of the three arrays describes one target: for k = 1 a gather row gives id, minimum
    // and maximum from columns 21, 22 and 23.
    int32_t targetIds[3], targetMin[3], targetMax[3];
    int32_t transport1, transport2, gatherOption;
};

constexpr DetailColumns kGatherColumns{kGather, 1, 9, 10, 2, 12, 13, 3, 15, 16, 7, 5, 6, {-1, -1, -1},
                                       {18, 21, 24}, {19, 22, 25}, {20, 23, 26}, -1, -1, 27};
constexpr DetailColumns kSubjugateColumns{kSubjugate, 1, 10, 11, 2, 13, 14, 3, 16, 17, 7, 5, 6, {19, 20, 21},
                                          {22, 25, 28}, {23, 26, 29}, {24, 27, 30}, -1, -1, 31};
// Minimum and maximum name the same columns here, so both get one value: for k = 0 each comes from
// column 20.
constexpr DetailColumns kTransportColumns{kTransport, 3, 10, 11, 4, 13, 14, 5, 16, 17, 9, 7, 8, {-1, -1, -1},
                                          {19, 21, 23}, {20, 22, 24}, {20, 22, 24}, 1, 2, -1};

// The test comes first because -1 is only a marker and must not reach Int as a column number.
int32_t Column(const TableRow& r, int32_t k) { return k < 0 ? 0 : r.Int(k); }

QuestDetailRecord ReadDetail(const TableRow& r, const DetailColumns& c) {
    QuestDetailRecord d;
    d.id = r.Int(0);
    d.kind = c.kind;
    d.param1 = Column(r, c.param1);
    d.expKind = Column(r, c.expKind);
    d.expValue = Column(r, c.expValue);
    d.param2 = Column(r, c.param2);
    d.jobExpKind = Column(r, c.jobExpKind);
    d.jobExpValue = Column(r, c.jobExpValue);
    d.param3 = Column(r, c.param3);
    d.param4 = Column(r, c.param4);
    d.param5 = Column(r, c.param5);
    d.materialReward = Column(r, c.material);
    d.epReward = Column(r, c.ep);
    d.cpReward = Column(r, c.cp);
    for (int32_t k = 0; k < 3; ++k) {
        d.extra[k] = Column(r, c.extra[k]);
        d.targetIds[k] = Column(r, c.targetIds[k]);
        d.targetMin[k] = Column(r, c.targetMin[k]);
        d.targetMax[k] = Column(r, c.targetMax[k]);
    }
    d.transportValue1 = Column(r, c.transport1);
    d.transportValue2 = Column(r, c.transport2);
    d.gatherOption = Column(r, c.gatherOption);
    return d;
}

std::optional<QuestRecord> ReadQuest(const TableRow& r) {
    QuestRecord q;
    q.id = r.Int(0);
    q.name = r.Text(1);
    q.kind = r.Int(2);
    q.detailId = r.Int(3);
    q.timeLimit = r.Int(4);
    // If column 9 reads as 0, its raw text decides below: with a count of 2, "0" stays 0 while
    // other text gives -1. With a count of 0 the id stays 0 either way.
    q.rewardItemId = r.Int(9);
    q.rewardItemCount = r.Int(10);
    // A reward count without a readable item id names an unknown item.
    if (q.rewardItemId == 0 && std::strcmp(r.Raw(9), "0") != 0 && q.rewardItemCount > 0) q.rewardItemId = -1;
    q.value11 = r.Int(11);
    q.value12 = r.Int(12);
    q.value13 = r.Int(13);
    return q;
}

}  // namespace

// Parses into a local map and moves it over the old one only on success, so a failed load leaves
// the earlier quests in place.
bool CQuestContainer::LoadQuests(const char* text, size_t size) {
    std::map<int32_t, QuestRecord> quests;
    if (!LoadKeyedTable(quests, &QuestRecord::id, TableLayout{"quest.csv"}, text, size, ReadQuest)) return false;
    quests_ = std::move(quests);
    return true;
}

// The detail loaders share one id space: a row whose id is already present replaces that record,
// even one of another kind. Without ClearDetails before a reload, ids gone from the new text stay.
bool CQuestContainer::LoadTransport(const char* text, size_t size) {
    return LoadKeyedTable(details_, &QuestDetailRecord::id, TableLayout{"transport.csv"}, text, size,
                          [](const TableRow& r) { return std::optional(ReadDetail(r, kTransportColumns)); });
}

bool CQuestContainer::LoadGather(const char* text, size_t size) {
    return LoadKeyedTable(details_, &QuestDetailRecord::id, TableLayout{"gather.csv"}, text, size,
                          [](const TableRow& r) { return std::optional(ReadDetail(r, kGatherColumns)); });
}

bool CQuestContainer::LoadSubjugate(const char* text, size_t size) {
    return LoadKeyedTable(details_, &QuestDetailRecord::id, TableLayout{"subjugate.csv"}, text, size,
                          [](const TableRow& r) { return std::optional(ReadDetail(r, kSubjugateColumns)); });
}

const QuestRecord* CQuestContainer::FindQuest(int32_t id) const { return FindIntKeyRecord(quests_, id); }
const QuestDetailRecord* CQuestContainer::FindDetail(int32_t id) const { return FindIntKeyRecord(details_, id); }

CQuestContainer& CQuestContainer::Instance() {
    static CQuestContainer instance;
    return instance;
}

/*
 * Turns the title and bingo CSV texts into records kept in maps by id, and answers lookups from
 * them. Each loader passes a row reader to LoadKeyedTable together with the member that serves as
 * the key, so the column layout lives in the readers alone. Titles, conditions and connectors are
 * loaded separately, and ComposeTitle joins titles and connectors at call time, so both tables
 * must be loaded before it gives a full text.
 */
#include "data/title_tables.h"

#include "data/table_decl.h"

namespace {

// Passed for the condition text alone; the other texts with line breaks use the default of
// TextWithBreaks.
constexpr size_t kConditionTextChars = 1024;

// Columns of the bits 0..15 of the three job masks; each row is one mask.
constexpr int32_t kJobMaskColumns[3][16] = {
    {14, 15, 16, 50, 17, 18, 19, 51, 20, 21, 22, 52, 23, 24, 25, 53},
    {26, 27, 28, 54, 29, 30, 31, 55, 32, 33, 34, 56, 35, 36, 37, 57},
    {38, 39, 40, 58, 41, 42, 43, 59, 44, 45, 46, 60, 47, 48, 49, 61},
};

// Each flag column's number shifted to its bit and ORed in, unmasked: a
// value of 2 or more also sets higher bits.
template <size_t N>
uint32_t OrFlagColumns(const TableRow& r, const int32_t (&columns)[N]) {
    // The cast comes before the shift so that a negative cell is shifted as an unsigned number: -1
    // in the column of bit 2 would set bit 2 and all bits above it.
    uint32_t mask = 0;
    for (size_t bit = 0; bit < N; ++bit) mask |= static_cast<uint32_t>(r.Int(columns[bit])) << bit;
    return mask;
}

std::optional<TitleRecord> ReadTitle(const TableRow& r) {
    TitleRecord t;
    t.id = r.Int(0);
    t.value1 = r.Int(1);
    t.name = r.Text(2);
    t.iconIndex = r.Int(3);
    t.description = r.TextWithBreaks(4);
    // The braced list fixes N, and the position in it gives the bit: column 7 is bit 0 and column
    // 8 is bit 1.
    t.sexMask = OrFlagColumns(r, {7, 8});
    t.raceMask = OrFlagColumns(r, {9, 10, 11, 12});
    t.baseJobMask = OrFlagColumns(r, {13, 62});
    // Columns 14 to 49 supply three bits out of each four, and columns 50 to 61 supply bits 3, 7,
    // 11 and 15. Column 61 thus ends up as bit 15 of jobMask3.
    t.jobMask1 = OrFlagColumns(r, kJobMaskColumns[0]);
    t.jobMask2 = OrFlagColumns(r, kJobMaskColumns[1]);
    t.jobMask3 = OrFlagColumns(r, kJobMaskColumns[2]);
    // The 23 entries take columns 63 to 85, right up to the count in column 86.
    ReadIntColumns(r, t.params, 63);
    t.conditionCount = r.Int(86);
    // All 18 slots are filled whatever conditionCount says. Id and amount alternate, so slot 1
    // reads columns 89 and 90.
    for (int32_t k = 0; k < 18; ++k) {
        t.conditionIds[k] = r.Int(87 + 2 * k);
        t.conditionAmounts[k] = r.Int64(88 + 2 * k);
    }
    return t;
}

std::optional<TitleConditionRecord> ReadCondition(const TableRow& r) {
    return TitleConditionRecord{r.Int(0), r.TextWithBreaks(1, kConditionTextChars), r.Int(2), r.Int(3)};
}

std::optional<BingoCellRecord> ReadCell(const TableRow& r) {
    // The values follow the member order of the record, which puts column 6 ahead of the two
    // texts.
    return BingoCellRecord{r.Int(0), r.Int(6), r.TextWithBreaks(1), r.TextWithBreaks(2)};
}

std::optional<BingoRewardRecord> ReadReward(const TableRow& r) {
    // Title and count are swapped against the file: column 3 goes to titleId and column 2 to
    // count. Reordering the members of the record would silently mix them up, as all are int32_t.
    return BingoRewardRecord{r.Int(0), r.Int(1), r.Int(3), r.Int(2)};
}

}  // namespace

bool CCharaTitleContainer::LoadTitles(const char* text, size_t size) {
    return LoadKeyedTable(titles_, &TitleRecord::id, TableLayout{"title_info.csv"}, text, size, ReadTitle);
}

bool CCharaTitleContainer::LoadConditions(const char* text, size_t size) {
    return LoadKeyedTable(conditions_, &TitleConditionRecord::id, TableLayout{"title_if.csv"}, text, size,
                          ReadCondition);
}

bool CCharaTitleContainer::LoadConnectors(const char* text, size_t size) {
    return LoadKeyedTable(connectors_, &TitleConnectorRecord::id, TableLayout{"title_connect.csv"}, text, size,
                          [](const TableRow& r) {
                              // Index() gives the row's position among the data rows, so a
                              // repeated id takes the position of the later row along with its
                              // text.
                              return std::optional<TitleConnectorRecord>(
                                  TitleConnectorRecord{r.Int(0), r.Index(), r.Text(1), r.Text(2)});
                          });
}

const TitleRecord* CCharaTitleContainer::FindTitle(int32_t id) const { return FindIntKeyRecord(titles_, id); }
const TitleConditionRecord* CCharaTitleContainer::FindCondition(int32_t id) const {
    return FindIntKeyRecord(conditions_, id);
}
const TitleConnectorRecord* CCharaTitleContainer::FindConnector(int32_t id) const {
    return FindIntKeyRecord(connectors_, id);
}

std::u16string CCharaTitleContainer::ComposeTitle(int32_t leftId, int32_t connectorId, int32_t rightId) const {
    std::u16string text;
    if (const TitleRecord* left = FindTitle(leftId)) text += left->description;
    if (const TitleConnectorRecord* connector = FindConnector(connectorId)) text += connector->text;
    if (const TitleRecord* right = FindTitle(rightId)) text += right->description;
    return text;
}

CCharaTitleContainer& CCharaTitleContainer::Instance() {
    // Built on the first call and shared from then on; separate containers can still be created,
    // as the tests do.
    static CCharaTitleContainer instance;
    return instance;
}

bool CBingoContainer::LoadCells(const char* text, size_t size) {
    return LoadKeyedTable(cells_, &BingoCellRecord::id, TableLayout{"bingo_info.csv"}, text, size, ReadCell);
}

bool CBingoContainer::LoadRewards(const char* text, size_t size) {
    return LoadKeyedTable(rewards_, &BingoRewardRecord::line, TableLayout{"bingo_reward.csv"}, text, size, ReadReward);
}

const BingoCellRecord* CBingoContainer::FindCell(int32_t id) const { return FindIntKeyRecord(cells_, id); }
const BingoRewardRecord* CBingoContainer::FindReward(int32_t line) const { return FindIntKeyRecord(rewards_, line); }

CBingoContainer& CBingoContainer::Instance() {
    static CBingoContainer instance;
    return instance;
}

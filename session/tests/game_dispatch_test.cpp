/*
 * Checks the receive path by feeding hand-built records to DispatchRecord with small local tables,
 * and to OnGameServerRecord with the game's own. The handlers copy what they read into globals,
 * because a row holds a plain function pointer with no place for a test object. DispatchTest
 * resets its globals before each test. Codes given to the hook gather in g_hookCodes, which lets a
 * test tell a reported drop from a silent one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "session/game_dispatch.h"
#include "session/game_session.h"
#include "session/recv_row.h"
#include "tools/realm/game_peer.h"
#include "session/tests/hook_codes.h"

namespace {

using realm::GameRecordWriter;

// What the test handlers saw.
struct Seen {
    int calls = 0;
    std::vector<RecordValue> values;
    std::vector<std::string> strings;
    std::string text;
    // Set by a test before it dispatches; Remember returns it, so the test can see whether the
    // handler's value comes back from DispatchRecord.
    int32_t result = 0;
};
Seen g_seen;
using session_test::g_hookCodes;

int32_t Remember(const RecordArgs& args) {
    ++g_seen.calls;
    g_seen.values.clear();
    // Keeps the number and the count of each value with a null between them, so the contents of
    // arrays are not captured.
    for (int i = 0; i < args.Size(); ++i) g_seen.values.push_back({args.U64(i), nullptr, args.Count(i)});
    return g_seen.result;
}

int32_t RememberStrings(const RecordArgs& args) {
    ++g_seen.calls;
    // Copied into std::string objects so that the texts can be compared after the dispatch has
    // returned.
    g_seen.strings.assign(args.Strings(0), args.Strings(0) + args.Count(0));
    return 0;
}

int32_t RememberText(const RecordArgs& args) {
    ++g_seen.calls;
    g_seen.text = args.Text(0);
    return 0;
}

using session_test::Hook;

constexpr RecordField kU32[] = {FU32()};
constexpr RecordField kU64[] = {FU64()};
// Three fields but four values, since FU32s(4, 2) stands for two arrays in a row: the handler sees
// u16[<=8], u32[<=4], u32[<=4] and u8.
constexpr RecordField kArrays[] = {FU16s(8), FU32s(4, 2), FU8()};
constexpr RecordField kStrings[] = {FStrs(127, 64)};
constexpr RecordField kEightByteText[] = {FBytes(8)};

// The ids rise strictly, the order RecvRowsSorted checks for. Id 8 is left out so that a lookup
// can fail, and 51 has a row without a handler.
constexpr RecvRow kRows[] = {
    {7, kU32, 1, Remember, RecvUse::Handled},
    {20, kU64, 1, Remember, RecvUse::Handled},
    {21, kArrays, 3, Remember, RecvUse::Handled},
    {22, kStrings, 1, RememberStrings, RecvUse::Handled},
    {23, kEightByteText, 1, RememberText, RecvUse::Handled},
    {51, nullptr, 0, nullptr, RecvUse::Ignored},
};
// The count is written by hand and has to follow the number of rows above.
constexpr RecvTable kTable{kRows, 6};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen = Seen{};
        g_hookCodes.clear();
    }
    static int32_t Dispatch(const std::vector<uint8_t>& record) {
        return DispatchRecord(kTable, Hook, NmwConnHandle{}, record.data(), static_cast<int32_t>(record.size()));
    }
};

TEST_F(DispatchTest, RecordsWithoutWorkYieldZero) {
    // An ignored row is dropped without a hook call, while an id that has no row reports
    // kRecvNoEntry.
    EXPECT_EQ(Dispatch(GameRecordWriter(51).Record()), 0);
    EXPECT_TRUE(g_hookCodes.empty());
    EXPECT_EQ(Dispatch(GameRecordWriter(8).Record()), 0);  // no row
    EXPECT_EQ(g_hookCodes, std::vector<int32_t>{kRecvNoEntry});
    // One byte cannot hold the two-byte message id.
    EXPECT_EQ(Dispatch({0x00}), 0);
    EXPECT_EQ(g_seen.calls, 0);
}

TEST_F(DispatchTest, FieldsReachTheHandlerInWireOrderAndTrailingBytesAreIgnored) {
    g_seen.result = -9;
    // The row reads one u32, so the bytes 1 and 2 after it stay unread, and the handler's -9 comes
    // back unchanged.
    EXPECT_EQ(Dispatch(GameRecordWriter(7).U32(0xDEADBEEF).U8(1).U8(2).Record()), -9);
    ASSERT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.values.at(0).value, 0xDEADBEEFu);

    // The high half comes first on the wire: 1 * 4294967296 + 2 is 4294967298, whereas swapped
    // halves would give 8589934593.
    Dispatch(GameRecordWriter(20).Raw("\x00\x00\x00\x01\x00\x00\x00\x02", 8).Record());
    EXPECT_EQ(g_seen.values.at(0).value, 4294967298ull);
}

TEST_F(DispatchTest, ArraysKeepTheirCountsIncludingZero) {
    Dispatch(GameRecordWriter(21)
                 .U8(0)  // u16[<=8] with count 0
                 .U8(1)
                 .U32(77)  // u32[<=4] with one value
                 .U8(0)    // second u32[<=4], empty
                 .U8(5)
                 .Record());
    ASSERT_EQ(g_seen.calls, 1);
    ASSERT_EQ(g_seen.values.size(), 4u);
    // An empty array still takes its place among the values, which is why the closing u8 is found
    // at index 3.
    EXPECT_EQ(g_seen.values[0].count, 0);
    EXPECT_EQ(g_seen.values[1].count, 1);
    EXPECT_EQ(g_seen.values[2].count, 0);
    EXPECT_EQ(g_seen.values[3].value, 5u);
}

TEST_F(DispatchTest, BrokenFieldsDropTheRecord) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        std::vector<int32_t> hook;
    };
    GameRecordWriter overCap(21);
    overCap.U8(9);  // 9 > 8 elements
    // Nine elements really follow, so it is the count above 8 and not a short record that gets
    // this one dropped.
    for (int i = 0; i < 9; ++i) overCap.U16(1);
    // Each case lists the codes the hook should receive. An array that announces 3 elements and
    // brings one is dropped without a code, so its list is empty.
    const Case cases[] = {
        {"ends inside a u32", GameRecordWriter(7).U16(1).Record(), {-2}},
        {"count above the capacity", overCap.Record(), {-2}},
        {"array cut short", GameRecordWriter(21).U8(3).U16(1).Record(), {}},
        {"reserved count form", GameRecordWriter(21).U8(255).Record(), {-26}},
        {"text over its cap", GameRecordWriter(23).Text("123456789").Record(), {-2}},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the fixture's reset is called by hand; otherwise calls and
        // codes of one case would count in the next.
        SetUp();
        EXPECT_EQ(Dispatch(c.record), 0) << c.name;
        EXPECT_EQ(g_seen.calls, 0) << c.name;
        EXPECT_EQ(g_hookCodes, c.hook) << c.name;
    }
}

std::vector<uint8_t> StringList(int count, size_t length) {
    GameRecordWriter w(22);
    w.U8(static_cast<uint8_t>(count));
    const std::string s(length, 'x');
    for (int i = 0; i < count; ++i) w.Bytes(s.data(), static_cast<int>(s.size()));
    return w.Record();
}

TEST_F(DispatchTest, StringListsAreBoundedByCountAndLength) {
    // Exactly at both limits: 64 strings of 127 bytes.
    Dispatch(StringList(64, 127));
    ASSERT_EQ(g_seen.calls, 1);
    ASSERT_EQ(g_seen.strings.size(), 64u);
    EXPECT_EQ(g_seen.strings.back(), std::string(127, 'x'));

    // One string too many, then one byte too many; the call count stays at the 1 of the first
    // dispatch, so neither reached the handler.
    Dispatch(StringList(65, 1));
    Dispatch(StringList(1, 128));
    EXPECT_EQ(g_seen.calls, 1);
}

TEST_F(DispatchTest, AByteFieldWithoutItsZeroStillEndsInsideItsBuffer) {
    // Eight bytes fill the field completely and leave no zero among them, yet the text must stop
    // right after the "h".
    Dispatch(GameRecordWriter(23).Bytes("abcdefgh", 8).Record());
    ASSERT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.text, "abcdefgh");
}

TEST(GameRecvTableTest, RowsAreSortedAndFitTheParserFrame) {
    const RecvTable& table = GameRecvTable();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_GT(table.count, 0);
    for (int i = 0; i < table.count; ++i) {
        const RecvRow& row = table.rows[i];
        if (i > 0) {
            EXPECT_LT(table.rows[i - 1].id, row.id);
        }
        EXPECT_LE(RecordLayoutArenaBytes(row.fields, row.fieldCount), kRecordArenaSize) << row.id;
        EXPECT_LE(RecordLayoutValueCount(row.fields, row.fieldCount), kRecordValueMax) << row.id;
        // Comparing addresses shows that the lookup returns this very row and not merely one with
        // equal contents.
        EXPECT_EQ(FindRecvRow(table, row.id), &row);
    }
}

TEST(GameRecvTableTest, TheRecordEntryPassesOnlyMessageRecords) {
    // 1501 has no fields: its two id bytes alone reach its handler, which
    // posts the event end.
    const uint8_t eventEnd[] = {0x05, 0xDD, 0xFF, 0xFF};
    // The bytes of 1501 (0x05DD) are here too, but behind 0xFF 0xFF, so nothing may be posted for
    // them.
    const uint8_t notMessage[] = {0xFF, 0xFF, 0x05, 0xDD};
    struct Case {
        const uint8_t* record;
        int length;
        size_t posted;
    };
    // Length 2 is the bare id, 4 adds two trailing bytes, and 1 cuts the id in half.
    const Case cases[] = {{eventEnd, 2, 1}, {eventEnd, 4, 1}, {eventEnd, 1, 0}, {notMessage, 4, 0}};
    for (const Case& c : cases) {
        // Emptied for each case so that the waiting count belongs to that case alone.
        GetDeferredEventQueue().Reset();
        EXPECT_EQ(OnGameServerRecord(nullptr, 0, c.record, c.length), 0);
        EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), c.posted) << c.length;
    }
    GetDeferredEventQueue().Reset();
}

}  // namespace

namespace {

using realm::GameRecordWriter;

// Deriving from a wire type gives the field a name of its own, by which Get can pick it, while its
// layout stays that of the base.
struct Kind : wire::u8 {};
struct Names : wire::strs<15, 4> {};
struct Note : wire::bytes<8> {};
using ViewMsg = wire::Msg<30, Kind, wire::rep<3, wire::u16>, Names, wire::u64s<2>, Note>;

struct ViewSeen {
    uint8_t kind = 0;
    uint16_t third = 0;
    std::vector<std::string> names;
    uint64_t second = 0;
    std::string note;
};
ViewSeen g_view;

int32_t ReadView(const RecordView<ViewMsg>& msg) {
    g_view.kind = msg.Get<Kind>();
    // A repeat counts as one field: index 1 is the whole rep<3, u16> and the argument 2 picks its
    // third value. That makes the u64 list index 3, after Names at 2.
    g_view.third = msg.Get<1>(2);
    const wire::Span<const char*> names = msg.Get<Names>();
    g_view.names.assign(names.data, names.data + names.count);
    g_view.second = msg.Get<3>()[1];
    g_view.note = msg.Get<Note>().Text();
    return 0;
}

// The row spells out three u16 fields where ViewMsg has rep<3, u16>. SameFields steps through the
// repeats and finds them equal; since the row is constexpr, a difference would stop the build
// instead of failing the test.
TEST(RecordViewTest, HandlersReadNamedAndRepeatedFieldsWithTheirOwnTypes) {
    // The row's layout is written without names; the handler's names it.
    constexpr RecvRow rows[] = {
        HandledRow<wire::Msg<30, wire::u8, wire::u16, wire::u16, wire::u16, wire::strs<15, 4>, wire::u64s<2>,
                             wire::bytes<8>>,
                   ReadView>(),
    };
    const RecvTable table{rows, 1};
    const std::vector<uint8_t> record = GameRecordWriter(30)
                                            .U8(200)
                                            .U16(1)
                                            .U16(2)
                                            .U16(3)
                                            .U8(2)
                                            .Bytes("ab", 2)
                                            .Bytes("cd", 2)
                                            .U8(2)
                                            .U64(5)
                                            .U64(6)
                                            .Bytes("hi", 2)
                                            .Record();
    EXPECT_EQ(DispatchRecord(table, nullptr, NmwConnHandle{}, record.data(), static_cast<int32_t>(record.size())), 0);
    EXPECT_EQ(g_view.kind, 200);
    EXPECT_EQ(g_view.third, 3);
    EXPECT_EQ(g_view.names, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(g_view.second, 6u);
    EXPECT_EQ(g_view.note, "hi");
}

}  // namespace

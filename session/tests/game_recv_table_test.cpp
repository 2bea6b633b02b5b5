// The game receive table: every row's layout reads a record built from it,
// cut or over-capacity records are dropped, the ignored ids are the ones the
// client never acts on (with their layouts written out here by hand), and
// malformed records leave the game connection open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nmw/core.h"
#include "nmw/pack.h"
#include "nmw/tcp.h"
#include "session/game_dispatch.h"
#include "session/game_session.h"
#include "session/tests/hook_codes.h"
#include "tools/realm/game_peer.h"

namespace {

using realm::GameRecordWriter;

// A record of the layout with each array and list `fill` elements long and
// each byte field `fill` bytes (strings of 3 bytes), scalars counting up.
std::vector<uint8_t> SampleRecord(uint16_t id, const RecordField* fields, int count, uint32_t fill) {
    // The counter v moves on once per repeat and not per array element, so neighbouring scalars
    // differ. A layout of u8, u16, u32, u64 gets 1, 2, 3 and 0x100000004, the last one wide enough
    // to show a u64 read as 32 bits.
    GameRecordWriter w(id);
    uint32_t v = 1;
    for (int f = 0; f < count; ++f) {
        const RecordField& field = fields[f];
        for (int k = 0; k < field.repeat; ++k, ++v) {
            switch (field.kind) {
                case FieldKind::U8: w.U8(static_cast<uint8_t>(v)); break;
                case FieldKind::U16: w.U16(static_cast<uint16_t>(v)); break;
                case FieldKind::U32: w.U32(v); break;
                case FieldKind::U64: w.U64(0x100000000ull + v); break;
                case FieldKind::Bytes: w.Bytes(std::string(fill, 'b').data(), static_cast<int>(fill)); break;
                default: {
                    uint8_t prefix[9];
                    // The element count goes ahead of the elements with its high half 0 and its
                    // low half fill. Fill is not held against the field's capacity, which lets a
                    // caller build an overfull record on purpose.
                    w.Raw(prefix, nmw_pack_length(prefix, sizeof prefix, 0, fill));
                    for (uint32_t i = 0; i < fill; ++i) {
                        if (field.kind == FieldKind::U16Array) w.U16(static_cast<uint16_t>(i));
                        if (field.kind == FieldKind::U32Array) w.U32(i);
                        if (field.kind == FieldKind::U64Array) w.U64(i);
                        if (field.kind == FieldKind::Strings) w.Bytes("str", 3);
                    }
                }
            }
        }
    }
    return w.Record();
}

// Reads a whole record with the row's layout, starting at offset 2 behind the id. The result is
// the position after the last field, or a negative code. The arena is static and reset on each
// call, so take nothing from one read after the next has begun.
int ReadAll(const RecvRow& row, const std::vector<uint8_t>& record, RecordArgs& args) {
    static RecordArena arena;
    arena.Reset();
    args.Clear();
    return ReadRecordFields(row.fields, row.fieldCount, record.data(), static_cast<int>(record.size()), 2, arena,
                            args);
}

// Pins SampleRecord to bytes written by hand, since the tests below build their records with it.
// If the writer and the reader shared a mistake, those tests could not see it.
TEST(GameRecvTableTest, TheSampleWriterMatchesHandWrittenFieldsOfEveryKind) {
    const RecordField layout[] = {FU8(), FU16(), FU32(), FU64(), FBytes(4), FU16s(4), FU32s(4), FU64s(4), FStrs(7, 4)};
    const std::vector<uint8_t> want = {
        0x00, 0x09,                                      // id 9
        1,    0x00, 2,    0, 0, 0, 3,                    // u8, u16, u32
        0,    0,    0,    1, 0, 0, 0, 4,                 // u64
        2,    'b',  'b',                                 // bytes
        2,    0,    0,    0, 1,                          // u16[2]
        2,    0,    0,    0, 0, 0, 0, 0, 1,              // u32[2]
        2,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // u64[2]
        2,    3,    's',  't', 'r', 3, 's', 't', 'r',    // two strings
    };
    EXPECT_EQ(SampleRecord(9, layout, static_cast<int>(std::size(layout)), 2), want);
}

// Walks the whole table. The ids have to rise strictly, so there are no duplicates, and the lookup
// must give back the very row at that place. The count and the first and last id are fixed here
// and change with the table.
TEST(GameRecvTableTest, EveryRowReadsItsLayoutAndDropsCutAndOverfullRecords) {
    const RecvTable& table = GameRecvTable();
    ASSERT_EQ(table.count, 804);
    EXPECT_EQ(table.rows[0].id, 6);
    EXPECT_EQ(table.rows[table.count - 1].id, 10051);
    for (int i = 0; i < table.count; ++i) {
        const RecvRow& row = table.rows[i];
        if (i > 0) {
            EXPECT_LT(table.rows[i - 1].id, row.id);
        }
        EXPECT_EQ(FindRecvRow(table, row.id), &row);
        RecordArgs args;
        // Capacity 0 stands for a field without a limit of its own, such as a scalar, and is
        // passed over. A layout with capacities 100 and 16 gives 16, the largest fill that suits
        // all its fields.
        uint32_t smallestCap = 0;
        for (int f = 0; f < row.fieldCount; ++f) {
            const uint32_t cap = row.fields[f].capacity;
            if (cap != 0 && (smallestCap == 0 || cap < smallestCap)) smallestCap = cap;
        }
        // Full to the smallest capacity: read to the last byte.
        const std::vector<uint8_t> full = SampleRecord(row.id, row.fields, row.fieldCount, smallestCap);
        EXPECT_EQ(ReadAll(row, full, args), static_cast<int>(full.size())) << row.id;
        EXPECT_EQ(args.Size(), RecordLayoutValueCount(row.fields, row.fieldCount)) << row.id;
        // A row without fields is just its two id bytes, so there is no field to cut. Otherwise
        // losing a single byte at the end has to make the read fail.
        if (full.size() > 2) {
            std::vector<uint8_t> cut(full.begin(), full.end() - 1);
            EXPECT_LT(ReadAll(row, cut, args), 0) << row.id;
        }
        // One element more than the smallest capacity overfills at least one field, while the
        // record itself is complete. The -2 therefore comes from the capacity check and not from
        // missing bytes.
        if (smallestCap != 0) {
            const std::vector<uint8_t> over = SampleRecord(row.id, row.fields, row.fieldCount, smallestCap + 1);
            EXPECT_EQ(ReadAll(row, over, args), -2) << row.id;
        }
    }
}

// Ties the local realm's writer to the client's layout: the reader has to consume the record to
// its last byte, and the two values that were put in have to come back at value positions 0 and 2.
TEST(GameRecvTableTest, TheRealmsCharacterDetailsReadWithTheClientsLayout) {
    const RecvRow* row = FindRecvRow(GameRecvTable(), kGameMsgCharaDetail);
    ASSERT_NE(row, nullptr);
    const std::vector<uint8_t> record = realm::GamePeer::CharaDetailRecord(77, "Rowan");
    RecordArgs args;
    ASSERT_EQ(ReadAll(*row, record, args), static_cast<int>(record.size()));
    EXPECT_EQ(args.U32(0), 77u);
    EXPECT_STREQ(args.Text(2), "Rowan");
}

struct IgnoredCase {
    uint16_t id;
    std::vector<RecordField> layout;
};

// Checks the set from both sides. The number of ignored rows equals the number of cases, and each
// case is found as an ignored row; as the ids listed are distinct, no other row can be ignored.
TEST(GameRecvTableTest, IgnoredIdsAreExactlyTheOnesTheClientNeverActsOn) {
    const IgnoredCase cases[] = {
        {6, {FU32()}},
        {13, {FU32(2)}},
        {51, {}},
        {1502, {FStrs(47, 50), FBytes(50, 4), FU32s(50, 25)}},
        {1528, {FU8()}},
        {1544, {FU32()}},
        {2011, {FU8(), FU16(5)}},
        {2026, {FU8(), FU16(5)}},
        {2525, {FU32s(100), FU32s(100)}},
        {4501, {FU32(), FU8(), FU8()}},
        {6000, {FU32(), FU32()}},
        {6001, {FU32(), FU32(), FU8(), FU8(), FU16(), FU8(), FU16(), FU8(), FU16(), FU32s(16), FBytes(3), FBytes(3)}},
        {6133, {}},
        {6144, {FU32()}},
        {6146, {}},
        {6423, {FU32()}},
        {6502, {}},
        {6616, {FU32(), FBytes(64)}},
        {6851, {FU32()}},
        {7295, {FU8()}},
        {7310, {FU32()}},
        {7312, {FU32()}},
        {7315, {FU32(), FBytes(48)}},
        {7317, {FU32()}},
        {7321, {FU32(), FBytes(512)}},
        {7323, {FU32()}},
        {7326, {FU32()}},
        {7330, {FU32(6)}},
        {7413, {FU8()}},
        {7862, {FU32()}},
        {8100, {}},
        {8329, {}},
        {8331, {}},
        {8391, {FU8()}},
        {8559, {FU8()}},
        {8905, {FU32()}},
        {8939, {}},
        {9184, {FU8()}},
        {9193, {FU8(), FU8()}},
        {10001, {FU32(3), FU8()}},
        {10011, {FU32(4), FBytes(48), FU32(6)}},
        {10021, {FU32s(100)}},
    };
    const RecvTable& table = GameRecvTable();
    int ignored = 0;
    for (int i = 0; i < table.count; ++i) ignored += table.rows[i].use == RecvUse::Ignored ? 1 : 0;
    EXPECT_EQ(ignored, static_cast<int>(std::size(cases)));
    for (const IgnoredCase& c : cases) {
        const RecvRow* row = FindRecvRow(table, c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->use, RecvUse::Ignored) << c.id;
        // The same fields once the repeats are spelt out.
        std::vector<RecordField> mine;
        std::vector<RecordField> theirs;
        // A repeat of 5 becomes five fields of repeat 1, so {FU8(), FU16(5)} compares as six
        // fields. A table row may group its repeats in another way and still match.
        for (const RecordField& f : c.layout) mine.insert(mine.end(), f.repeat, RecordField{f.kind, 1, f.capacity, f.textLength});
        for (int f = 0; f < row->fieldCount; ++f) {
            const RecordField& r = row->fields[f];
            theirs.insert(theirs.end(), r.repeat, RecordField{r.kind, 1, r.capacity, r.textLength});
        }
        // Has to be fatal: the loop below indexes both lists by the length of the first.
        ASSERT_EQ(mine.size(), theirs.size()) << c.id;
        for (size_t k = 0; k < mine.size(); ++k) {
            EXPECT_EQ(mine[k].kind, theirs[k].kind) << c.id << " field " << k;
            EXPECT_EQ(mine[k].capacity, theirs[k].capacity) << c.id << " field " << k;
            EXPECT_EQ(mine[k].textLength, theirs[k].textLength) << c.id << " field " << k;
        }
    }
}

using session_test::g_hookCodes;
using session_test::Hook;

// Dispatch returns 0 in each of these cases, so the codes given to the hook are what tells them
// apart: none for a whole record, -2 for one that ends inside a field, kRecvNoEntry for an id
// without a row.
TEST(GameRecvTableTest, IgnoredRowsReadTheirFieldsUnlikeAbsentIds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        std::vector<int32_t> hook;
    };
    const Case cases[] = {
        {"ignored id, whole", GameRecordWriter(13).U32(1).U32(2).Record(), {}},
        {"ignored id, ends inside a u32", GameRecordWriter(13).U32(1).U8(0).Record(), {-2}},
        {"absent id", GameRecordWriter(7).Record(), {kRecvNoEntry}},
        {"pending id, whole", GameRecordWriter(6).U32(5).Record(), {}},
        {"pending id, cut", GameRecordWriter(6).U16(5).Record(), {-2}},
    };
    for (const Case& c : cases) {
        // The hook appends to a list shared by all cases, so it is emptied before each dispatch.
        g_hookCodes.clear();
        EXPECT_EQ(DispatchRecord(GameRecvTable(), Hook, NmwConnHandle{}, c.record.data(),
                                 static_cast<int32_t>(c.record.size())),
                  0)
            << c.name;
        EXPECT_EQ(g_hookCodes, c.hook) << c.name;
    }
}

// Sends three bad records over a real connection, then shows that the connection is still up and
// still carries a keep-alive to the peer.
TEST(GameRecvTableTest, MalformedRecordsLeaveTheGameConnectionOpen) {
    nmw_set_verbose_mode(0);
    nmw_set_errout_dir("", 0);
    nmw_set_poll_wait_mode(0);
    NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
    ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
    ASSERT_EQ(CreateGameServerContext(NMW_OPT_RIJNDAEL), 0);
    {
        realm::GamePeer peer(realm::GamePeerScript{});
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(ConnectGameServer("127.0.0.1", peer.Port()), 0);
        auto poll = [](const std::function<bool()>& pred) {
            for (int i = 0; i < 200000 && !pred(); ++i) nmw_poll();
            return pred();
        };
        ASSERT_TRUE(poll([] { return IsGameServerWritable(); }));
        // The client's side can be writable before the peer has taken the connection in, and the
        // peer needs its client before it can send.
        ASSERT_TRUE(poll([&] { return peer.HasClient(); }));
        GameRecordWriter overCap(10021);  // u32[<=100] with 101 values
        // The count byte is written by hand: 101 is below 253 and so fits the one-byte form. All
        // 101 values follow, so only the capacity of 100 is broken.
        overCap.U8(101);
        for (int i = 0; i < 101; ++i) overCap.U32(1);
        EXPECT_TRUE(peer.Send(overCap.Record()));
        EXPECT_TRUE(peer.Send(GameRecordWriter(511).U32(1).Record()));  // cut short
        EXPECT_TRUE(peer.Send(GameRecordWriter(7).Record()));           // no row
        // A dropped record gives no signal to wait for, so the test polls a fixed number of times
        // to let all three arrive before it looks at the connection.
        for (int i = 0; i < 2000; ++i) nmw_poll();
        EXPECT_TRUE(IsGameServerConnected());
        // The connection still carries records both ways.
        EXPECT_EQ(SendGameServerKeepAlive(), 0);
        EXPECT_TRUE(poll([&] { return peer.Log().keepAlives == 1; }));
    }
    DestroyGameServerContext();
    GetGameSession() = GameSession{};
    nmw_set_verbose_mode(-1);
    nmw_finalize();
    nmw_set_verbose_mode(0);
}

}  // namespace

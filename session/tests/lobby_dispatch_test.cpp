// The lobby and account receive tables and their handlers, fed records
// directly (no connection: every send is refused).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/settings/server_list.h"
#include "core/text/text_table.h"
#include "session/account_session.h"
#include "session/game_dispatch.h"
#include "protocol/lobby_chara.h"
#include "session/lobby_dispatch.h"
#include "core/text/text_arguments.h"
#include "session/record_layout.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "windows/login/chara_select.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/login_session_views.h"

namespace {

// Create result -93 finds the first row and -90 the second. The delete result byte 0x9C is -100
// when read signed and finds the third.
constexpr char kLobbyErrorTexts[] =
    "GAME_SMSG_CHRCREATE_E_ERROR,\"cannot create\"\n"
    "GAME_SMSG_CHRCREATE_E_RACE,\"bad race\"\n"
    "GAME_CHRSEL_DIFF_DEL_KEY,\"wrong key\"\n"
    "GAME_GUESTID_REQ_RESULT_3,\"guest refused 3\"\n"
    "GAME_SMSG_LOGIN_ERR_PROTO_VERSION,\"old client\"\n";

// Writes a record the way a server would.
class Rec {
public:
    // The id takes the first two bytes of the record, so it counts towards the length given to
    // Cut.
    explicit Rec(uint16_t id) { U16(id); }
    Rec& U8(uint8_t v) { return Put({v}); }
    // Numbers go out high byte first: 1017 is 0x03F9 and becomes 03 F9.
    Rec& U16(uint16_t v) { return Put({static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}); }
    // Negative result codes are cast before they come here; -93 becomes FF FF FF A3.
    Rec& U32(uint32_t v) {
        return Put({static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v)});
    }
    // Counts are a single byte, so a list of 256 elements would be announced as 0.
    Rec& Count(size_t n) { return U8(static_cast<uint8_t>(n)); }
    // Writes the count and then the bytes as they are. Zeros inside the string survive because its
    // size is used, and no terminator is added.
    Rec& Bytes(const std::string& s) {
        Count(s.size());
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // The terminator is part of the counted bytes: "pw" becomes 3, 'p', 'w', 0.
    Rec& Text(const std::string& s) { return Bytes(std::string(s) + '\0'); }
    // The outer count is the number of strings; each string then brings its own byte count.
    Rec& Strings(const std::vector<std::string>& v) {
        Count(v.size());
        for (const auto& s : v) Bytes(s);
        return *this;
    }
    // The count is in elements, not bytes, so three values take 1 + 6 bytes.
    Rec& U16s(size_t n, uint16_t value) {
        Count(n);
        for (size_t i = 0; i < n; ++i) U16(value);
        return *this;
    }
    Rec& U32s(const std::vector<uint32_t>& v) {
        Count(v.size());
        for (uint32_t x : v) U32(x);
        return *this;
    }
    // Shortens the record to n bytes in total without touching the counts already written, which
    // is how a record that ends too early is made.
    Rec& Cut(size_t n) {
        bytes_.resize(n);
        return *this;
    }
    // Runs the record through the lobby table with an empty handle. A return of 0 does not prove
    // that a handler ran, so callers also look at the state it would have changed.
    int32_t Lobby() const { return ParseLobbyServerMessage(NmwConnHandle{}, bytes_.data(), Length()); }
    int32_t Account() const { return ParseAccountServerMessage(NmwConnHandle{}, bytes_.data(), Length()); }

private:
    // Returns a reference to the record itself, so a chain started on a temporary has to be used
    // or copied within the same expression, as the case tables do.
    Rec& Put(std::initializer_list<uint8_t> b) {
        bytes_.insert(bytes_.end(), b);
        return *this;
    }
    int Length() const { return static_cast<int>(bytes_.size()); }
    std::vector<uint8_t> bytes_;
};

// Message 40 with the names and every other list of `n` elements; race and
// job of each slot from the arguments.
Rec CharaList(const std::vector<std::string>& names, size_t n, const std::string& races, const std::string& jobs) {
    Rec r(kLobbyMsgCharaList);
    // Built by count, because a literal of zeros would convert to an empty string.
    const std::string zero(n, '\0');
    // The order of the lists is the layout of the record. The size of names is independent of n,
    // which lets a test send lists that disagree in length. The filler values differ so that a
    // misplaced list can be noticed: the 9 of the last u16 list is read back as panelValue.
    r.Strings(names).Bytes(races).Bytes(zero).Bytes(zero).U16s(n, 1).Bytes(zero).U16s(n, 2).Bytes(zero).U16s(n, 3);
    r.Bytes(zero).Bytes(zero).Bytes(zero).Bytes(zero).Bytes(jobs).U32s(std::vector<uint32_t>(n, 10010000));
    r.Bytes(zero).Bytes(zero).U16s(n, 9).Bytes(zero).Bytes(zero).Bytes(zero);
    return r;
}

// The handlers work on global state: session block, server table, text table, message boxes and
// task tree. SetUp puts it into a known condition for each test, and TearDown removes the tasks,
// texts and boxes again.
class LobbyDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One less than sizeof keeps the terminating zero of the literal out of the parsed text.
        ASSERT_TRUE(GetTextTable().Load(kLobbyErrorTexts, sizeof kLobbyErrorTexts - 1));
        // The session's boxes reach the desktop as the game's start-up wires them.
        InstallSessionViews();
        CloseAllMsgBoxes();
        GetSessionStateBlock() = SessionStateBlock{};
        GetAccountServerTable().Clear();
        InitGameTasks();
        // A lobby login would have created the selection task, but these tests feed records
        // without logging in. The list, equipment and loss notices are looked for in what this
        // task received.
        ASSERT_NE(CreateCharaSelectTask(), nullptr);
    }
    void TearDown() override {
        KillRootTask();
        GetTextTable().Clear();
        CloseAllMsgBoxes();
    }
    static std::vector<std::u16string> Boxes() {
        std::vector<std::u16string> texts;
        for (const auto& b : GetOpenMsgBoxes()) texts.push_back(b->text);
        return texts;
    }
    // Tells only that a notice with this code is present, not how many. Once one list has been
    // accepted, further lists in the same test are therefore checked through the manager.
    static bool SelectTaskGot(int32_t code) {
        for (const auto& n : GetCharaSelectNotices()) {
            if (n.first == code) return true;
        }
        return false;
    }
};

TEST_F(LobbyDispatchTest, TablesAreSortedAndFitTheReader) {
    for (const RecvTable* table : {&LobbyRecvTable(), &AccountRecvTable()}) {
        for (int32_t i = 0; i < table->count; ++i) {
            const RecvRow& row = table->rows[i];
            SCOPED_TRACE(row.id);
            if (i > 0) {
                // The comparison is strict, so a duplicate id fails as well as a wrong order.
                EXPECT_LT(table->rows[i - 1].id, row.id);
            }
            // The layout of a row has to fit the fixed storage of the reader, in bytes here and in
            // number of values below; adding fields to a row can break either limit.
            EXPECT_LE(RecordLayoutArenaBytes(row.fields, row.fieldCount), kRecordArenaSize);
            EXPECT_LE(RecordLayoutValueCount(row.fields, row.fieldCount), kRecordValueMax);
        }
    }
}

TEST_F(LobbyDispatchTest, RecordsThatDoNotReadCallNothing) {
    // Starting from this state makes a wrongly handled challenge visible, since the challenge
    // moves it on to kSessionLoginUnderWay.
    LobbyLoginState() = kSessionVersionSent;
    EXPECT_EQ(Rec(44).Lobby(), 0);                                      // no entry
    EXPECT_EQ(Rec(kLobbyMsgChallenge).U32(5).Lobby(), 0);               // ends after the first u32
    EXPECT_EQ(Rec(kLobbyMsgVersionAnswer).U32(1017).Cut(4).Lobby(), 0);  // cut inside a field
    // The whole record further down returns 0 too, so the unchanged state and the absence of boxes
    // are what show that nothing was called.
    EXPECT_EQ(LobbyLoginState(), kSessionVersionSent);
    EXPECT_TRUE(Boxes().empty());
    // The same record whole is handled.
    EXPECT_EQ(Rec(kLobbyMsgChallenge).U32(5).U32(6).Lobby(), 0);
    EXPECT_EQ(LobbyLoginState(), kSessionLoginUnderWay);
}

TEST_F(LobbyDispatchTest, CharacterListCapacities) {
    // Five names: over the capacity of 4, the whole record is dropped.
    EXPECT_EQ(CharaList({"a", "b", "c", "d", "e"}, 4, std::string(4, '\0'), std::string(4, '\1')).Lobby(), 0);
    EXPECT_FALSE(SelectTaskGot(kCharaSelectMsgList));
    // A name of 32 bytes is over its 31.
    CharaList({std::string(32, 'n')}, 1, std::string(1, '\0'), "\1").Lobby();
    EXPECT_FALSE(SelectTaskGot(kCharaSelectMsgList));

    // Four names of 31 bytes; slot 2 has race 3 and job 12.
    const std::string name(31, 'x');
    // The race string needs its explicit length because it starts with a zero. In the job string
    // \14 is octal, which is 12.
    CharaList({name, name, name, name}, 4, std::string("\0\0\3\0", 4), "\1\1\14\1").Lobby();
    ASSERT_TRUE(SelectTaskGot(kCharaSelectMsgList));
    const CCharaSelectManager* m = GetCharaSelectManager();
    ASSERT_EQ(m->SlotCount(), 4);
    EXPECT_EQ(std::u16string(m->Look(0).name), std::u16string(18, u'x'));  // 19 characters with the terminator
    EXPECT_EQ(m->Look(2).job, -100);  // the DEM job
    EXPECT_EQ(m->Look(1).job, 1);
    EXPECT_EQ(m->Record(3).panelValue, 9);

    // Two names with four-element lists describe two slots.
    CharaList({"a", "b"}, 4, std::string(4, '\0'), std::string(4, '\1')).Lobby();
    // The number of names decides the number of slots; surplus list elements are ignored.
    EXPECT_EQ(m->SlotCount(), 2);
    // Lists shorter than the names read as 0 beyond their elements.
    CharaList({"a", "b", "c"}, 1, std::string(1, '\3'), std::string(1, '\5')).Lobby();
    EXPECT_EQ(m->SlotCount(), 3);
    // The single race 3 belongs to slot 0, so its job 5 is replaced by -100. Slot 2 has neither a
    // race nor a job element and keeps job 0, and its map id is 0 instead of 10010000.
    EXPECT_EQ(m->Look(0).job, -100);
    EXPECT_EQ(m->Look(2).job, 0);
    EXPECT_EQ(m->Record(2).mapId, 0);
}

TEST_F(LobbyDispatchTest, EachSlotIsDressedWithItsOwnList) {
    CharaList({"a", "b", "c", "d"}, 4, std::string(4, '\0'), std::string(4, '\1')).Lobby();
    // One list per slot, in slot order. The lengths differ and one is empty, so an element taken
    // from a neighbouring list would show up.
    Rec(kLobbyMsgCharaEquipList).U32s({1, 2, 3}).U32s({4}).U32s({}).U32s({7, 8, 9, 10}).Lobby();
    ASSERT_TRUE(SelectTaskGot(kCharaSelectMsgEquipment));
    const CCharaSelectManager* m = GetCharaSelectManager();
    EXPECT_TRUE(m->IsListReceived());
    EXPECT_EQ(m->Record(0).equipment, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(m->Record(1).equipment, (std::vector<uint32_t>{4}));
    EXPECT_EQ(m->Record(2).equipment, (std::vector<uint32_t>{}));
    EXPECT_EQ(m->Record(3).equipment, (std::vector<uint32_t>{7, 8, 9, 10}));
}

TEST_F(LobbyDispatchTest, CharacterResultsShowTheirTexts) {
    struct Case {
        Rec record;
        std::vector<std::u16string> boxes;
    };
    // Create codes are read as signed 32-bit values and delete codes as signed bytes. 0xFF is -1,
    // which has no text of its own and is shown with its number. Create code -85 opens no box,
    // just like 0.
    const Case cases[] = {
        {Rec(kLobbyMsgCharaCreateResult).U32(static_cast<uint32_t>(-93)), {u"cannot create"}},
        {Rec(kLobbyMsgCharaCreateResult).U32(static_cast<uint32_t>(-90)), {u"bad race"}},
        {Rec(kLobbyMsgCharaCreateResult).U32(static_cast<uint32_t>(-85)), {}},
        {Rec(kLobbyMsgCharaCreateResult).U32(0), {}},
        {Rec(kLobbyMsgCharaDeleteResult).U8(0xFF), {u"delete failed -1"}},
        {Rec(kLobbyMsgCharaDeleteResult).U8(0x9C), {u"wrong key"}},
        {Rec(kLobbyMsgCharaDeleteResult).U8(0), {}},
    };
    for (const Case& c : cases) {
        // Boxes stay open between records, so without this a case would also see the texts of the
        // ones before it.
        CloseAllMsgBoxes();
        EXPECT_EQ(c.record.Lobby(), 0);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(LobbyDispatchTest, FailedSelectionLeavesTheSelection) {
    // Map id 0 is the failure answer: it opens a box and tells the selection that the connection
    // is lost.
    EXPECT_EQ(Rec(kLobbyMsgCharaSelectResult).U32(0).Lobby(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"get_mapid failed"});
    EXPECT_TRUE(SelectTaskGot(kCharaSelectMsgConnectionLost));
    // A map id on no connection: the refused send closes the connection.
    EXPECT_EQ(Rec(kLobbyMsgCharaSelectResult).U32(10010000).Lobby(), -1);
}

TEST_F(LobbyDispatchTest, AccountServerList) {
    EXPECT_EQ(Rec(4).Bytes(std::string(200, 'a')).Account(), 0);
    // The count byte says 201 while only 200 bytes follow the id and the count, so the record ends
    // one byte early.
    EXPECT_EQ(Rec(4).Bytes(std::string(201, 'a')).Cut(2 + 1 + 200).Account(), 0);
    Rec(kAccountMsgServerListClear).Account();
    // Two entries more than the table holds; the surplus ones are dropped and the first 64 stay.
    for (int i = 0; i < 66; ++i) {
        Rec(kAccountMsgServerListEntry).Text("World " + std::to_string(i) + std::string(40, '-')).Text("127.0.0.1:7000").Account();
    }
    const ServerListTable& table = GetAccountServerTable();
    ASSERT_EQ(table.count, kServerListCapacity);  // cut at 64
    EXPECT_EQ(table.entries[2].index, 2u);
    // "World 2" has 7 characters, and 24 of the 40 dashes fill the field up to 31, leaving room
    // for the terminator.
    EXPECT_EQ(std::u16string(table.entries[2].name), u"World 2" + std::u16string(24, u'-'));  // cut to its field
    EXPECT_EQ(std::string(table.entries[63].addressList), "127.0.0.1:7000");
    // A name without its zero byte still ends inside its buffer.
    Rec(kAccountMsgServerListClear).Account();
    // All 64 counted bytes are letters, so the reader cannot rely on finding a zero; 31 of them
    // are kept.
    Rec(kAccountMsgServerListEntry).Bytes(std::string(64, 'z')).Bytes("h:1").Account();
    ASSERT_EQ(table.count, 1u);
    EXPECT_EQ(std::u16string(table.entries[0].name), std::u16string(31, u'z'));
    EXPECT_EQ(std::string(table.entries[0].addressList), "h:1");
}

TEST_F(LobbyDispatchTest, GuestIdAnswers) {
    struct Case {
        int32_t code;
        int32_t state;
        std::vector<std::u16string> boxes;
    };
    // -999 shows the text sent by the server, while -3 takes its text from the table. Both put the
    // window back to state 0. Code 0 shows the text of the server and stores the id.
    const Case cases[] = {
        {-999, 0, {u"from the server"}},
        {-3, 0, {u"guest refused 3"}},
        {0, 4, {u"from the server"}},
        {5, 4, {}},  // positive: nothing, the window stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CloseAllMsgBoxes();
        // Starting each case from state 4 makes the fall to 0 on a refusal visible.
        GetGuestIdWindow().SetResult(u"", u"");  // state 4
        Rec(kAccountMsgGuestIdResult).U32(static_cast<uint32_t>(c.code)).Text("guest7").Text("pw").Text("from the server").Account();
        EXPECT_EQ(GetGuestIdWindow().State(), c.state);
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.code == 0) {
            EXPECT_EQ(GetGuestIdWindow().GuestId(), u"guest7");
        }
    }
}

TEST(FillTextArguments, FillsOnlyWhatItIsGiven) {
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    // One number, -7, is offered to each text. It skips %s and goes to the next %d, a second %d
    // stays as written, and the width in %04d includes the sign, giving -007.
    const Case cases[] = {
        {u"code %d", u"code -7"},
        {u"code %04d!", u"code -007!"},
        {u"%s and %d", u"%s and -7"},
        {u"100%% %d %d", u"100% -7 %d"},
        {u"%n %x %p", u"%n %x %p"},
        {u"tail %", u"tail %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillTextArguments(c.text, {TextArgument::Number(-7)}), c.expected);
    EXPECT_EQ(FillTextArguments(u"[%ls|%S]", {TextArgument::Text(u"a"), TextArgument::Text(u"b")}), u"[a|b]");
    // The limit counts characters of the result: "abcdef" is cut to "abcd" in the middle of the
    // second argument.
    EXPECT_EQ(FillTextArguments(u"%s%s", {TextArgument::Text(u"abc"), TextArgument::Text(u"def")}, 4), u"abcd");
}

}  // namespace

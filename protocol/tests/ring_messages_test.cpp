// Ring records in, ring list, invitation boxes, answers, castle state and
// emblem files out, through the game receive table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chara/my_player.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "game/castle_state.h"
#include "game/member_manager.h"
#include "game/own_castle.h"
#include "platform/os/process.h"
#include "protocol/tests/social_messages_fixture.h"
#include "tools/realm/social_records.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"

namespace {

namespace fs = std::filesystem;

// The placeholders of the invitation are filled in order, first the inviter's name and then the
// ring's.
constexpr char kRingTexts[] =
    "GAME_RING_INVITED_TITLE,\"Ring\"\n"
    "GAME_RING_INVITED,\"%s asks you into %s\"\n"
    "GAME_RING_ERR_2,\"err 2\"\n"
    "GAME_RING_ERR_7,\"err 7\"\n"
    "GAME_RING_ERR_9,\"err 9\"\n"
    "GAME_RING_ENTER,\"entered\"\n"
    "GAME_RING_LEAVE,\"left\"\n"
    "GAME_RINGEMB_UPLOAD_OK,\"emblem ok\"\n"
    "GAME_RINGEMB_UPLOAD_ERR_99,\"emblem 99\"\n";

using social_test::RecordingSender;

// Answers go to a recording sender and emblem files into a folder of the test's own, so a test can
// check what was sent and what was deleted without a server or real game data.
class RingMessagesTest : public social_test::SocialMessagesTest {
protected:
    RingMessagesTest() : SocialMessagesTest(kRingTexts) {}
    void SetUp() override {
        SocialMessagesTest::SetUp();
        SetAnswerSender(&sender_);
        GetOwnCastleState() = OwnCastleState{};
        // The process id in the folder's name keeps test programs that run side by side apart. The
        // folder is removed first in case an earlier run with the same id left files behind.
        root_ = fs::temp_directory_path() / ("vyr_ring_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        vanta::vntFileLoader::Create();
        // Emblem paths are resolved against the base directory, so it must point to the test
        // folder before a record can touch any file.
        SetBaseDirectory(root_.string().c_str());
    }
    void TearDown() override {
        // sender_ is a member of this fixture, so the global pointer to it is cleared before the
        // object is destroyed.
        SetAnswerSender(nullptr);
        vanta::vntFileLoader::Destroy();
        fs::remove_all(root_);
        GetOwnCastleState() = OwnCastleState{};
        SocialMessagesTest::TearDown();
    }
    static CMyPlayerChara* Own() { return CCharaMngForCli::Get()->GetMyPlayerChara(); }
    static size_t RingBoxes() {
        size_t n = 0;
        // Only boxes of the ring kind are counted, so a box of another kind does not disturb the
        // tests.
        for (const CBaseMsgBox* b : GetOpenMsgBoxes()) n += b->GetKind() == kRingMsgBoxKind ? 1 : 0;
        return n;
    }
    fs::path Folder() const { return root_ / "data" / "sprite" / "emblem" / "save"; }
    void Put(const std::string& name) {
        fs::create_directories(Folder());
        // The content is just a few bytes, since the tests look at file names only.
        std::ofstream(Folder() / name, std::ios::binary) << "\x89PNG";
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // directory_iterator throws on a folder that does not exist, and the folder is only made
        // by the first Put.
        if (!fs::exists(Folder())) return names;
        for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to make them comparable
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    RecordingSender sender_;
    fs::path root_;
};

TEST_F(RingMessagesTest, InvitationsAndTheirResults) {
    ASSERT_EQ(Parse(realm::RingInviteRecord(601, "Ada", "Wardens")), 0);
    ASSERT_EQ(RingBoxes(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Ada asks you into Wardens");
    EXPECT_EQ(GetOpenMsgBoxes().back()->autoCloseMs, 30000u);
    // The same invitation again must not stack a second box on the open one.
    ASSERT_EQ(Parse(realm::RingInviteRecord(601, "Ada", "Wardens")), 0);
    EXPECT_EQ(RingBoxes(), 1u);
    // The withdrawal names the inviter's id, 601, and that is how the open box is found.
    ASSERT_EQ(Parse(realm::ValueRecord(6842, 601)), 0);
    EXPECT_EQ(RingBoxes(), 0u) << "a withdrawn invitation closes its box";
    // Closing the box may have left entries in the sender; they are cleared so that the count
    // below covers only the blocked invitation.
    sender_.sent.clear();

    BlockList::GetInstance().Add(u"Mallory");
    // An invitation from a blocked name opens no box and is answered at once, with the inviter's
    // id 602 as the only value.
    ASSERT_EQ(Parse(realm::RingInviteRecord(602, "Mallory", "Wardens")), 0);
    EXPECT_EQ(RingBoxes(), 0u);
    ASSERT_EQ(sender_.sent.size(), 1u);
    EXPECT_EQ(sender_.sent[0].id, 6839);
    EXPECT_EQ(sender_.sent[0].values, std::vector<uint32_t>{602});

    struct Case {
        uint16_t id;
        int32_t result;
        std::vector<std::u16string> lines;
    };
    // The two messages number their errors differently: -2 reads "err 2" in 6835 but "err 7" in
    // 6841, and -11 in 6841 reads "err 9". The empty cases log nothing; for 6835 that holds for -7
    // although a text numbered 7 exists.
    const Case cases[] = {{6835, -2, {u"err 2"}}, {6835, -7, {}}, {6835, 0, {}},
                          {6841, -2, {u"err 7"}}, {6841, -11, {u"err 9"}}, {6841, -4, {}}};
    for (const Case& c : cases) {
        ClearChatLogLines();
        ASSERT_EQ(Parse(realm::ValueRecord(c.id, static_cast<uint32_t>(c.result))), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << c.id << " " << c.result;
    }
}

TEST_F(RingMessagesTest, JoiningMembersValuesAndLeaving) {
    CRingMng& ring = CRingMng::GetInstance();
    // Joining fills two places, the own character's ring name and id and the ring manager. The
    // first of the three numbers in braces becomes valueA.
    ASSERT_EQ(Parse(realm::RingJoinedRecord(33, "Wardens", 1, {5, 6, 7})), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"entered"});
    EXPECT_EQ(Own()->GetRingName(), u"Wardens");
    EXPECT_EQ(Own()->GetRingId(), 33);
    EXPECT_EQ(ring.ringId, 33);
    EXPECT_EQ(ring.valueA, 5);
    EXPECT_FALSE(GetOwnCastleState().inOwnCastle) << "not on a castle map";

    ASSERT_EQ(Parse(realm::RingMemberRecord(0, 42, "Ada", 1, 2, 0x8)), 0);
    // The rights record finds the member by character id and writes to its rank, so the member has
    // to be listed first.
    ASSERT_EQ(Parse(realm::RingRightsRecord(42, 0x3)), 0);
    ASSERT_NE(ring.FindMember(42), nullptr);
    EXPECT_EQ(ring.FindMember(42)->rank, 0x3);
    EXPECT_EQ(ring.FindMember(42)->sex, 2);

    // Ring id 34 is not the own ring's 33, so this record must not get through; the next one, with
    // 33, does.
    ASSERT_EQ(Parse(realm::RingValuesRecord(34, 99, 1, 1)), 0);
    EXPECT_EQ(ring.valueA, 5) << "another ring's values change nothing";
    ASSERT_EQ(Parse(realm::RingValuesRecord(33, 99, 1, 20)), 0);
    EXPECT_EQ(ring.valueA, 99);
    EXPECT_EQ(ring.capacity, 20);

    // A first value of -1 takes the member out of the list; with 0 the same record type added it.
    ASSERT_EQ(Parse(realm::RingMemberRecord(-1, 42, "Ada", 0, 0, 0)), 0);
    EXPECT_EQ(ring.FindMember(42), nullptr);

    // Set by hand so that leaving has something to clear. The log is emptied too, because
    // "entered" is still in it.
    GetOwnCastleState().inOwnCastle = true;
    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::RingLeftRecord(0)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "reason 0 leaves silently";
    EXPECT_EQ(Own()->GetRingName(), u"");
    EXPECT_EQ(Own()->GetRingId(), 0);
    EXPECT_EQ(ring.ringId, 0);
    EXPECT_FALSE(GetOwnCastleState().inOwnCastle);
    // The player is already out of the ring at this point. The line depends on the reason alone,
    // so reason 2 is still logged.
    ASSERT_EQ(Parse(realm::RingLeftRecord(2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"left"});
}

// A ring that lost its castle forgets what it knew of the castle; the field's
// castle owner stays.
TEST_F(RingMessagesTest, CastleLossResetsTheRingsCastleRecord) {
    FCastleInfo& info = GetFCastleInfo();
    info.castleName = u"Skyhold";
    info.level = 4;
    info.state = 2;
    info.sectionLevels = {1, 2, 3, 4};
    info.ringId = 33;
    // The ring manager keeps a castle state of its own beside the castle info, and the loss has to
    // clear both.
    CRingMng::GetInstance().castleState = 2;
    ASSERT_EQ(Parse(realm::ValueRecord(6846, 0)), 0);
    EXPECT_EQ(info.castleName, u"");
    EXPECT_EQ(info.level, 0);
    EXPECT_EQ(info.state, 0);
    EXPECT_EQ(info.sectionLevels, (std::array<int32_t, FCastleInfo::kSections>{}));
    EXPECT_EQ(info.ringId, 33) << "the field's castle is still that ring's";
    EXPECT_EQ(CRingMng::GetInstance().castleState, 0);
    // SetUp does not reset this global record, so the test clears the ring id that the loss left
    // in place.
    ResetFCastleInfo();
}

TEST_F(RingMessagesTest, EmblemUploadResults) {
    // A successful upload is followed by a request for the own ring's emblem, so the player must
    // be in ring 33 for the id in that request.
    ASSERT_EQ(Parse(realm::RingJoinedRecord(33, "Wardens", 0, {0, 0, 0})), 0);
    ClearChatLogLines();
    ASSERT_EQ(Parse(realm::ValueRecord(6876, 0)), 0);
    ASSERT_EQ(sender_.sent.size(), 1u);
    EXPECT_EQ(sender_.sent[0].server, AnswerServer::Lobby);
    EXPECT_EQ(sender_.sent[0].id, 260);
    EXPECT_EQ(sender_.sent[0].values, std::vector<uint32_t>{33});
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"emblem ok"});
    ClearChatLogLines();
    // Two failures, but one line: -99 has a text in the table above, -4 has none.
    ASSERT_EQ(Parse(realm::ValueRecord(6876, static_cast<uint32_t>(-99))), 0);
    ASSERT_EQ(Parse(realm::ValueRecord(6876, static_cast<uint32_t>(-4))), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"emblem 99"});
    // The count is still that of the success; a failed upload sends no request.
    EXPECT_EQ(sender_.sent.size(), 1u);
}

TEST_F(RingMessagesTest, EmblemChangeDropsOnlyThatRingsClientNamedFiles) {
    // Only names of the form id, underscore, number may go, and the number can be negative.
    // "120_1.png" guards against comparing just the leading digits, "12_x.png" against deleting a
    // file whose second part is no number.
    for (const char* name : {"12_3.png", "12_-4.png", "120_1.png", "12_x.png", "note.txt"}) Put(name);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    manager->GetRingEmblem(12);  // both asked for by the plates
    manager->GetRingEmblem(120);
    ASSERT_EQ(Parse(realm::ValueRecord(6880, 12)), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"120_1.png", "12_x.png", "note.txt"}));
    EXPECT_EQ(manager->RingEmblems().Find(12), nullptr) << "the changed ring's emblem is asked for again";
    EXPECT_NE(manager->RingEmblems().Find(120), nullptr);
    // 0xFFFFFFFF is -1 as a signed id. Neither value names a ring, so the three files left must
    // all survive.
    for (uint32_t id : {0u, 0xFFFFFFFFu}) ASSERT_EQ(Parse(realm::ValueRecord(6880, id)), 0);
    EXPECT_EQ(Files().size(), 3u) << "no ring above 0: nothing touched";
    // The two emblem requests made above are dropped so that they do not carry over into another
    // test.
    CRingMng::GetInstance().ClearEmblemRequests();
}

TEST_F(RingMessagesTest, MalformedRecordsAreDropped) {
    const std::string name(48, 'n');
    // The inviter's name of 48 characters is too long for its field, so the whole record is
    // dropped and no box opens.
    ASSERT_EQ(Parse(realm::RingInviteRecord(601, name, "Wardens")), 0);
    // The joined record is cut to 20 bytes. The ring id staying 0 shows that the player does not
    // join from a partial record.
    ASSERT_EQ(Parse(Cut(realm::RingJoinedRecord(33, "Wardens", 1, {5, 6, 7}), 20)), 0);
    EXPECT_EQ(RingBoxes(), 0u);
    EXPECT_EQ(Own()->GetRingId(), 0);
}

}  // namespace

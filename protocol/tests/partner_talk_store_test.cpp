// The partner talk lines store on its road: the partner record (8570) loads
// the character's talk file for the partner item and reports the
// percentages (8605); the editor's save writes the file before it sends a
// percentage (8606); the server's line request (8607) is answered (8608).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chara/partner_tables.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/banned_word_list.h"
#include "core/util/md5_hex_string.h"
#include "data/partner_tables.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/partner_care.h"
#include "protocol/partner_data.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/partner/partner_talk.h"

namespace {

namespace fs = std::filesystem;
using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;

constexpr uint32_t kTalkPartnerSerial = 70;
// One number serves as the item id, as the talk set id in the messages and as the name of the talk
// file, 1001.txt.
constexpr int32_t kTalkPartnerItem = 1001;

constexpr char kTalkTexts[] = "GAME_PARTNERTALKWND_SEND_NG,\"not sent\"\n";
// Situations 40, 10 and 30 in rows 0 to 2; the partner item offers rows 0 and 2.
constexpr char kSituations[] = "40,Weather\r\n10,Food\r\n30,Travel\r\n";
// After the item id comes one flag for each situation row: 1 for row 0 (situation 40), 0 for row 1
// (situation 10) and 1 for row 2 (situation 30).
constexpr char kOffers[] = "1001,1,0,1\r\n";

using vyr_test::Le;

// One report of percentages as it was sent. The two lists run in parallel, so ids[i] belongs to
// percentages[i]; the defaulted comparison lets whole vectors be checked at once.
struct TalkRates {
    int32_t talkSet;
    std::vector<uint32_t> ids;
    std::vector<uint8_t> percentages;
    bool operator==(const TalkRates&) const = default;
};
struct TalkLine {
    int32_t talkSet, situation, flag;
    std::u16string text;
    bool operator==(const TalkLine&) const = default;
};

class PartnerTalkStoreTest : public message_test::MessageTest {
protected:
    PartnerTalkStoreTest() : MessageTest(kTalkTexts) {}
    // The tables, the item and the own player must all be there before a partner record arrives:
    // the item gives the talk set, and the player's name gives the folder.
    void SetUp() override {
        MessageTest::SetUp();
        base_.emplace("partner_talk");
        root_ = base_->root();
        // The size leaves out the literal's closing zero, which is not part of the table text.
        ASSERT_TRUE(CPartnerTalkContainer::Instance().LoadIndex(kSituations, sizeof kSituations - 1));
        ASSERT_TRUE(CPartnerTalkContainer::Instance().LoadInfo(kOffers, sizeof kOffers - 1));
        game_test::LoadItems({{kTalkPartnerItem, "CARD", {}}});
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        CPartnerTalkMng::Instance().Reset();
        PartnerTalkSends& sends = GetPartnerTalkSends();
        // The three senders are replaced by recorders that return 0, so the tests see what would
        // go out without a connection.
        sends.rates = [this](int32_t set, const std::vector<uint32_t>& ids, const std::vector<uint8_t>& p) {
            rates_.push_back({set, ids, p});
            return 0;
        };
        sends.rate = [this](int32_t set, int32_t situation, int32_t percentage) {
            rate_.push_back({set, situation, percentage});
            return 0;
        };
        sends.line = [this](int32_t set, int32_t situation, int32_t flag, const char16_t* text) {
            // The text is copied into the recorded line, so the later comparison does not depend
            // on how long the caller's pointer lives.
            lines_.push_back({set, situation, flag, text});
            return 0;
        };
        // Ties serial 70 to item 1001. The partner record names its item by this serial, so the
        // item has to be in the list first.
        ASSERT_EQ(Parse(realm::ItemListShortRecord({realm::RealmItemOf(kTalkPartnerSerial, kTalkPartnerItem, 2)})), 0);
        ASSERT_NE(EnterOwnPlayer(), nullptr);
    }
    void TearDown() override {
        // The recorders capture this fixture, so they are replaced before it is destroyed.
        GetPartnerTalkSends() = DefaultPartnerTalkSends();
        CPartnerTalkMng::Instance().Reset();
        GetCurrentPartner().InitCurrent();
        CItemManager::Instance().ClearAll();
        GetBannedWordList().Clear();
        base_.reset();
        MessageTest::TearDown();
    }
    // The partner record of the partner item arrives (8570).
    static void PartnerArrives() {
        // Only the leading serial matters to these tests; the other values just fill the record.
        // Calling this again makes the store load the file anew.
        ASSERT_EQ(Parse(LayoutRecord<PartnerInfoMsg>(kTalkPartnerSerial, uint8_t{5}, 500u, 2, 3, 4, 5, 6u, 7, 8u, 9, 10, 11,
                                                     12, ByteList{1, 2, 3, 4, 5, 6}, 13u, 14u)),
                  0);
    }
    // The folder's name is the MD5 hex string of the own character's name, so each character name
    // has its own folder.
    fs::path Folder() const { return root_ / "data" / "partner" / Md5HexString("Rowan"); }
    fs::path File() const { return Folder() / (std::to_string(kTalkPartnerItem) + ".txt"); }
    std::string FileBytes() const { return vyr_test::ReadBytes(File()); }
    // Creates the folder as well, since the store itself does not create a missing one.
    void PutFile(const std::string& bytes) const {
        fs::create_directories(Folder());
        vyr_test::WriteBytes(File(), bytes);
    }

    // Optional so that the directory can be made in SetUp and dropped in TearDown, after the
    // managers have been reset.
    std::optional<vyr_test::TempBaseDirectory> base_;
    fs::path root_;
    std::vector<TalkRates> rates_;
    std::vector<std::array<int32_t, 3>> rate_;
    std::vector<TalkLine> lines_;
};

TEST_F(PartnerTalkStoreTest, ANewCharacterGetsAnEmptyFileWhereItsFolderExists) {
    PartnerArrives();
    const CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    EXPECT_EQ(talk.TalkSetId(), kTalkPartnerItem);
    // The two entries come from the offers table and not from a file, which does not exist yet.
    EXPECT_EQ(talk.Entries().size(), 2u);
    EXPECT_NE(talk.Find(40), nullptr);
    EXPECT_EQ(talk.Find(10), nullptr) << "not offered by this item";
    EXPECT_FALSE(fs::exists(File())) << "no folder, no file";
    // The report goes out even when it has nothing to list: both entries stand at 0 percent, and
    // such entries are left out.
    EXPECT_EQ(rates_, (std::vector<TalkRates>{{kTalkPartnerItem, {}, {}}}));

    fs::create_directories(Folder());
    PartnerArrives();
    ASSERT_TRUE(fs::exists(File()));
    // The new file has no bytes at all, not even a byte order mark.
    EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(PartnerTalkStoreTest, TheFileIsReadForTheOfferedSituations) {
    // The file is little-endian UTF-16 behind its byte order mark, one entry per line: situation,
    // a second number, percentage and text, closed by a form feed and a line break. The text runs
    // up to the form feed, so the comma in "Off we go, then" belongs to it. The percentage is
    // capped: 150 is read as 100.
    PutFile("\xFF\xFE" + Le(u"30,9,150,Off we go, then\f\r\n10,2,40,not offered\f\r\n40,1,20,Rain$Ragain\f\r\n"));
    PartnerArrives();
    const CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    ASSERT_NE(talk.Find(30), nullptr);
    EXPECT_EQ(*talk.Find(30), (PartnerTalkEntry{30, 9, 100, u"Off we go, then"}));
    EXPECT_EQ(*talk.Find(40), (PartnerTalkEntry{40, 1, 20, u"Rain$Ragain"}));
    EXPECT_EQ(talk.Find(10), nullptr);
    EXPECT_EQ(rates_, (std::vector<TalkRates>{{kTalkPartnerItem, {30, 40}, {100, 20}}}));
}

TEST_F(PartnerTalkStoreTest, ABigEndianFileIsNotRead) {
    // The length of 20 is given because the zero bytes would otherwise end the string at the third
    // byte. The literal is split so that a digit after \0 is not taken into the octal escape.
    PutFile(std::string("\xFE\xFF\0" "3\0" "0\0,\0" "1\0,\0" "5\0" "0\0,\0x", 20));
    PartnerArrives();
    // The entry exists because the item offers the situation, but it keeps its zeros and empty
    // text: nothing came from the file.
    EXPECT_EQ(*CPartnerTalkMng::Instance().Find(30), (PartnerTalkEntry{30, 0, 0, u""}));
}

TEST_F(PartnerTalkStoreTest, ASavedEntryIsWrittenBeforeItsPercentageIsSent) {
    fs::create_directories(Folder());
    PartnerArrives();
    CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    // Situation 10 is in the index but not offered by item 1001, so there is no entry to change,
    // and no percentage is recorded for it below.
    EXPECT_EQ(talk.CommitEntry(10, 3, 60, u"x"), PartnerTalkCommit::NoEntry);
    // The form feed ends a text in the file, so it is taken out of the text before saving. The
    // comma may stay, as the text is the last field.
    EXPECT_EQ(talk.CommitEntry(30, 3, 60, u"Hi, there\fyou"), PartnerTalkCommit::Saved);
    // Saving writes every entry and not just the changed one, ordered by situation, so the
    // untouched 40 appears with zeros and no text.
    EXPECT_EQ(FileBytes(), "\xFF\xFE" + Le(u"30,3,60,Hi, thereyou\f\r\n40,0,0,\f\r\n"));
    EXPECT_EQ(rate_, (std::vector<std::array<int32_t, 3>>{{kTalkPartnerItem, 30, 60}}));

    // The file is read back as it was written.
    PartnerArrives();
    EXPECT_EQ(*talk.Find(30), (PartnerTalkEntry{30, 3, 60, u"Hi, thereyou"}));
    // Situation 40 was saved with 0 percent, so the report after reloading lists 30 alone.
    EXPECT_EQ(rates_.back(), (TalkRates{kTalkPartnerItem, {30}, {60}}));

    // Clearing keeps the entries and writes them back with zeros and empty texts; the file does
    // not become empty.
    EXPECT_TRUE(talk.ClearAll());
    EXPECT_EQ(FileBytes(), "\xFF\xFE" + Le(u"30,0,0,\f\r\n40,0,0,\f\r\n"));
}

TEST_F(PartnerTalkStoreTest, AFailedWriteIsReportedAndSendsNothing) {
    fs::create_directories(Folder());
    PartnerArrives();
    CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    ASSERT_EQ(talk.CommitEntry(30, 1, 20, u"kept"), PartnerTalkCommit::Saved);
    rate_.clear();
    // Something that is no file stands where the file goes.
    fs::remove(File());
    // A folder with something in it takes the file's path, so the file cannot be opened for
    // writing there.
    fs::create_directories(File() / "blocker");
    EXPECT_EQ(talk.CommitEntry(30, 5, 100, u"lost"), PartnerTalkCommit::NotSaved);
    EXPECT_EQ(*talk.Find(30), (PartnerTalkEntry{30, 1, 20, u"kept"})) << "the entry is as it was";
    EXPECT_TRUE(rate_.empty());
    // A failed clear has to undo itself too: the text checked next is still the one saved before.
    EXPECT_FALSE(talk.ClearAll());
    EXPECT_EQ(talk.Find(30)->text, u"kept");

    // Without a loaded talk set nothing is saved.
    talk.Reset();
    EXPECT_FALSE(talk.Save());
}

TEST_F(PartnerTalkStoreTest, LineRequestsAreAnswered) {
    const std::string words = "rude\n";
    GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
    // Each of these characters takes two bytes in UTF-8, so the character count and the byte count
    // differ.
    const std::u16string longText(200, u'\u00E9');  // 400 bytes in UTF-8
    PutFile("\xFF\xFE" + Le(u"30,1,20,so rude\f\r\n"));
    PartnerArrives();
    CPartnerTalkMng& talk = CPartnerTalkMng::Instance();
    // Parse must return 0 for each request, including those that lead to no line or to an empty
    // one.
    auto request = [](uint32_t set, uint32_t situation) {
        EXPECT_EQ(Parse(LayoutRecord<PartnerTalkRequestMsg>(set, situation)), 0);
    };
    request(kTalkPartnerItem, 40);  // empty text
    request(kTalkPartnerItem, 10);  // no entry: nothing
    request(999, 30);           // another talk set
    request(kTalkPartnerItem, 30);  // banned word
    // The banned word alone raises the box; the empty text and the foreign talk set are answered
    // without one.
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"not sent"}));
    // Fills the entry that was empty at the first request, so the same request now gets flag 1 and
    // a text.
    ASSERT_EQ(talk.SetEntry(40, 5, 100, u"Nice weather"), 1);
    request(kTalkPartnerItem, 40);
    ASSERT_EQ(talk.SetEntry(40, 5, 100, longText), 1);
    request(kTalkPartnerItem, 40);
    // A request that cannot be served is still answered, with flag 0 and an empty text, except for
    // situation 10, which gets no answer. The long text is cut from 200 to 127 characters: they
    // take 254 bytes in UTF-8, and one more would make 256.
    EXPECT_EQ(lines_, (std::vector<TalkLine>{{kTalkPartnerItem, 40, 0, u""},
                                         {999, 30, 0, u""},
                                         {kTalkPartnerItem, 30, 0, u""},
                                         {kTalkPartnerItem, 40, 1, u"Nice weather"},
                                         {kTalkPartnerItem, 40, 1, longText.substr(0, 127)}}));
}

}  // namespace

// The ring information window's emblem chooser over a base directory of the
// test's own: which files are emblems, stepping through them with wrap-round,
// the saved last choice, the removal form of the first entry and a chosen
// file that went missing. The header check over cut and wrong files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "app/test_hand/test_hand.h"
#include "chara/my_player_entry.h"
#include "game/member_manager.h"
#include "platform/os/file_system.h"
#include "tools/friend_samples.h"
#include "windows/social/ring_emblem_files.h"
#include "windows/social/ring_info_wnd.h"
#include "windows/social/tests/social_desktop.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Works on one sample picture and spoils one spot of it at a time, so a refusal has a single
// cause. The places come from the PNG layout: signature in bytes 0 to 7, chunk length in 8 to 11,
// chunk type in 12 to 15, width in 16 to 19 and height in 20 to 23.
TEST(EmblemHeader, OnlyA24By24PngIsAnEmblem) {
    const std::string emblem = tools::SampleEmblemPng(0xFF112233);
    EXPECT_TRUE(IsEmblemFile(Bytes(emblem)));
    EmblemHeader header;
    ASSERT_TRUE(ParseEmblemHeader(Bytes(emblem), &header));
    EXPECT_EQ(header.width, 24u);
    std::string wide = emblem;
    // The width is stored high byte first, so changing byte 19 alone turns 24 into 32.
    wide[19] = 32;  // the width's low byte
    EXPECT_FALSE(IsEmblemFile(Bytes(wide)));
    // Nothing at all, a signature one byte short, the signature alone, a chunk type without a
    // size, and a height one byte short.
    for (size_t cut : {0u, 7u, 8u, 16u, 23u}) {
        EXPECT_FALSE(IsEmblemFile(Bytes(emblem.substr(0, cut)))) << "cut at " << cut;
    }
    std::string noSignature = emblem;
    noSignature[1] = 'X';
    EXPECT_FALSE(IsEmblemFile(Bytes(noSignature)));
    std::string otherChunk = emblem;
    otherChunk[12] = 'J';
    EXPECT_FALSE(IsEmblemFile(Bytes(otherChunk))) << "the first chunk must be IHDR";
}

class RingInfoTest : public ::testing::Test {
protected:
    // The settings store is set up before lastsel is written, and the emblem files are in place
    // before a test lists them or opens the window.
    void SetUp() override {
        desktop_.SetUp();
        SettingsStore::Init(nullptr, "vyrwnd");
        folder_ = base_.root() / "data" / "sprite" / "emblem";
        std::filesystem::create_directories(folder_);
        vyr_test::WriteBytes(folder_ / "ash.png", tools::SampleEmblemPng(0xFF808080));
        vyr_test::WriteBytes(folder_ / "oak.png", tools::SampleEmblemPng(0xFF2E7D32));
        std::string wide = tools::SampleEmblemPng(0xFF2E7D32);
        // A good header with the wrong size: the list has to read the file, since the .png ending
        // does not tell.
        wide[19] = 32;
        vyr_test::WriteBytes(folder_ / "wide.png", wide);
        vyr_test::WriteBytes(folder_ / "notes.png", "not a picture");
        // Takes the place of the real upload and keeps the bytes. The lambda holds this, so
        // TearDown has to take it out again.
        SetRingEmblemUploadSender([this](const std::string& bytes) {
            sent_.push_back(bytes);
            return 0;
        });
        // Wipes a choice saved by an earlier test, which would move the starting selection.
        WriteSettingString("RingInfoWin", "lastsel", "");
        // The own character holds the ring's emblem right: the chooser shows.
        GetMyPlayerEntryValues().characterId = kOwnId;
        // The same id as in the own player entry, so this member counts as the player.
        CRingMng::GetInstance().SetMember(0, static_cast<int32_t>(kOwnId), u"Rowan", 0, 0, 1);
    }
    // The window closes while the desktop still stands, and the shared ring data is emptied for
    // the next test.
    void TearDown() override {
        CloseRingInfoWnd();
        SetRingEmblemUploadSender(nullptr);
        CRingMng::GetInstance().Clear();
        GetMyPlayerEntryValues().characterId = 0;
        desktop_.TearDown();
    }
    static constexpr uint32_t kOwnId = 4100;
    test_hand::Hand& Hand() { return desktop_.Hand(); }
    vyr_test::TempBaseDirectory base_{"ring_info"};
    std::filesystem::path folder_;
    SocialDesktop desktop_;
    std::vector<std::string> sent_;
};

TEST_F(RingInfoTest, TheChooserListsEmblemsStepsRoundAndUploadsTheChoice) {
    EXPECT_EQ(ListEmblemFiles(), (std::vector<std::u16string>{u"ash.png", u"oak.png"}))
        << "pictures of another size and files that are no PNG are left out";
    OpenRingInfoWnd(500, 100);
    CRingInfoWnd* w = GetRingInfoWnd();
    ASSERT_NE(w, nullptr);
    // The entry for no emblem is at index 0, ash.png at 1 and oak.png at 2.
    ASSERT_EQ(w->Count(), 3);
    EXPECT_EQ(w->SelectedName(), u"(no emblem)");
    Hand().CheckReach(true);
    Hand().Click(w->previousButton);
    EXPECT_EQ(w->SelectedName(), u"oak.png") << "previous on the first entry wraps to the last";
    EXPECT_EQ(std::u16string(w->nameStatic.GetText()), u"oak.png") << "the name shown follows";
    Hand().Click(w->nextButton);
    EXPECT_EQ(w->Selected(), 0) << "next on the last wraps to the first";
    // From entry 0 to ash.png, which OK then uploads.
    Hand().Click(w->nextButton);
    Hand().Click(w->okButton);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], tools::SampleEmblemPng(0xFF808080)) << "the file goes whole";
    char saved[kSettingTextSize] = {};
    ReadSettingString("RingInfoWin", "lastsel", saved, "");
    EXPECT_STREQ(saved, "ash.png");

    // The first entry sends the removal and is kept as the last choice.
    Hand().Click(w->previousButton);
    // Previous went from ash.png at index 1 back to index 0.
    Hand().Click(w->okButton);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[1], "");
    ReadSettingString("RingInfoWin", "lastsel", saved, "");
    EXPECT_STREQ(saved, "(no emblem)");
}

TEST_F(RingInfoTest, TheLastChoiceIsSelectedAgainAndAMissingFileIsNotSent) {
    WriteSettingString("RingInfoWin", "lastsel", "oak.png");
    OpenRingInfoWnd(500, 100);
    CRingInfoWnd* w = GetRingInfoWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SelectedName(), u"oak.png");
    // Deleted behind the window's back: the open list still names the file until UploadChoice
    // tries to use it.
    std::filesystem::remove(folder_ / "oak.png");
    EXPECT_FALSE(w->UploadChoice());
    EXPECT_TRUE(sent_.empty()) << "a chosen file that went missing is not uploaded";
    EXPECT_EQ(w->Count(), 2) << "the list is built again";
    CloseRingInfoWnd();
    OpenRingInfoWnd(500, 100);
    EXPECT_EQ(GetRingInfoWnd()->Selected(), 0) << "a saved choice whose file is gone selects the first entry";
}

}  // namespace

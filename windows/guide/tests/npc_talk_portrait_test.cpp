// The NPC talk portrait from the NPC picture archive: the group's row names
// a PNG that loads keyed on magenta, placed by the row's code and offset;
// rows without a picture leave none; a device loss drops the texture and
// the restore loads the group's picture again.
#include <gtest/gtest.h>

#include <string>

#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "data/monster_npc_tables.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/tests/field_archives.h"
#include "tools/archive_writer.h"
#include "tools/guide_samples.h"
#include "windows/guide/npc_talk_picture.h"

namespace {

constexpr int32_t kPortraitArchive = 16;

class NpcTalkPortraitTest : public engine_test::EngineTest {
protected:
    NpcTalkPortraitTest() : base_("npc_portrait") {}

    void SetUp() override {
        LockManager::Create();
        tools::ArchiveWriter pictures;
        tools::AddGuideSampleRecords(kPortraitArchive, pictures);
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), kPortraitArchive, pictures));
        constexpr char kRows[] = "7,gatekeeper_face,,2,20\r\n8,,,0,0\r\n9,nobody_face,,0,0\r\n";
        ASSERT_TRUE(C2DNpcGrpContainer::Instance().Load(kRows, sizeof kRows - 1, 65001));
    }
    void TearDown() override {
        (void)C2DNpcGrpContainer::Instance().Load("", 0, 65001);
        CloseAllArchives();
        LockManager::Destroy();
    }

    vyr_test::TempBaseDirectory base_;
};

TEST_F(NpcTalkPortraitTest, TheGroupsPictureLoadsFromTheArchiveAndComesBackAfterADeviceLoss) {
    NpcTalkPortrait portrait;
    portrait.Load(7);
    ASSERT_TRUE(portrait.Loaded()) << "the group's PNG in the NPC picture archive";
    EXPECT_EQ(portrait.Group(), 7);
    portrait.Release();
    EXPECT_FALSE(portrait.Loaded());
    portrait.Reload();
    EXPECT_TRUE(portrait.Loaded());
    EXPECT_EQ(portrait.Group(), 7);
}

TEST_F(NpcTalkPortraitTest, RowsWithoutAReadablePictureLeaveNone) {
    for (int32_t group : {8, 9, 12345}) {
        NpcTalkPortrait portrait;
        portrait.Load(group);
        EXPECT_FALSE(portrait.Loaded()) << group;
        portrait.Reload();
        EXPECT_FALSE(portrait.Loaded()) << group;
    }
}

}  // namespace

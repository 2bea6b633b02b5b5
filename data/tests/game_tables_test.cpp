/*
 * Loads a generated sample tree through LoadGameTables and checks the file order, the locks held
 * meanwhile and some of the resulting records. Fake lock sections and a fake step receiver write
 * their calls into lists, so order is checked by position. The fixture builds the tree, opens the
 * archives and installs the locks before each test, then takes them down again. The table
 * containers are shared by the whole process, so what one test loads can still be there for the
 * next.
 */
#include "data/game_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "data/chip_tables.h"
#include "data/command_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "data/title_tables.h"
#include "platform/os/process.h"
#include "tools/sample_data.h"

namespace fs = std::filesystem;

namespace {

// Lock sections that write "+<bit>" and "-<bit>" into one log and count how
// deep they are held.
struct LockLog {
    // Calls in the order they came, for instance "+2" when section 1 is locked.
    std::vector<std::string> events;
    // Holds per section, back at 0 once each Lock has had its Unlock. The index is not checked, so
    // the array must cover LockManager::kSectionCount.
    int depth[3] = {};
};

// Takes no real lock; it only logs, which is enough to check the order and nesting of the calls.
class RecordingSection final : public vanta::vntILockObject {
public:
    RecordingSection(LockLog& log, int index) : log_(log), index_(index) {}
    void Lock() override {
        log_.events.push_back("+" + std::to_string(1 << index_));
        ++log_.depth[index_];
    }
    void Unlock() override {
        log_.events.push_back("-" + std::to_string(1 << index_));
        --log_.depth[index_];
    }

private:
    // Belongs to the fixture, so the sections must be destroyed before the fixture is.
    LockLog& log_;
    int index_;
};

// Receives the loader's callbacks and keeps them as text in one list, so steps, owned tables and
// files can be compared with each other by index. Owned tables are only noted here, and their
// content is not parsed.
class RecordingSteps final : public GameTableSteps {
public:
    explicit RecordingSteps(const LockLog& locks) : locks_(locks) {}
    bool NpcGraphDrawOn() const override { return npcGraph; }
    void OnStep(GameTableStep step) override { events.push_back("step " + std::to_string(static_cast<int>(step))); }
    void LoadOwnedTable(OwnedTable table, const char*, size_t) override {
        events.push_back("owned " + std::to_string(static_cast<int>(table)));
    }
    void OnFile(const char* file, bool found) override {
        events.push_back(std::string(found ? "read " : "missing ") + file);
        // Once a file is reported while section 1 or 2 is free, this stays false for the rest of
        // the load.
        heldForEveryFile = heldForEveryFile && locks_.depth[1] > 0 && locks_.depth[2] > 0;
    }
    // Gives events.size() for an event that never came. Tests use this both ways: equal to the
    // size means "not read", below it means "read".
    size_t IndexOf(const std::string& event) const {
        return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
    }

    bool npcGraph = false;
    bool heldForEveryFile = true;
    std::vector<std::string> events;

private:
    const LockLog& locks_;
};

class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("vyr_tables_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(root_);
        vanta::vntFileLoader::Create();
        std::string error;
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
        SetBaseDirectory(root_.string().c_str());
        ASSERT_TRUE(OpenAllArchives());
        LockManager::Sections sections;
        // LockManager takes ownership of the sections, while they go on writing into locks_ of
        // this fixture.
        for (int i = 0; i < LockManager::kSectionCount; ++i) sections[i] = std::make_unique<RecordingSection>(locks_, i);
        ASSERT_TRUE(LockManager::Create(std::move(sections)));
        // The guide ids are appended on every load and the picture groups
        // merge: the test before may have loaded them (the groups only with
        // the edition switch on).
        GetMonsterGuideIds().clear();
        C2DNpcGrpContainer::Instance() = C2DNpcGrpContainer{};
    }
    void TearDown() override {
        // Destroyed while locks_ still exists, because the sections refer to it.
        LockManager::Destroy();
        CloseAllArchives();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        // Comes after the archives are closed, since Windows does not delete files that are still
        // open.
        fs::remove_all(root_);
    }

    fs::path root_;
    LockLog locks_;
};

TEST_F(GameTablesTest, ReadsTheSampleTreeInOrderUnderTheLoadAndContainerLocks) {
    RecordingSteps steps(locks_);
    LoadGameTables(steps);

    // Load then Container before the first file; Container then Load after the last.
    ASSERT_GE(locks_.events.size(), 4u);
    // "+2" is section 1 (Load) and "+4" is section 2 (Container). They are released in the reverse
    // order.
    EXPECT_EQ(locks_.events[0], "+2");
    EXPECT_EQ(locks_.events[1], "+4");
    EXPECT_EQ(locks_.events[locks_.events.size() - 2], "-4");
    EXPECT_EQ(locks_.events.back(), "-2");
    EXPECT_EQ(locks_.depth[1], 0);
    EXPECT_EQ(locks_.depth[2], 0);
    EXPECT_TRUE(steps.heldForEveryFile);

    const auto& e = steps.events;
    EXPECT_EQ(e.front(), "read monster.csv");
    EXPECT_EQ(e[1], "step 1");
    EXPECT_EQ(GetMonsterGuideIds(), (std::vector<int32_t>{40001, 40002, 40004, 40005, 40006}));
    EXPECT_EQ(e.back(), "read item_choice_list.csv");
    // A missing combat NPC file would still be followed by its step; the
    // shortcut menu is reset before its file is read.
    const size_t combat = steps.IndexOf("read combat_npc.csv");
    // Guards the three index reads below. It also fails when the combat file was never reported,
    // as IndexOf then gives e.size().
    ASSERT_LT(combat + 3, e.size());
    EXPECT_EQ(e[combat + 1], "step 5");
    EXPECT_EQ(e[combat + 2], "step 6");
    EXPECT_EQ(e[combat + 3], "read shortcut_menu.csv");
    EXPECT_EQ(steps.IndexOf("read npcgrp.csv"), e.size()) << "not read with the switch off";
    EXPECT_EQ(C2DNpcGrpContainer::Instance().Find(1)->portraitName, u"");
    EXPECT_EQ(CNpcFaceGrpContainer::Instance().Find(1)->pictureName, u"merchant_face");
    EXPECT_EQ(CNPCContainer::Instance().Find(10000002)->name, u"Merchant");
    EXPECT_LT(steps.IndexOf("read quest.csv"), steps.IndexOf("read subjugate.csv"));

    // The tables of the sample tree answer.
    EXPECT_NE(CCommandContainer::Instance().Find(1), nullptr);
    const ChipRecord* chip = CChipContainer::Instance().Find(1);
    ASSERT_NE(chip, nullptr) << "the chip file's UTF-8 mark is skipped";
    EXPECT_EQ(chip->name, u"Small chip");
    EXPECT_EQ(CChipModelContainer::Instance().Find(1)->centreColumn, 1);
    const TitleRecord* title = CCharaTitleContainer::Instance().FindTitle(6);
    ASSERT_NE(title, nullptr);
    // 5000000000 does not fit in 32 bits, so the amount has to be read and stored as a 64-bit
    // number.
    EXPECT_EQ(title->conditionAmounts[0], 5000000000LL);
    EXPECT_EQ(title->jobMask3, 0xFFFFu);
    EXPECT_EQ(CQuestContainer::Instance().FindDetail(200)->kind, 1);
    const CItemContainer& items = CItemContainer::Instance();
    // 0x240 is 0x200 | 0x40, the two bits that the lock-flag file sets.
    EXPECT_EQ(items.Find(5001)->itemFlags, 0x240u);
    EXPECT_EQ(items.Find(5002)->itemFlags, 0x100u) << "the rental file comes after the localized files";
    EXPECT_EQ(items.Find(5004)->seedGrowth, 300);
    EXPECT_EQ(items.Find(5005)->name, u"Localized charm") << "the localized file's UTF-8 mark is skipped";
}

TEST_F(GameTablesTest, NpcPictureGroupsAreReadOnlyWithTheEditionSwitch) {
    RecordingSteps steps(locks_);
    // Must be set before the load, which asks NpcGraphDrawOn while it runs.
    steps.npcGraph = true;
    LoadGameTables(steps);
    EXPECT_LT(steps.IndexOf("read npcgrp.csv"), steps.events.size());
}

// Needs no fixture, because it looks only at the order table and reads no files.
TEST(GameTableOrder, HasOneEntryPerFileAndTheLanguageLoops) {
    size_t count = 0;
    const GameTableEntry* order = GameTableOrder(&count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.emplace_back(order[i].file);
    // adjacent_find sees only neighbours, so the names are sorted to bring equal ones together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "each file is read once";
    for (size_t i = 0; i < count; ++i) {
        if (order[i].codePage != TableCodePage::Language) continue;
        const std::string file = order[i].file;
        // Picks the character in front of a four-character extension. In "x2.csv" the size is 6,
        // so index 1 gives '2', which must match language index 2. This works for single digits
        // only.
        EXPECT_EQ(file[file.size() - 5], '0' + order[i].languageIndex) << file;
    }
}

}  // namespace

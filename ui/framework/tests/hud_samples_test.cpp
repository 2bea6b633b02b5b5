// The sample data tree carries what the heads-up windows read: the shortcut
// menu table, the default windows and icon pictures that load.
#include <string>

#include "core/fs/read_buffer.h"
#include "engine3d/attribute_file.h"
#include "tools/sample_data.h"
#include "ui/framework/shortcut_menu_data.h"
#include "ui/framework/tests/icon_fixture.h"

namespace {

// Builds the sample data tree on disk, reads the shortcut menu and the default windows back
// through the archive reader and their own parsers, then loads five icon pictures. The asserts run
// in dependency order: the tree is written, archives 1, 2 and 4 are indexed, and a file is read
// before it is parsed.
class HudSamplesTest : public IconTest {};

TEST_F(HudSamplesTest, TheSampleTreeHoldsTheMenuTheDefaultWindowsAndIcons) {
    std::string error;
    ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
    for (ArchiveId id : {1, 2, 4}) ASSERT_TRUE(LoadArchiveIndex(id));

    uint32_t size = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "shortcut_menu.csv", &size));
    ShortcutMenuData menu;
    ASSERT_TRUE(menu.Load(reinterpret_cast<const char*>(GetReadBuffer()), size));
    EXPECT_EQ(menu.Rows().size(), 5u);
    EXPECT_EQ(menu.Rows()[1], (std::vector<ShortcutMenuEntry>{{0, 9}}));
    ASSERT_NE(menu.SubMenu(1), nullptr);
    EXPECT_NE(menu.FindLocation(46), nullptr);

    // This read uses the same GetReadBuffer() and size as the menu's, so the menu has to be parsed
    // before this point.
    ASSERT_TRUE(ReadArchiveFileToBuffer(1, "defaultopenwnd.csv", &size));
    dxAttributeFile file;
    ASSERT_TRUE(file.Parse(reinterpret_cast<const char*>(GetReadBuffer()), size));
    const dxAttributeGroup* group = file.FindGroup("DEFAULTWND");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->FindAttribute("ItemWin"), nullptr);
    EXPECT_EQ(group->FindAttribute("ItemWin")->GetInt(), 1);

    // One icon takes the five pictures in turn; EXPECT instead of ASSERT lets the later kinds
    // still be tried after one fails.
    CIconImage icon;
    EXPECT_TRUE(icon.SetDefaultPicture());
    EXPECT_TRUE(icon.SetItemPicture(5001));
    EXPECT_TRUE(icon.SetSkillIcon(1));
    EXPECT_TRUE(icon.SetEmotionIcon(2));
    EXPECT_TRUE(icon.SetNamedPicture("icon_sit"));
}

}  // namespace

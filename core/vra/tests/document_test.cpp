/*
 * Checks the layout and animation documents, both the data kind that holds named entries and the
 * list kind that maps items to files. Most cases load text from memory and compare the tables with
 * the tree, since an edit has to change both alike. The VraFiles tests save and load real files
 * through the global file loader, which the fixture sets up on a directory of its own. A refused
 * load is expected to leave no root and empty tables.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/fs/file_loader.h"
#include "core/memory/byte_buffer.h"
#include "core/vra/ui_vra.h"

namespace vanta {
namespace {

// Holds two layouts called "a" that differ in w, one layout without a name and one node of another
// kind, so that entry counting, skipping and the choice between equal names can be told apart.
const char kLayoutData[] =
    "{header (name string[1] \"layout_data\") (version int16[2] 1 0)}\n"
    "{layout (name string[1] a) (w int32[1] 1)}\n"
    "{layout (w int32[1] 2)}\n"
    "{animation (name string[1] b)}\n"
    "{layout (name string[1] a) (w int32[1] 3)}\n";

// Files are numbered by their place among the named ones: f2 has index 2 although it is the fifth
// child. Valid item indexes are thus 0 to 2, and i2 stands before i1 so that item order differs
// from file order.
const char kLayoutList[] =
    "{header (name string[1] layout_list) (version int16[2] 1 0)}\n"
    "{file_list {file (name string[1] f0)} {file (name string[1] f1)} {file (w int8[1] 0)} {other}"
    " {file (name string[1] f2)}}\n"
    "{item_list {item (name string[1] i0) (index int32[1] 0)}"
    " {item (name string[1] big) (index int32[1] 5)}"
    " {item (name string[1] neg) (index int32[1] -1)}"
    " {item (name string[1] i2) (index int32[1] 2)}"
    " {item (name string[1] i1) (index int32[1] 1)}}\n";

template <typename Doc>
bool LoadText(Doc& doc, const std::string& text) {
    return doc.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()));
}

// Returns -99 for a missing index, which cannot be confused with the -1 that means no file. The
// node must be a VRA node.
int32_t IndexValue(vntNode* item) {
    const vntVRAValue* v = AsVRANode(item)->FindValue("index", kVraInt32);
    return v != nullptr ? *static_cast<const int32_t*>(v->Data()) : -99;
}

// The ending is compared without regard to case. In "ui.d/main" the last dot belongs to the
// directory, so what follows it is "d/main" and the path counts as binary.
TEST(VraDocument, TextOrBinaryByTheLastDot) {
    const struct {
        const char* path;
        bool text;
    } cases[] = {{"ui/main.vra", true}, {"ui/main.VRA", true}, {"a.b.Vra", true},  {"ui/main.vrb", false},
                 {"ui/main", false},    {"ui.d/main", false},  {"x.vra.bak", false}, {".vra", true}};
    for (const auto& c : cases) EXPECT_EQ(IsVraTextPath(c.path), c.text) << c.path;
}

// Each refused header differs from the accepted one in a single point: name, minor version,
// element count, element type, letter case, missing name or node name. The document is loaded
// before the loop, so the first refusal also shows that the old root goes away.
TEST(VraDocument, HeaderRules) {
    vntUILayoutDataVRA layout;
    EXPECT_TRUE(LoadText(layout, kLayoutData));
    const struct {
        const char* header;
        bool ok;
    } cases[] = {
        {"{header (name string[1] layout_list) (version int16[2] 1 0)}", false},
        {"{header (name string[1] layout_data) (version int16[2] 1 1)}", false},
        {"{header (name string[1] layout_data) (version int16[1] 1)}", false},
        {"{header (name string[1] layout_data) (version int32[2] 1 0)}", false},
        {"{header (name string[1] Layout_data) (version int16[2] 1 0)}", false},
        {"{header (version int16[2] 1 0)}", false},
        {"{head (name string[1] layout_data) (version int16[2] 1 0)}", false},
        {"{header (name string[1] layout_data) (version int16[2] 1 0)}", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadText(layout, c.header), c.ok) << c.header;
        EXPECT_EQ(layout.Root() != nullptr, c.ok);
    }
    vntUIAnimationDataVRA animation;
    EXPECT_FALSE(LoadText(animation, kLayoutData));
    EXPECT_FALSE(animation.LoadFromMemory(nullptr, 0));
}

TEST(VraDocument, DataEntries) {
    vntUILayoutDataVRA doc;
    ASSERT_TRUE(LoadText(doc, kLayoutData));
    ASSERT_EQ(doc.GetEntryCount(), 2u);  // both "a" layouts; not the unnamed one, not the animation
    EXPECT_STREQ(doc.GetEntryName(0).Text(), "a");
    EXPECT_TRUE(doc.GetEntryName(2).IsEmpty());
    // Of two entries with the same name the first in the tree is found, the one with w = 1.
    vntNode* first = doc.FindEntryNode("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, doc.GetEntryNode(0));
    EXPECT_EQ(*static_cast<const int32_t*>(AsVRANode(first)->FindValue("w", kVraInt32)->Data()), 1);
    EXPECT_EQ(doc.FindEntryNode("b"), nullptr);

    // A refused AddEntry must leave the node alive, as the same pointer is passed again until the
    // name "c" is accepted.
    auto* added = new vntVRANode("layout");
    EXPECT_FALSE(doc.AddEntry("a", added));  // name taken
    EXPECT_FALSE(doc.AddEntry("c", nullptr));
    EXPECT_TRUE(doc.AddEntry("c", added));
    EXPECT_EQ(added->Parent(), doc.Root());
    // Without this reference the removal could free the node before its parent is checked.
    vntTHandle<vntNode> keep(added);
    EXPECT_TRUE(doc.RemoveEntry("c"));
    EXPECT_EQ(added->Parent(), nullptr);
    EXPECT_EQ(doc.FindEntryNode("c"), nullptr);
    EXPECT_TRUE(doc.RemoveEntry("missing"));

    // Without a root even removing a name fails, whereas with one a missing name counts as
    // removed.
    doc.Clear();
    EXPECT_EQ(doc.GetEntryCount(), 0u);
    EXPECT_FALSE(doc.RemoveEntry("a"));
    EXPECT_FALSE(doc.AddEntry("d", added));
    ASSERT_TRUE(doc.Create());
    EXPECT_TRUE(CheckVraHeader(doc.Root(), "layout_data"));
    EXPECT_EQ(doc.GetEntryCount(), 0u);
}

TEST(VraDocument, ListTables) {
    vntUILayoutListVRA doc;
    ASSERT_TRUE(LoadText(doc, kLayoutList));
    ASSERT_EQ(doc.GetFileCount(), 3u);
    EXPECT_STREQ(doc.GetFileName(2).Text(), "f2");
    ASSERT_EQ(doc.GetItemCount(), 3u);  // the items with index 5 and -1 are skipped
    EXPECT_EQ(doc.FindItemFile("i2"), 2);
    EXPECT_EQ(doc.FindItemFile("big"), -1);
    EXPECT_FALSE(doc.HasItem("neg"));
    // The kept items are i0, i2 and i1 in tree order, so index 2 is i1, which is in file 1.
    EXPECT_EQ(doc.GetItemFile(2), 1);
    EXPECT_EQ(doc.GetItemFile(3), -1);

    // f1 loses its only item: f2's items move from 2 to 1, in the records and the tree.
    ASSERT_TRUE(doc.RemoveItem("i1"));
    ASSERT_EQ(doc.GetFileCount(), 2u);
    EXPECT_STREQ(doc.GetFileName(1).Text(), "f2");
    EXPECT_EQ(doc.FindItemFile("i2"), 1);
    vntNode* itemList = doc.Root()->FindChild("item_list");
    vntNode* fileList = doc.Root()->FindChild("file_list");
    EXPECT_EQ(fileList->ChildCount(), 4u);  // f0, the nameless file, other, f2
    int32_t i2Index = -99;
    // The skipped items "big" and "neg" still have their nodes in the tree, so the item is looked
    // for by name and not by its table index.
    for (uint32_t i = 0; i < itemList->ChildCount(); ++i) {
        vntVRANode* item = AsVRANode(itemList->Child(i));
        if (std::string(item->FindValue("name", kVraString)->GetString(0)) == "i2") i2Index = IndexValue(item);
    }
    EXPECT_EQ(i2Index, 1);
}

TEST(VraDocument, AddAndRemoveItems) {
    vntUIAnimationListVRA doc;
    EXPECT_FALSE(doc.AddItem("i", "f"));  // no root
    EXPECT_FALSE(doc.RemoveItem("i"));
    ASSERT_TRUE(doc.Create());
    ASSERT_TRUE(doc.AddItem("i1", "shared"));
    ASSERT_TRUE(doc.AddItem("i2", "shared"));
    ASSERT_TRUE(doc.AddItem("i3", "own"));
    // The refusal must come before the file record is made: "other" does not appear in the count
    // below.
    EXPECT_FALSE(doc.AddItem("i1", "other"));
    EXPECT_EQ(doc.GetFileCount(), 2u);
    EXPECT_EQ(doc.GetFileUsers(0), 2u);
    // "shared" goes from two users to one and stays. The next removal takes it to none, so the
    // file is dropped and "own" moves from index 1 to 0.
    ASSERT_TRUE(doc.RemoveItem("i1"));
    EXPECT_EQ(doc.GetFileCount(), 2u);
    ASSERT_TRUE(doc.RemoveItem("i2"));
    EXPECT_EQ(doc.GetFileCount(), 1u);
    EXPECT_STREQ(doc.GetFileName(0).Text(), "own");
    EXPECT_EQ(doc.FindItemFile("i3"), 0);
    EXPECT_TRUE(doc.RemoveItem("never"));

    // The tree says the same: it reads back into the same tables.
    std::string text;
    ASSERT_TRUE(FormatVraText(doc.Root(), text));
    vntUIAnimationListVRA again;
    ASSERT_TRUE(LoadText(again, text));
    EXPECT_EQ(again.GetFileCount(), 1u);
    EXPECT_EQ(again.FindItemFile("i3"), 0);
    EXPECT_FALSE(again.HasItem("i2"));
}

class VraFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's files. The closing
        // slash is needed because file names are appended directly.
        dir_ = ::testing::TempDir() + "vra_files_" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir_);
        ASSERT_NE(vntFileLoader::Create(), nullptr);
        // Must come before AddResPath, or the test's own directory would be cleared as well.
        GetFileLoader()->ClearLocations();
        ASSERT_TRUE(GetFileLoader()->AddResPath(dir_.c_str()));
    }
    void TearDown() override {
        // One test destroys the loader itself, so this call may find none left.
        vntFileLoader::Destroy();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& content) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file can be loaded right after.
        std::ofstream(dir_ + name, std::ios::binary) << content;
    }
    std::string dir_;
};

TEST_F(VraFiles, SaveAndLoadBothForms) {
    vntUILayoutDataVRA doc;
    ASSERT_TRUE(LoadText(doc, kLayoutData));
    // Save is given the full path, while Load gets the bare name and finds it through the loader's
    // directory. The first name is written as text, the other two as binary, and the trees are
    // compared by their text form.
    for (const char* name : {"layouts.vra", "layouts.vrb", "layouts"}) {
        ASSERT_TRUE(doc.Save((dir_ + name).c_str())) << name;
        vntUILayoutDataVRA back;
        ASSERT_TRUE(back.Load(name)) << name;
        EXPECT_EQ(back.GetEntryCount(), 2u) << name;
        std::string a, b;
        FormatVraText(doc.Root(), a);
        FormatVraText(back.Root(), b);
        EXPECT_EQ(a, b) << name;
    }
    // The binary file is not text: read under a ".vra" name it fails and leaves nothing.
    std::filesystem::copy_file(dir_ + "layouts.vrb", dir_ + "binary.vra");
    vntUILayoutDataVRA wrong;
    EXPECT_FALSE(wrong.Load("binary.vra"));
    EXPECT_EQ(wrong.Root(), nullptr);
    EXPECT_EQ(wrong.GetEntryCount(), 0u);
    EXPECT_FALSE(wrong.Load("missing.vra"));
    EXPECT_FALSE(wrong.Load(nullptr));
}

TEST_F(VraFiles, ListDocumentsLoadAndValidate) {
    Write("list.vra", kLayoutList);
    vntUILayoutListVRA list;
    ASSERT_TRUE(list.Load("list.vra"));
    EXPECT_EQ(list.GetItemCount(), 3u);
    // The header is valid but the file list is absent, which is enough to refuse the document and
    // to empty the tables of the earlier load.
    Write("nolist.vra", "{header (name string[1] layout_list) (version int16[2] 1 0)} {item_list}");
    EXPECT_FALSE(list.Load("nolist.vra"));
    EXPECT_EQ(list.GetItemCount(), 0u);
    vntFileLoader::Destroy();
    EXPECT_FALSE(list.Load("list.vra"));  // no loader
}

}  // namespace
}  // namespace vanta

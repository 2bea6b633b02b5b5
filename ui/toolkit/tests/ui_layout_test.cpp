/*
 * Drives three pieces of the UI resource code: a factory that turns a type name into a control, a
 * manager that finds layout nodes through a list document, and a parser for image parts. The
 * layout tests write text documents into the fixture's folder, load the list, and then look
 * layouts up by name, which reads the data file and caches the node. Because of that order, a test
 * can change or remove a data file between lookups to tell a cached answer from a fresh read. The
 * component tests add the last step, from a found node through the factory to a control.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/vra/vra.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/tests/ui_resource_fixture.h"
#include "ui/toolkit/ui_layout_manager.h"
#include "ui/toolkit/ui_parts_manager.h"

namespace vanta {
namespace {

// A null node, a missing value and a value that is not int32 all give -1. The widths written by
// these tests are zero or more, so a failed lookup cannot pass for a match.
int32_t IntValue(const vntVRANode* node, const char* name) {
    const vntVRAValue* v = node != nullptr ? node->FindValue(name, kVraInt32) : nullptr;
    return v != nullptr ? *static_cast<const int32_t*>(v->Data()) : -1;
}

// The w value is the marker that tells entries of the same name apart. Layout("two", 3) gives
// {layout (name string[1] "two") (w int32[1] 3)}; extra lands inside the braces, so it brings its
// own leading space.
std::string Layout(const std::string& name, int w, const std::string& extra = "") {
    return "{layout (name string[1] \"" + name + "\") (w int32[1] " + std::to_string(w) + ")" + extra + "}\n";
}

// Creators used by the factory tests: a plain control under the parent.
CCtrlBase* MakeStatic(vntVRANode*, CCtrlBase* parent) {
    // The new control passes to the caller, and the tests that receive one hold it in a
    // unique_ptr.
    auto* control = new CCtrl();
    control->Create(0, kKindStatic, u"", kStyleVisible, Rect{0, 0, 10, 10}, parent, 7);
    return control;
}
// Differs from MakeStatic in kind, which is how a test sees which of the two creators ran.
CCtrlBase* MakeButton(vntVRANode*, CCtrlBase* parent) {
    auto* control = new CCtrl();
    control->Create(0, kKindButton, u"", kStyleVisible, Rect{0, 0, 10, 10}, parent, 8);
    return control;
}

// Records the type names that reach CreateDefault and can refuse controls.
class RecordingFactory : public vntUIComponentFactory {
public:
    // The semicolon is added even for an empty name, so a node without a type still leaves a mark.
    // Returning null means that a type without a creator yields no control.
    CCtrlBase* CreateDefault(const vntString& type, vntVRANode*, CCtrlBase*) override {
        defaults += std::string(type.View()) + ";";
        return nullptr;
    }
    // The flag is read at each call, so a test can switch to refusing after the factory is set up.
    bool OnCreated(CCtrlBase*, vntVRANode*) override { return accept; }
    std::string defaults;
    bool accept = true;
};

// An empty name and a null creator are refused, and registering a name again replaces its creator,
// so the count stays at 1.
TEST(UIComponentFactory, RegistryRules) {
    vntTHandle<RecordingFactory> factory(new RecordingFactory());
    EXPECT_FALSE(factory->Register(vntString(""), MakeStatic));
    EXPECT_FALSE(factory->Register(vntString("LABEL"), nullptr));
    EXPECT_TRUE(factory->Register(vntString("LABEL"), MakeStatic));
    EXPECT_TRUE(factory->Register(vntString("LABEL"), MakeButton));  // the second creator wins
    EXPECT_EQ(factory->CreatorCount(), 1u);

    // Three children: the registered spelling, the same word in small letters, and a node with no
    // type at all.
    auto node = ReadTree("{layout (type string[1] \"LABEL\")}{layout (type string[1] \"label\")}{layout}");
    ASSERT_TRUE(node);
    std::unique_ptr<CCtrlBase> made(factory->Create(AsVRANode(node->Child(0)), nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, kKindButton);
    // Names are case-sensitive; a node without "type" asks for the empty name.
    EXPECT_EQ(factory->Create(AsVRANode(node->Child(1)), nullptr), nullptr);
    EXPECT_EQ(factory->Create(AsVRANode(node->Child(2)), nullptr), nullptr);
    // A null node returns before CreateDefault is asked: three calls came back empty, yet defaults
    // holds just the two entries "label;" and ";".
    EXPECT_EQ(factory->Create(nullptr, nullptr), nullptr);
    EXPECT_EQ(factory->defaults, "label;;");

    // The result is the number of creators removed, so a second removal of the same name gives 0.
    EXPECT_EQ(factory->Unregister(vntString("LABEL")), 1);
    EXPECT_EQ(factory->Unregister(vntString("LABEL")), 0);
    EXPECT_EQ(factory->Create(AsVRANode(node->Child(0)), nullptr), nullptr);
}

class LayoutManagerTest : public ResourceFolderTest {
protected:
    // The list goes to the same file name each time, so a second call in one test replaces the
    // first list and LoadList has to run again.
    void WriteList(const std::string& files, const std::string& items) {
        Write("list.vra", ListDocument("layout_list", files, items));
    }
    vntUILayoutManager manager;
};

// An item's index is the position of its file in the file list, counted from 0. The name "two" is
// listed for both files and has three entries, with w 2, 3 and 4, so reading 3 pins down both the
// file and the entry chosen.
TEST_F(LayoutManagerTest, FindsLayoutsThroughTheListAndCachesThem) {
    WriteList("{file (name string[1] a.vra)} {file (name string[1] b.VRA)}",
              "{item (name string[1] one) (index int32[1] 0)} {item (name string[1] two) (index int32[1] 0)}"
              " {item (name string[1] two) (index int32[1] 1)} {item (name string[1] far) (index int32[1] 9)}");
    Write("a.vra", DataDocument("layout_data", Layout("one", 1) + Layout("two", 2)));
    Write("b.VRA", DataDocument("layout_data", Layout("two", 3) + Layout("two", 4)));
    ASSERT_TRUE(manager.LoadList("list.vra"));

    // Kept so that the later lookup can be compared by address, which shows the same node coming
    // back and not an equal copy.
    vntVRANode* one = manager.Find("one");
    EXPECT_EQ(IntValue(one, "w"), 1);
    EXPECT_EQ(IntValue(manager.Find("two"), "w"), 3);  // the later item's file, its first "two"; capitals read as text
    EXPECT_EQ(manager.Find("far"), nullptr);            // the list reader drops an index past the files
    EXPECT_EQ(manager.Find("One"), nullptr);
    EXPECT_EQ(manager.Find(nullptr), nullptr);

    Remove("a.vra");
    EXPECT_EQ(manager.Find("one"), one);  // a cache hit: the file is not read again
    // Just "one" and "two" are held; the names that were not found took no place in the cache.
    EXPECT_EQ(manager.GetNodeCache().GetCount(), 2u);

    // b.VRA is still in the folder, so the failed lookup shows that Clear forgets the list as well
    // as the cached nodes.
    manager.Clear();
    EXPECT_EQ(manager.Find("two"), nullptr);
}

// The cache holds 32 nodes. Looking up l0 to l32 in order makes 33, so the last one displaces l0,
// the oldest.
TEST_F(LayoutManagerTest, TheThirtyThirdLayoutPushesTheFirstOut) {
    std::string items;
    std::string layouts;
    for (int i = 0; i <= 32; ++i) {
        items += "{item (name string[1] l" + std::to_string(i) + ") (index int32[1] 0)}";
        layouts += Layout("l" + std::to_string(i), i);
    }
    WriteList("{file (name string[1] data.vra)}", items);
    Write("data.vra", DataDocument("layout_data", layouts));
    ASSERT_TRUE(manager.LoadList("list.vra"));
    for (int i = 0; i <= 32; ++i) ASSERT_EQ(IntValue(manager.Find(("l" + std::to_string(i)).c_str()), "w"), i);
    EXPECT_EQ(manager.GetNodeCache().GetCount(), 32u);

    // The new file holds l0 alone, with another width. A cached l0 would still give 0, and l32 can
    // now come from nowhere but the cache.
    Write("data.vra", DataDocument("layout_data", Layout("l0", 100)));
    EXPECT_EQ(IntValue(manager.Find("l0"), "w"), 100);  // read from its document again
    EXPECT_EQ(IntValue(manager.Find("l32"), "w"), 32);  // still cached
}

TEST_F(LayoutManagerTest, BinaryDataDocumentsByTheirExtension) {
    auto tree = ReadTree(DataDocument("layout_data", Layout("bin", 5)));
    ASSERT_TRUE(tree);
    // Saving takes a full path, while the list names the file relative to the resource folder.
    ASSERT_TRUE(SaveVraBinary(tree.Get(), (dir_ + "data.lyt").c_str()));
    WriteList("{file (name string[1] data.lyt)}", "{item (name string[1] bin) (index int32[1] 0)}");
    ASSERT_TRUE(manager.LoadList("list.vra"));
    EXPECT_EQ(IntValue(manager.Find("bin"), "w"), 5);

    // The same text document under a name that is not ".vra" is read as binary and refused.
    Write("text.lyt", DataDocument("layout_data", Layout("bin", 6)));
    // "bin" was cached with w 5 by the lookup above, so finding nothing after this load also shows
    // that LoadList drops the nodes cached under the previous list.
    WriteList("{file (name string[1] text.lyt)}", "{item (name string[1] bin) (index int32[1] 0)}");
    ASSERT_TRUE(manager.LoadList("list.vra"));
    EXPECT_EQ(manager.Find("bin"), nullptr);
}

TEST_F(LayoutManagerTest, BadDocumentsLeaveNothingBehind) {
    WriteList("{file (name string[1] data.vra)}", "{item (name string[1] a) (index int32[1] 0)}");
    ASSERT_TRUE(manager.LoadList("list.vra"));
    EXPECT_FALSE(manager.LoadList("missing.vra"));
    Write("data.vra", DataDocument("layout_data", Layout("a", 1)));
    EXPECT_EQ(manager.Find("a"), nullptr);  // the failed load emptied the manager

    // The items are well formed and only the kind in the header differs, so the refusal comes from
    // that name.
    Write("wrong.vra", ListDocument("animation_list", "{file (name string[1] data.vra)}",
                                    "{item (name string[1] a) (index int32[1] 0)}"));
    EXPECT_FALSE(manager.LoadList("wrong.vra"));
    EXPECT_FALSE(manager.LoadList(nullptr));

    // The list is loaded once here and then stays, while data.vra changes under it: a wrong kind
    // in the header, no entry named "a", and a header without its closing brace. Each lookup has
    // to read the file again, as no node was kept.
    ASSERT_TRUE(manager.LoadList("list.vra"));
    Write("data.vra", DataDocument("animation_data", Layout("a", 1)));
    EXPECT_EQ(manager.Find("a"), nullptr);
    Write("data.vra", DataDocument("layout_data", Layout("b", 1)));
    EXPECT_EQ(manager.Find("a"), nullptr);
    Write("data.vra", "{header (name string[1] \"layout_data\") (version int16[2] 1 0)");  // cut short
    EXPECT_EQ(manager.Find("a"), nullptr);
    EXPECT_EQ(manager.GetNodeCache().GetCount(), 0u);
    Write("data.vra", DataDocument("layout_data", Layout("a", 2)));
    EXPECT_EQ(IntValue(manager.Find("a"), "w"), 2);  // nothing was cached by the failures
}

class LayoutComponentTest : public LayoutManagerTest {
protected:
    // The base runs first because it makes the folder and the file loader that the writes and
    // LoadList need. LABEL is the one type given a creator, so the "odd" layout falls through to
    // CreateDefault.
    void SetUp() override {
        LayoutManagerTest::SetUp();
        WriteList("{file (name string[1] data.vra)}",
                  "{item (name string[1] label) (index int32[1] 0)} {item (name string[1] odd) (index int32[1] 0)}");
        Write("data.vra", DataDocument("layout_data", Layout("label", 1, " (type string[1] LABEL)") +
                                                          Layout("odd", 2, " (type string[1] ODD)")));
        ASSERT_TRUE(manager.LoadList("list.vra"));
        ASSERT_EQ(parent.Create(0, kKindWindow, u"", kStyleVisible, Rect{0, 0, 100, 100}, nullptr, 1), 1);
        factory->Register(vntString("LABEL"), MakeStatic);
    }
    // Undoes SetUp in reverse: the window goes before the loader and the folder.
    void TearDown() override {
        parent.Destroy();
        LayoutManagerTest::TearDown();
    }
    CCtrlBase parent;
    vntTHandle<RecordingFactory> factory{new RecordingFactory()};
};

TEST_F(LayoutComponentTest, CreatesThroughTheFactory) {
    // The unique_ptr deletes the control at the end of the test body, before TearDown destroys its
    // parent.
    std::unique_ptr<CCtrlBase> control(manager.CreateComponent("label", &parent, factory.Get()));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parent, &parent);
    EXPECT_EQ(control->kind, kKindStatic);

    EXPECT_EQ(manager.CreateComponent("odd", &parent, factory.Get()), nullptr);
    EXPECT_EQ(factory->defaults, "ODD;");
    // No list item has this name, so there is no node to hand to the factory.
    EXPECT_EQ(manager.CreateComponent("none", &parent, factory.Get()), nullptr);
    EXPECT_EQ(manager.CreateComponent("label", &parent, nullptr), nullptr);  // no creators without a factory
}

// The creator has already linked the control under the parent when OnCreated refuses it, so both
// the null result and the parent's empty child list are checked.
TEST_F(LayoutComponentTest, ARefusedControlIsDestroyed) {
    factory->accept = false;
    EXPECT_EQ(manager.CreateComponent("label", &parent, factory.Get()), nullptr);
    EXPECT_EQ(parent.firstChild, nullptr);  // created, linked, then destroyed and unlinked
}

// A parts document with every rule of the format in it.
const char kParts[] =
    "{header (version int16[2] 2 5)}\n"
    "{image_list {image (name string[1] common)} {image (w int8[1] 0)} {image (name string[1] frame)}"
    " {other (name string[1] skipped)} {image (name string[1] common)}}\n"
    "{parts_list\n"
    " {parts (name string[1] panel) (image int32[1] 1) (rect int16[4] 0 0 64 64) (border int16[4] 8 4 8 4)}\n"
    " {parts (name string[1] tile) (image int32[1] 0) (rect int16[4] 1 2 3 4) (border int16[4] 1 1 1 1)"
    " (tiling int8[2] 1 0)}\n"
    " {parts (name string[1] empty) (image int32[1] 0) (rect int16[4] 0 0 0 0)}\n"
    " {parts (name string[1] norect) (image int32[1] 0)}\n"
    " {parts (name string[1] noimage) (rect int16[4] 1 1 1 1)}\n"
    " {parts (name string[1] short) (image int32[1] 0) (rect int16[2] 1 1)}\n"
    " {parts (image int32[1] 0) (rect int16[4] 1 1 1 1)}\n"
    " {parts (name string[1] tile) (image int32[1] 1) (rect int16[4] 5 6 7 8)}\n"
    "}\n";

// Five image_list children give two images: the nameless image and the "other" node are skipped,
// and the second "common" is folded into the first. Part entries refer to images by these
// positions, so skipped nodes must not take a number.
TEST(UIPartsManager, ParsesImagesAndParts) {
    auto tree = ReadTree(kParts);
    ASSERT_TRUE(tree);
    vntUIPartsManager parts;
    ASSERT_TRUE(parts.Parse(AsVRANode(tree.Get())));

    ASSERT_EQ(parts.GetImageCount(), 2u);  // the repeated name is one entry
    // Names are stored with a dot at the end, "common" becoming "common.", and lookups pass that
    // form.
    EXPECT_STREQ(parts.GetImageName(0), "common.");
    EXPECT_STREQ(parts.GetImageName(1), "frame.");
    EXPECT_EQ(parts.GetImageName(-1), nullptr);
    EXPECT_EQ(parts.GetImageName(2), nullptr);
    EXPECT_EQ(parts.FindImage("frame."), 1);
    // Adding a name that is already present returns its existing index.
    EXPECT_EQ(parts.AddImage("common."), 0);

    // Eight entries leave three names. Those without a name, an image or a four-value rect are
    // dropped, and the second "tile" takes the place of the first.
    EXPECT_EQ(parts.GetPartsCount(), 3u);  // panel, tile, empty
    const auto panel = parts.GetParts("panel");
    EXPECT_EQ(panel.image, 1);
    EXPECT_EQ(panel.rect[2], 64.0f);
    EXPECT_EQ(panel.hasBorder, 1);
    EXPECT_EQ(panel.border[1], 4);
    EXPECT_EQ(panel.tiling[0] + panel.tiling[1], 0);  // a border without tiling

    // The replacement is whole, not a merge: the first tile's border and tiling are gone although
    // the second entry states neither.
    const auto tile = parts.GetParts("tile");  // the later entry replaced the earlier one
    EXPECT_EQ(tile.image, 1);
    EXPECT_EQ(tile.rect[0], 5.0f);
    EXPECT_EQ(tile.hasBorder, 0);
    EXPECT_EQ(tile.tiling[0], 0);

    // A stored part with an all-zero rect and a name that was not found both read as empty, so
    // IsEmpty does not tell them apart.
    EXPECT_TRUE(parts.GetParts("empty").IsEmpty());
    for (const char* skipped : {"norect", "noimage", "short", "Panel"}) EXPECT_TRUE(parts.GetParts(skipped).IsEmpty());
    EXPECT_EQ(parts.GetParts(nullptr).image, 0);
}

// The version must be present as two int16 values, but the numbers are not judged, as 0 0 passes.
// Both lists must be there, though they may have no entries.
TEST(UIPartsManager, RefusesDocumentsWithoutTheirSections) {
    const struct {
        const char* text;
        bool ok;
        uint32_t images;
    } cases[] = {
        {"{header (version int16[2] 1 0)} {image_list} {parts_list}", true, 0},
        {"{header (version int16[2] 0 0)} {image_list} {parts_list}", true, 0},
        {"{header (version int16[1] 1)} {image_list} {parts_list}", false, 0},
        {"{header (version int32[2] 1 0)} {image_list} {parts_list}", false, 0},
        {"{image_list} {parts_list}", false, 0},
        {"{header (version int16[2] 1 0)} {parts_list}", false, 0},
        // The images read before the fault stay.
        {"{header (version int16[2] 1 0)} {image_list {image (name string[1] a)}}", false, 1},
    };
    for (const auto& c : cases) {
        auto tree = ReadTree(c.text);
        ASSERT_TRUE(tree) << c.text;
        vntUIPartsManager parts;
        // Added before parsing to show that Parse starts by dropping earlier images, even when it
        // then fails. In the last case the count of 1 is "a" alone.
        parts.AddImage("old");
        EXPECT_EQ(parts.Parse(AsVRANode(tree.Get())), c.ok) << c.text;
        EXPECT_EQ(parts.GetImageCount(), c.images) << c.text;
    }
    vntUIPartsManager parts;
    EXPECT_FALSE(parts.Parse(nullptr));
}

class PartsFileTest : public ResourceFolderTest {};

TEST_F(PartsFileTest, LoadsTextAndBinaryFiles) {
    // The capitals in the extension check that it is matched without regard to case, since the
    // content is text.
    Write("parts.VRA", kParts);
    vntUIPartsManager parts;
    ASSERT_TRUE(parts.LoadFile("parts.VRA"));
    EXPECT_EQ(parts.GetPartsCount(), 3u);

    auto tree = ReadTree(kParts);
    ASSERT_TRUE(SaveVraBinary(tree.Get(), (dir_ + "parts").c_str()));
    vntUIPartsManager binary;
    ASSERT_TRUE(binary.LoadFile("parts"));  // no dot: binary
    EXPECT_EQ(binary.GetParts("panel").border[0], 8);

    EXPECT_FALSE(parts.LoadFile("missing.vra"));
    Write("bad.vra", "{header (version int16[2] 1 0)");
    EXPECT_FALSE(parts.LoadFile("bad.vra"));
    // The file is still in the folder, so this failure comes from the missing loader. The
    // fixture's TearDown calls Destroy once more after this.
    vntFileLoader::Destroy();
    EXPECT_FALSE(parts.LoadFile("parts.VRA"));
}

}  // namespace
}  // namespace vanta

// Layout records and the controls built from them: rectangles adding up
// through the parents, the window placed by its "WINDOW" record, keys of
// repeated names, buttons falling back to their normal image, labels, and
// layouts that are not found.
#include "ui/framework/layout_data.h"

#include <string>

#include "core/vra/vra.h"
#include "ui/framework/ui_managers.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

// Gives each test a 50 by 50 window on the desktop, for layouts to place and fill. The two
// managers are created before it, and teardown runs in the opposite order.
class LayoutDataTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateUIPartsManagerForCli();
        CreateUILayoutManagerForCli();
        ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                vanta::Rect{0, 0, 50, 50}, &desktop, 3),
                  1);
    }
    void TearDown() override {
        // The built controls have the window as their parent, so they are released before the
        // window is destroyed.
        components.clear();
        window.Destroy();
        vanta::DestroyUILayoutManager();
        vanta::DestroyUIPartsManager();
        DesktopTest::TearDown();
    }
    // Parses a document's first node into a root record.
    vanta::vntTHandle<UILayoutData> Parse(const std::string& text) {
        // EXPECT is used because this helper returns a value; the ASSERT macros return without one
        // and compile only in void functions.
        EXPECT_TRUE(doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size())));
        vanta::vntTHandle<UILayoutData> root(new UILayoutData);
        EXPECT_TRUE(ParseLayoutNode(vanta::AsVRANode(doc.Root()->Child(0)), root.Get()));
        return root;
    }
    vanta::vntVRA doc;
    vanta::CCtrlWindow window;
    UIComponentMap components;
};

TEST_F(LayoutDataTest, RectanglesAddUpAndTheWindowRecordPlacesTheWindow) {
    // A rect is written as left, top, width and height, so the root's 100 50 300 200 becomes the
    // edges 100, 50, 400, 250.
    auto root = Parse(
        "{layout (name string[1] main) (type string[1] WINDOW) (rect int32[4] 100 50 300 200)"
        " {ctrl (name string[1] ok) (type string[1] BUTTON) (rect int32[4] 10 10 80 24)"
        "  {ctrl (name string[1] mark) (type string[1] IMAGE) (rect int32[4] 5 5 20 20)}}"
        " {other (rect int32[4] 1 1 1 1)}}");
    ASSERT_EQ(root->status, 0);
    ASSERT_EQ(root->children.size(), 1u);  // only "ctrl" children count
    UILayoutData& ok = *root->children[0];
    // rootRect adds up the offsets below the root and leaves out the root's own place, while
    // absRect includes it. For "ok" the left edge is 10 in the first and 100 + 10 = 110 in the
    // second; for "mark" rootRect starts at 10 + 5 = 15.
    EXPECT_EQ(ok.rootRect, (vanta::Rect{10, 10, 90, 34}));
    EXPECT_EQ(ok.absRect, (vanta::Rect{110, 60, 190, 84}));
    EXPECT_EQ(ok.children[0]->rootRect, (vanta::Rect{15, 15, 35, 35}));

    components = BuildLayoutComponents(root.Get(), &window, &UIComponentFactoryForCli::Instance());
    EXPECT_EQ(window.rect, (vanta::Rect{100, 50, 400, 250}));
    ASSERT_EQ(components.size(), 2u);  // the window record makes no control
    ASSERT_EQ(components.count("mark"), 1u);
    // Ids follow the order of building, and a nested control is built before the one that holds
    // it: "mark" gets 0 and "ok" gets 1.
    EXPECT_EQ(components["mark"]->Control()->id, 0);  // built first
    vanta::CCtrlBase* button = components["ok"]->Control();
    EXPECT_EQ(button->id, 1);
    // The button is placed by its rootRect, relative to the window, since the window itself
    // already stands at 100, 50.
    EXPECT_EQ(button->rect, (vanta::Rect{10, 10, 90, 34}));
    EXPECT_EQ(button->parent, &window);
    // Without parts the button has no image, on hover neither.
    EXPECT_EQ(static_cast<vanta::CButton*>(button)->hoverImage, -1);
}

TEST_F(LayoutDataTest, RepeatedNamesGetTheFirstFreeSuffixAndLabelsKeepTheirText) {
    auto root = Parse("{layout (name string[1] r) (type string[1] RESIZE) (rect int32[4] 0 0 10 10)"
                      " {ctrl (name string[1] n) (type string[1] LABEL) (rect int32[4] 0 0 5 5) (text string[1] a)"
                      "  (text_color int32[1] -16711936)}"
                      " {ctrl (name string[1] n) (type string[1] LABEL) (rect int32[4] 0 0 5 5)}"
                      " {ctrl (name string[1] n) (type string[1] DUMMY) (rect int32[4] 0 0 5 5)}"
                      " {ctrl (name string[1] q) (type string[1] SLIDER) (rect int32[4] 0 0 5 5)}}");
    components = BuildLayoutComponents(root.Get(), &window, &UIComponentFactoryForCli::Instance());
    ASSERT_EQ(components.size(), 3u);  // no slider kind, nothing for the root
    // Three records share the name "n". The first one built keeps it, and the next two take "n_0"
    // and "n_1", so none replaces another in the map.
    EXPECT_EQ(components.count("n") + components.count("n_0") + components.count("n_1"), 3u);
    // The text "a" belongs to the first record in the document, yet it is found under the last
    // suffix. Siblings are therefore built from the last to the first, and code that looks up a
    // repeated name depends on that order.
    auto* label = static_cast<vanta::CStatic*>(components["n_1"]->Control());
    EXPECT_EQ(std::u16string(label->GetText()), u"a");
    // The colour is written as a signed number: -16711936 has the same 32 bits as 0xFF00FF00.
    EXPECT_EQ(label->textColour, 0xFF00FF00u);
    EXPECT_EQ(label->textFormat, 0u);
    EXPECT_TRUE(window.style & 0x40000);  // the RESIZE root makes the window sizable
}

TEST_F(LayoutDataTest, UnknownLayoutsAndNodesWithoutRectBuildNothing) {
    vanta::vntTHandle<UILayoutData> missing = LoadLayoutData("title_panel");
    // A layout that is not found still gives a record, not a null handle. Its status of 1 is what
    // tells it from a parsed one, which has 0.
    EXPECT_EQ(missing->status, 1);
    EXPECT_TRUE(BuildLayoutComponents(missing.Get(), &window, &UIComponentFactoryForCli::Instance()).empty());
    // A null record is accepted too and gives an empty map.
    EXPECT_TRUE(BuildLayoutComponents(nullptr, &window, &UIComponentFactoryForCli::Instance()).empty());
    ASSERT_TRUE(doc.ReadVraText("{layout (name string[1] x) (rect int32[2] 1 2)}", 46));
    UILayoutData record;
    EXPECT_FALSE(ParseLayoutNode(vanta::AsVRANode(doc.Root()->Child(0)), &record));
    // A refused node leaves its record with the same status as a layout that was not found, so
    // callers can test both cases alike.
    EXPECT_EQ(record.status, 1);
}

}  // namespace

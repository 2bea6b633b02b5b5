/*
 * Follows layout texts through the two steps that turn them into controls. LoadLayoutData finds a
 * named layout in the layout manager's cache and reads it into a tree of records, adding up
 * rectangles on the way. BuildLayoutComponents then has a component factory make the controls
 * under one window and returns the components in a map by name; emptying that map destroys the
 * controls. Part names resolve through the parts manager and the image registry while a control is
 * created, so parts are added before the build. The last test takes the same path through
 * CUITestWnd.
 */
#include "ui/framework/ui_layout_cli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vra/vra.h"
#include "tools/ui_layout_samples.h"
#include "ui/framework/pic_box9.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/ui_managers.h"
#include "ui/framework/ui_test_wnd.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

using vanta::Rect;

// doc is gone on return, so the handle is what keeps the node tree for the caller; an empty handle
// means the text did not parse.
vanta::vntTHandle<vanta::vntNode> ReadDocument(const std::string& text) {
    vanta::vntVRA doc;
    if (!doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size()))) return {};
    return vanta::vntTHandle<vanta::vntNode>(doc.Root());
}

// A desktop, a plain parts manager and the client's layout manager, whose
// cache is handed the layouts of each test.
class LayoutTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        vanta::CreateInSlot<vanta::vntUIPartsManager>(vanta::UIPartsManagerSlot());
        CreateUILayoutManagerForCli();
        ASSERT_NE(vanta::GetUILayoutManager(), nullptr);
    }
    void TearDown() override {
        // Components destroy their controls when released, so they go while the window and the
        // managers still exist; the managers then go in reverse order of creation.
        components_.clear();
        vanta::DestroyUILayoutManager();
        vanta::DestroyUIPartsManager();
        DesktopTest::TearDown();
    }

    // Reads "{layout ...}" texts and puts each layout in the manager's cache
    // under its name.
    void AddLayouts(const std::string& text) {
        // The handle stays for the whole loop because layout is a plain pointer into this tree.
        vanta::vntTHandle<vanta::vntNode> root = ReadDocument(text);
        ASSERT_TRUE(root);
        for (uint32_t i = 0; i < root->ChildCount(); ++i) {
            vanta::vntVRANode* layout = vanta::AsVRANode(root->Child(i));
            ASSERT_NE(layout, nullptr);
            const char* name = layout->FindValue("name", vanta::kVraString)->GetString(0);
            ASSERT_TRUE(vanta::GetUILayoutManager()->GetNodeCache().Add(name, layout));
        }
    }
    void AddParts(const std::string& text) {
        vanta::vntTHandle<vanta::vntNode> root = ReadDocument(text);
        ASSERT_TRUE(root);
        ASSERT_TRUE(vanta::GetUIPartsManager()->Parse(vanta::AsVRANode(root.Get())));
    }
    // Loads the layout and builds it under a new window at (0, 0, 50, 50).
    vanta::CCtrlWindow& Build(const char* name, UIComponentFactoryForCli* factory = &GetUIComponentFactoryForCli()) {
        vanta::CCtrlWindow& w = AddWindow(9, Rect{0, 0, 50, 50});
        // status 0 means loaded. The records are let go on return; what stays is the window and
        // the components kept in components_.
        vanta::vntTHandle<UILayoutData> layout = LoadLayoutData(name);
        EXPECT_EQ(layout->status, 0) << name;
        components_ = BuildLayoutComponents(layout.Get(), &w, factory);
        return w;
    }
    vanta::CCtrlBase* Control(const std::string& key) const {
        auto found = components_.find(key);
        return found != components_.end() ? found->second->Control() : nullptr;
    }
    static std::vector<vanta::CCtrlBase*> ChildrenOf(const vanta::CCtrlBase& w) {
        std::vector<vanta::CCtrlBase*> out;
        for (vanta::CCtrlBase* c = w.firstChild; c != nullptr; c = c->nextSibling) out.push_back(c);
        return out;
    }

    UIComponentMap components_;
};

// Two layouts for the record tests. In nested, norect has a rectangle of three values and other is
// not a ctrl, so both are dropped; inner lies inside ok to give a second level. flat has no
// rectangle at all, which makes the whole layout fail.
const char kNested[] =
    "{layout (name string[1] nested) (type string[1] WINDOW) (rect int32[4] 100 50 300 200)"
    " (text_color int32[1] 7) (base int8[1] 2) (font string[1] f)\n"
    " {ctrl (name string[1] ok) (type string[1] BUTTON) (rect int32[4] 10 10 80 24)"
    "  {ctrl (name string[1] inner) (type string[1] LABEL) (rect int32[4] 5 5 20 20) (text string[1] hi)}}\n"
    " {ctrl (name string[1] norect) (type string[1] LABEL) (rect int32[3] 1 1 1)}\n"
    " {other (name string[1] ignored) (type string[1] LABEL) (rect int32[4] 1 1 1 1)}\n"
    " {ctrl (name string[1] last) (type string[1] IMAGE) (rect int32[4] 0 180 300 20)}}\n"
    "{layout (name string[1] flat) (type string[1] WINDOW)}\n";

TEST_F(LayoutTest, RecordsAddTheirRectanglesUpThroughTheirParents) {
    AddLayouts(kNested);
    vanta::vntTHandle<UILayoutData> root = LoadLayoutData("nested");
    ASSERT_EQ(root->status, 0);
    EXPECT_NE(root->node.Get(), nullptr);
    EXPECT_EQ(root->type, "WINDOW");
    EXPECT_EQ(root->textColor, 7);
    EXPECT_EQ(root->base, 2);
    EXPECT_EQ(root->font, "f");
    EXPECT_EQ(root->limitChars, 0);  // absent values read as zero and empty
    EXPECT_EQ(root->hover, "");
    EXPECT_EQ(root->rect, (Rect{100, 50, 300, 200}));  // as read: x, y, width, height
    // rootRect counts from the root layout's own corner and absRect also adds the root's position,
    // both as edges: 100 + 300 = 400 and 50 + 200 = 250.
    EXPECT_EQ(root->rootRect, (Rect{0, 0, 300, 200}));
    EXPECT_EQ(root->absRect, (Rect{100, 50, 400, 250}));

    // A "ctrl" without its four-element rectangle and other children are left out.
    ASSERT_EQ(root->children.size(), 2u);
    const UILayoutData& ok = *root->children[0];
    EXPECT_EQ(ok.parent, root.Get());
    EXPECT_EQ(ok.node.Get(), nullptr);
    // ok is 80 by 24 at (10, 10), giving 10 + 80 = 90 and 10 + 24 = 34; the root's (100, 50) on
    // top gives absRect. inner adds its (5, 5) to ok's corner: 15, and 15 + 20 = 35.
    EXPECT_EQ(ok.rootRect, (Rect{10, 10, 90, 34}));
    EXPECT_EQ(ok.absRect, (Rect{110, 60, 190, 84}));
    ASSERT_EQ(ok.children.size(), 1u);
    EXPECT_EQ(ok.children[0]->rootRect, (Rect{15, 15, 35, 35}));
    EXPECT_EQ(ok.children[0]->text, "hi");
    EXPECT_EQ(root->children[1]->name, "last");

    // Not found, no name, and a layout without its rectangle: not loaded.
    EXPECT_EQ(LoadLayoutData("absent")->status, 1);
    EXPECT_EQ(LoadLayoutData(nullptr)->status, 1);
    vanta::vntTHandle<UILayoutData> flat = LoadLayoutData("flat");
    EXPECT_EQ(flat->status, 1);
    // The text does give a type, but the record keeps an empty one when the rectangle is missing.
    EXPECT_EQ(flat->type, "");
    EXPECT_TRUE(BuildLayoutComponents(flat.Get(), nullptr, &GetUIComponentFactoryForCli()).empty());
    EXPECT_TRUE(BuildLayoutComponents(root.Get(), nullptr, nullptr).empty());
    EXPECT_FALSE(ParseLayoutNode(nullptr, root.Get()));
}

TEST_F(LayoutTest, ControlsAreChildrenOfTheWindowBuiltLastRecordFirst) {
    AddLayouts(kNested);
    vanta::CCtrlWindow& w = Build("nested");
    EXPECT_EQ(w.rect, (Rect{100, 50, 400, 250}));  // the root "WINDOW" moved and sized the window

    ASSERT_EQ(components_.size(), 3u);  // the window record itself has no control
    vanta::CCtrlBase* last = Control("last");
    vanta::CCtrlBase* inner = Control("inner");
    vanta::CCtrlBase* ok = Control("ok");
    ASSERT_TRUE(last && inner && ok);
    // The tree is walked backwards: last, then inner, then ok, so a nested record is built before
    // the one that holds it. All three become direct children of w, in the order built, and the
    // ids count 0, 1, 2 the same way.
    EXPECT_EQ(ChildrenOf(w), (std::vector<vanta::CCtrlBase*>{last, inner, ok}));
    EXPECT_EQ(last->id, 0);
    EXPECT_EQ(inner->id, 1);
    EXPECT_EQ(ok->id, 2);
    EXPECT_EQ(ok->rect, (Rect{10, 10, 90, 34}));
    // inner has w as its parent, not ok, so it is placed by rootRect, which already contains ok's
    // offset.
    EXPECT_EQ(inner->rect, (Rect{15, 15, 35, 35}));
    EXPECT_EQ(inner->parent, &w);

    // Releasing the components destroys their controls.
    components_.clear();
    EXPECT_EQ(w.firstChild, nullptr);
}

TEST_F(LayoutTest, ARepeatedNameTakesTheFirstFreeSuffix) {
    AddLayouts(
        "{layout (name string[1] dup) (type string[1] MOVE) (rect int32[4] 0 0 50 50)"
        " {ctrl (name string[1] n) (type string[1] DUMMY) (rect int32[4] 1 0 1 1)}"
        " {ctrl (name string[1] n_0) (type string[1] DUMMY) (rect int32[4] 2 0 1 1)}"
        " {ctrl (name string[1] n) (type string[1] DUMMY) (rect int32[4] 3 0 1 1)}"
        " {ctrl (name string[1] n) (type string[1] DUMMY) (rect int32[4] 4 0 1 1)}}");
    vanta::CCtrlWindow& w = Build("dup");
    EXPECT_EQ(w.rect, (Rect{0, 0, 50, 50}));  // "MOVE" does not place the window
    // A taken name is tried with _0, _1 and so on added to the record's own name. The last one
    // built, x 1, finds n and n_0 taken and gets n_1; the record named n_0 starts from that name
    // and becomes n_0_0.
    ASSERT_EQ(components_.size(), 4u);
    // Built from the last record: x 4 takes "n", x 3 "n_0", x 2 (named n_0) "n_0_0", x 1 "n_1".
    EXPECT_EQ(Control("n")->rect.left, 4);
    EXPECT_EQ(Control("n_0")->rect.left, 3);
    EXPECT_EQ(Control("n_0_0")->rect.left, 2);
    EXPECT_EQ(Control("n_1")->rect.left, 1);
}

// lay_frame alone has a border, which gives it nine slices and makes its IMAGE control a CPicBox9;
// the others are plain parts.
const char kParts[] =
    "{header (version int16[2] 1 0)}"
    "{image_list {image (name string[1] art)}}"
    "{parts_list"
    " {parts (name string[1] lay_frame) (image int32[1] 0) (rect int16[4] 0 0 32 32) (border int16[4] 4 4 4 4)"
    "  (tiling int8[2] 0 1)}"
    " {parts (name string[1] lay_icon) (image int32[1] 0) (rect int16[4] 32 0 16 16)}"
    " {parts (name string[1] lay_up) (image int32[1] 0) (rect int16[4] 48 0 16 8)}"
    " {parts (name string[1] lay_down) (image int32[1] 0) (rect int16[4] 48 8 16 8)}}";

// Records for the control kinds, with some odd cases: blank and go's hover name parts that do not
// exist, and weird has its type in lower case.
const char kKinds[] =
    "{layout (name string[1] kinds) (type string[1] RESIZE) (rect int32[4] 0 0 200 100)\n"
    " {ctrl (name string[1] frame) (type string[1] IMAGE) (parts string[1] lay_frame) (rect int32[4] 0 0 200 100)"
    "  (base int8[1] 8)}\n"
    " {ctrl (name string[1] icon) (type string[1] IMAGE) (parts string[1] lay_icon) (rect int32[4] 4 4 16 16)}\n"
    " {ctrl (name string[1] blank) (type string[1] IMAGE) (parts string[1] nothing) (rect int32[4] 4 4 16 16)}\n"
    " {ctrl (name string[1] caption) (type string[1] LABEL) (text string[1] \"Hello there\")"
    "  (text_color int32[1] -16711936) (base int8[1] 1) (rect int32[4] 20 4 100 16)}\n"
    " {ctrl (name string[1] entry) (type string[1] EDIT) (text string[1] abc) (limit_chars int32[1] 12)"
    "  (rect int32[4] 20 24 100 16)}\n"
    " {ctrl (name string[1] go) (type string[1] BUTTON) (normal string[1] lay_up) (press string[1] lay_down)"
    "  (hover string[1] missing) (rect int32[4] 20 44 40 16)}\n"
    " {ctrl (name string[1] weird) (type string[1] button) (rect int32[4] 0 0 1 1)}\n"
    " {ctrl (name string[1] mover) (type string[1] MOVE) (rect int32[4] 0 0 1 1)}}";

TEST_F(LayoutTest, EachKindSetsItsControlUp) {
    AddParts(kParts);
    AddLayouts(kKinds);
    vanta::CCtrlWindow& w = Build("kinds");
    UIFactoryForCli& images = GetUIFactoryForCli();

    EXPECT_NE(w.style & vanta::kStyleSizable, 0u);  // "RESIZE" made the window sizable
    EXPECT_EQ(components_.count("kinds"), 0u);
    EXPECT_EQ(components_.count("mover"), 0u);
    EXPECT_EQ(components_.count("weird"), 0u);  // types are case-sensitive
    // Six of the eight records give controls: weird has an unknown type, and mover acts on the
    // window instead.
    EXPECT_EQ(components_.size(), 6u);

    auto* frame = dynamic_cast<CPicBox9*>(Control("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetImageList().imageIds[0], images.GetImageId("lay_frame") + 1);
    EXPECT_EQ(frame->GetImageList().tiling, (std::array<uint8_t, 2>{0, 1}));
    EXPECT_EQ(frame->align, 8u);
    EXPECT_FALSE(frame->IsEnabled());

    auto* icon = dynamic_cast<vanta::CPicBox*>(Control("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->imageId, images.GetImageId("lay_icon"));
    EXPECT_FALSE(icon->IsEnabled());
    auto* blank = dynamic_cast<vanta::CPicBox*>(Control("blank"));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->imageId, -1);

    auto* caption = dynamic_cast<vanta::CStatic*>(Control("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->textFormat, 0u);
    // text_color is a signed int32 in the text; -16711936 has the same 32 bits as 0xFF00FF00.
    EXPECT_EQ(caption->textColour, 0xFF00FF00u);
    EXPECT_EQ(caption->align, 1u);
    EXPECT_EQ(std::u16string(caption->GetText()), u"Hello there");

    auto* entry = dynamic_cast<vanta::CEdit*>(Control("entry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->lengthLimit, 12);
    EXPECT_EQ(entry->backMode, 0xFF000000u);
    EXPECT_EQ(std::u16string(entry->GetText()), u"abc");

    // A state whose part does not resolve shows the normal image.
    auto* go = dynamic_cast<vanta::CButton*>(Control("go"));
    ASSERT_NE(go, nullptr);
    const int32_t up = images.GetImageId("lay_up");
    // Needed for the checks below: with -1 on both sides they would pass although no part was
    // found.
    EXPECT_GE(up, kFirstPartImageId);
    EXPECT_EQ(go->normalImage, up);
    EXPECT_EQ(go->pressedImage, images.GetImageId("lay_down"));
    EXPECT_EQ(go->hoverImage, up);
    EXPECT_EQ(go->focusImage, up);
    EXPECT_EQ(go->disabledImage, up);
}

TEST_F(LayoutTest, KindsThatActOnTheParentNeedOne) {
    UIComponentFactoryForCli& factory = GetUIComponentFactoryForCli();
    UILayoutData record;
    // These types act on the parent window and make no control, so without a parent the factory
    // returns an empty handle.
    for (const char* type : {"WINDOW", "MOVE", "RESIZE"}) {
        record.type = type;
        EXPECT_FALSE(factory.CreateFromLayoutData(record, nullptr)) << type;
    }
    record.type = "LABEL";
    vanta::vntTHandle<UIComponent> loose = factory.CreateFromLayoutData(record, nullptr);
    ASSERT_TRUE(loose);
    EXPECT_NE(loose->Control(), nullptr);  // a control may be made without a parent
    record.type = "";
    EXPECT_FALSE(factory.CreateFromLayoutData(record, nullptr));
}

TEST_F(LayoutTest, LabelTextsAreShownWholeUpTo1023Characters) {
    vanta::CCtrlWindow& w = AddWindow(3, Rect{0, 0, 50, 50});
    UILayoutData record;
    record.type = "LABEL";
    // 1023 characters fit exactly and 1500 are cut to 1023. The label handle ends with each pass
    // and takes its control with it.
    for (size_t length : {size_t{1023}, size_t{1500}}) {
        record.text.assign(length, 'a');
        vanta::vntTHandle<UIComponent> label = GetUIComponentFactoryForCli().CreateFromLayoutData(record, &w);
        ASSERT_TRUE(label && label->Control());
        EXPECT_EQ(std::u16string(label->Control()->GetText()).size(), 1023u) << length;
    }
}

// Refuses every button it is shown.
class NoButtons : public UIComponentFactoryForCli {
public:
    // Returning false turns a control down: it is destroyed and gets no entry in the map. Each
    // node is kept so that the test can see what the factory was handed.
    bool OnCreated(vanta::CCtrlBase* control, vanta::vntVRANode* node) override {
        nodes.push_back(node);
        return control->kind != vanta::kKindButton;
    }
    std::vector<vanta::vntVRANode*> nodes;
};

TEST_F(LayoutTest, AControlTheFactoryRefusesIsDestroyed) {
    AddLayouts(kNested);
    NoButtons factory;
    factory.AddRef();
    vanta::CCtrlWindow& w = Build("nested", &factory);
    EXPECT_EQ(components_.count("ok"), 0u);
    EXPECT_EQ(ChildrenOf(w).size(), 2u);
    // ok is built last, so turning it down leaves the ids of last and inner as they were, 0 and 1.
    EXPECT_EQ(Control("inner")->id, 1);
    // Only the root record hands its node to the factory (and it has no control).
    ASSERT_EQ(factory.nodes.size(), 3u);
    for (vanta::vntVRANode* node : factory.nodes) EXPECT_EQ(node, nullptr);
}

TEST_F(LayoutTest, TheTestWindowBuildsTheSampleLayout) {
    for (const auto& [file, text] : tools::SampleUiLayoutDocuments()) {
        if (file == "parts.vra") AddParts(text);
        // The layout is cached by hand under title_panel, the name that LoadLayout is given below.
        if (file == "layout.vra") {
            vanta::vntTHandle<vanta::vntNode> root = ReadDocument(text);
            ASSERT_TRUE(root);
            vanta::vntVRANode* layout = vanta::AsVRANode(root->FindChild("layout"));
            ASSERT_NE(layout, nullptr);
            ASSERT_TRUE(vanta::GetUILayoutManager()->GetNodeCache().Add("title_panel", layout));
        }
    }
    CUITestWnd wnd;
    ASSERT_EQ(wnd.Create(u"", vanta::kStyleVisible, Rect{0, 0, 10, 10}, &desktop, 40), 1);
    // A layout that is not in the cache leaves the window without components and still able to
    // load another.
    EXPECT_FALSE(wnd.LoadLayout("no_such_layout"));
    EXPECT_TRUE(wnd.Components().empty());
    ASSERT_TRUE(wnd.LoadLayout("title_panel"));
    EXPECT_EQ(wnd.rect, (Rect{100, 80, 340, 240}));
    ASSERT_EQ(wnd.Components().size(), 4u);
    EXPECT_NE(dynamic_cast<CPicBox9*>(wnd.Components().at("frame")->Control()), nullptr);  // "panel" has a border
    EXPECT_NE(dynamic_cast<vanta::CPicBox*>(wnd.Components().at("logo")->Control()), nullptr);
    EXPECT_EQ(std::u16string(wnd.Components().at("title")->Control()->GetText()), u"Tarrowmere");
    EXPECT_EQ(wnd.Components().at("ok")->Control()->rect, (Rect{80, 120, 160, 144}));
    wnd.Destroy();
    // Destroying the window also empties its component map.
    EXPECT_TRUE(wnd.Components().empty());
}

}  // namespace

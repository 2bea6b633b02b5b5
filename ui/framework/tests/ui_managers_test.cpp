/*
 * Checks that the client's three UI managers, once created, are what the toolkit's global getters
 * return, that they refuse to load from files, and that the animation manager still runs an
 * animation built from a parsed node. The fixture creates all three before each test and destroys
 * them afterwards in reverse order, so both tests work on process-wide managers, not on objects of
 * their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/vra/vra.h"
#include "ui/framework/ui_managers.h"
#include "ui/toolkit/ctrl_base.h"

namespace {

// The client's managers read no document from a file, even one that exists.
class ClientUiManagers : public ::testing::Test {
protected:
    void SetUp() override {
        CreateUIPartsManagerForCli();
        CreateUILayoutManagerForCli();
        CreateUIAnimationManagerForCli();
    }
    void TearDown() override {
        vanta::DestroyUIAnimationManager();
        vanta::DestroyUILayoutManager();
        vanta::DestroyUIPartsManager();
    }
};

TEST_F(ClientUiManagers, CreatedOnceAndDestroyedThroughTheToolkit) {
    vanta::vntUIPartsManager* parts = vanta::GetUIPartsManager();
    ASSERT_NE(dynamic_cast<UIPartsManagerForCli*>(parts), nullptr);
    ASSERT_NE(dynamic_cast<UILayoutManagerForCli*>(vanta::GetUILayoutManager()), nullptr);
    ASSERT_NE(dynamic_cast<UIAnimationManagerForCli*>(vanta::GetUIAnimationManager()), nullptr);
    CreateUIPartsManagerForCli();  // a second creation keeps the first manager
    EXPECT_EQ(vanta::GetUIPartsManager(), parts);
    // TearDown destroys the layout manager once more, so the fixture also relies on a repeated
    // destroy doing nothing.
    vanta::DestroyUILayoutManager();
    EXPECT_EQ(vanta::GetUILayoutManager(), nullptr);
    vanta::DestroyUILayoutManager();  // nothing left to destroy
    EXPECT_NE(vanta::GetUIPartsManager(), nullptr);
}

TEST_F(ClientUiManagers, RefuseFilesButRunAnimationsHandedToThem) {
    EXPECT_FALSE(vanta::GetUIPartsManager()->LoadFile("data/ui/parts.vra"));
    EXPECT_FALSE(vanta::GetUILayoutManager()->LoadList("data/ui/layout_list.vra"));
    EXPECT_EQ(vanta::GetUILayoutManager()->LoadData("data/ui/layout.vra", "title_panel"), nullptr);
    vanta::vntUIAnimationManager* animations = vanta::GetUIAnimationManager();
    EXPECT_FALSE(animations->LoadList("data/ui/animation_list.vra"));
    EXPECT_EQ(animations->LoadData("data/ui/animation.vra", "title_panel_open"), nullptr);

    // Opacity goes from 0 at time 0 to 1 at time 1, so between the keys the expected alpha equals
    // the elapsed time: 0.25 after the first update.
    const std::string text =
        "{animation {keyframe (time float[1] 0) (opacity float[1] 0)} {keyframe (time float[1] 1) (opacity float[1] 1)}}";
    vanta::vntVRA doc;
    ASSERT_TRUE(doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size())));
    vanta::CCtrl control;
    ASSERT_EQ(control.Create(0, vanta::kKindStatic, u"", 0, vanta::Rect{0, 0, 8, 8}, nullptr, 1), 1);
    ASSERT_NE(animations->CreateFromNode(vanta::AsVRANode(doc.Root()->Child(0)), &control, nullptr), nullptr);
    animations->Update(0.25f);
    EXPECT_FLOAT_EQ(control.GetAlpha(), 0.25f);
    // The elapsed time is now 1.25, past the last key at 1. The count is checked only after a
    // further update of zero length, so the test leaves open which of the two calls drops the
    // finished controller.
    animations->Update(1.0f);
    animations->Update(0.0f);
    EXPECT_EQ(animations->ControllerCount(), 0u);
    control.Destroy();
}

}  // namespace

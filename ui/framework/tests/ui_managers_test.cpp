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
        UIPartsManagerForCli::Create();
        UILayoutManagerForCli::Create();
        UIAnimationManagerForCli::Create();
    }
    void TearDown() override {
        UIAnimationManagerForCli::Destroy();
        UILayoutManagerForCli::Destroy();
        UIPartsManagerForCli::Destroy();
    }
};

TEST_F(ClientUiManagers, RefuseFilesButRunAnimationsHandedToThem) {
    UIPartsManagerForCli* parts = UIPartsManagerForCli::GetInstance();
    ASSERT_NE(parts, nullptr);
    UIPartsManagerForCli::Create();  // a second creation keeps the first manager
    EXPECT_EQ(UIPartsManagerForCli::GetInstance(), parts);
    EXPECT_FALSE(parts->LoadFile("data/ui/parts.vra"));
    EXPECT_FALSE(UILayoutManagerForCli::GetInstance()->LoadList("data/ui/layout_list.vra"));
    EXPECT_EQ(UILayoutManagerForCli::GetInstance()->LoadData("data/ui/layout.vra", "title_panel"), nullptr);
    UIAnimationManagerForCli* animations = UIAnimationManagerForCli::GetInstance();
    EXPECT_FALSE(animations->LoadList("data/ui/animation_list.vra"));
    EXPECT_EQ(animations->LoadData("data/ui/animation.vra", "title_panel_open"), nullptr);

    const std::string text =
        "{animation {keyframe (time float[1] 0) (opacity float[1] 0)} {keyframe (time float[1] 1) (opacity float[1] 1)}}";
    vanta::vntVRA doc;
    ASSERT_TRUE(doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size())));
    vanta::CCtrl control;
    ASSERT_EQ(control.Create(0, vanta::kKindStatic, u"", 0, vanta::Rect{0, 0, 8, 8}, nullptr, 1), 1);
    ASSERT_NE(animations->CreateFromNode(vanta::AsVRANode(doc.Root()->Child(0)), &control, nullptr), nullptr);
    animations->Update(0.25f);
    EXPECT_FLOAT_EQ(control.GetAlpha(), 0.25f);
    animations->Update(1.0f);
    animations->Update(0.0f);
    EXPECT_EQ(animations->ControllerCount(), 0u);
    control.Destroy();
}

}  // namespace

// The creation scene's three figures with the sample character models on the
// recording device: each figure's model stands where the figure was placed,
// also when its model was asked for before the figure was put in its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/util/name_tables.h"
#include "chara/player.h"
#include "chara/tests/chara_fixture.h"
#include "core/text/text_table.h"
#include "tools/chara_select_samples.h"
#include "tools/login_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/chara_create.h"

namespace {

class CharaCreateFiguresTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        texts_ = tools::CharaSelectSampleTexts() + tools::LoginSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        BuildJobNameTable();
    }
    void TearDown() override {
        manager_.reset();
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
        WindowParamDoc::Instance().Clear();
        GetTextTable().Clear();
        CharaTest::TearDown();
    }
    static float BodyX(CPlayer& f) {
        dxOrientedBox box{};
        EXPECT_TRUE(f.GetModel()->GetCollisionBox(0, &box));
        return box.centre.x;
    }

    std::string texts_;
    vanta::CCtrlDesktop desktop_;
    std::unique_ptr<CCharaCreateManager> manager_;
};

TEST_F(CharaCreateFiguresTest, EveryFigureOfTheRacePageStandsAtItsOwnPlace) {
    manager_ = std::make_unique<CCharaCreateManager>(1);
    manager_->SetPage(1);
    for (int frame = 0; frame < 3; ++frame) manager_->UpdateFrame(0.1f);
    const float places[3] = {-100.0f, 0.0f, 100.0f};
    for (int32_t k = 0; k < 3; ++k) {
        CPlayer& f = *manager_->Figure(k);
        EXPECT_TRUE(f.IsLive()) << k;
        EXPECT_EQ(f.GetPosition().x, places[k]) << k;
        EXPECT_EQ(BodyX(f), places[k]) << "figure " << k << "'s model stands elsewhere";
    }
    // A turn made while a look loads is kept too.
    manager_->ShowSampleLook(0, -1);
    manager_->RotatePreview(1.0f);
    manager_->UpdateFrame(0.1f);
    CPlayer& shown = *manager_->Figure(0);
    EXPECT_FLOAT_EQ(shown.GetModel()->local.rotation.y, shown.GetRotation().y);
    EXPECT_NE(shown.GetRotation().y, 0.0f);
}

}  // namespace

// The bond certificate on its road: the game server's 1545 opens it in the
// middle of the desktop with the own character's name and the name it
// carries, replaces the names of an open one in place, ignores other modes,
// and closes it with mode 0; a right click on the active certificate closes it.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "tools/realm/event_script_records.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/ui_state.h"
#include "ui/framework/tests/icon_pictures.h"
#include "windows/partner/partner_proof.h"

namespace {

class PartnerProofTest : public own_player_test::Fixture {
protected:
    PartnerProofTest() : Fixture("GAME_PARTNERPROOF_SAMPLE,\"certificate\"\n") {}
    void SetUp() override {
        Fixture::SetUp();
        hand_ = std::make_unique<test_hand::Hand>();
        ASSERT_NE(EnterOwnPlayer(), nullptr);
    }
    void TearDown() override {
        CPartnerProofWnd::Instance().Reset();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        Fixture::TearDown();
    }
    static vanta::Rect Place() {
        vanta::Rect r{};
        CPartnerProofWnd::Instance().GetRect(&r);
        return r;
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
};

TEST_F(PartnerProofTest, TheServerOpensRenamesAndClosesTheCertificate) {
    CPartnerProofWnd& w = CPartnerProofWnd::Instance();
    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(1, "Ember fox")), 0);
    ASSERT_TRUE(IsPartnerProofWndOpen());
    EXPECT_EQ(w.FirstName(), u"Rowan");
    EXPECT_EQ(w.SecondName(), u"Ember fox");
    EXPECT_EQ(Place().left, 352);
    EXPECT_EQ(Place().top, 154);
    EXPECT_EQ(Place().right - Place().left, kPartnerProofWidth);
    EXPECT_FALSE(w.HasCaption()) << "no caption bar";

    w.SetWindowPos(0, 40, 50, 0, 0, 0x1 | 0x4 | 0x10);
    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(1, "Brandt")), 0);
    EXPECT_EQ(w.SecondName(), u"Brandt") << "an open certificate takes the new name";
    EXPECT_EQ(Place().left, 40) << "and stays where it was moved";

    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(2, "x")), 0);
    EXPECT_TRUE(IsPartnerProofWndOpen()) << "other modes do nothing";
    EXPECT_EQ(w.SecondName(), u"Brandt");
    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(0, "")), 0);
    EXPECT_FALSE(IsPartnerProofWndOpen());

    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(1, "")), 0);
    ASSERT_TRUE(IsPartnerProofWndOpen());
    EXPECT_EQ(w.SecondName(), u"") << "an empty name";
    EXPECT_EQ(Place().left, 352) << "a new certificate is centred again";
}

TEST_F(PartnerProofTest, ADragAnywhereMovesItAndARightClickClosesIt) {
    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(1, "Ember fox")), 0);
    CPartnerProofWnd& w = CPartnerProofWnd::Instance();
    EXPECT_EQ(w.HitTest(352 + 160, 154 + 300), vanta::kHitCaption);
    EXPECT_EQ(w.HitTest(10, 10), vanta::kHitNowhere);
    w.Activate();
    hand_->RightClick(test_hand::At(w.GetAbsRect().left + 20, w.GetAbsRect().top + 20));
    EXPECT_FALSE(IsPartnerProofWndOpen());
}

// The certificate's picture is drawn in the window's own order, over its
// body and under the names, not straight into the engine's list under every
// window (where the window's body hid it).
TEST_F(PartnerProofTest, ThePictureIsDrawnWithTheWindowUnderTheNames) {
    const vanta_test::ScopedHeadlessFontSlots fonts;
    const ScopedIconPictures pictures({{kPartnerProofPack, kPartnerProofPicture}});
    ASSERT_EQ(Parse(realm::PartnerProofWindowRecord(1, "Ember fox")), 0);
    CPartnerProofWnd& w = CPartnerProofWnd::Instance();
    ASSERT_TRUE(w.PictureLoaded());
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    w.Paint();
    list.End();
    const std::vector<vanta::DrawCommand2D>& drawn = list.Recorded();
    const auto picture = std::find_if(drawn.begin(), drawn.end(), [](const vanta::DrawCommand2D& c) {
        return c.kind == vanta::DrawCommand2D::Kind::EngineDrawing;
    });
    ASSERT_NE(picture, drawn.end()) << "the picture is drawn in the window's recording";
    EXPECT_TRUE(std::any_of(picture, drawn.end(), [](const vanta::DrawCommand2D& c) {
        return c.kind == vanta::DrawCommand2D::Kind::Quads && !c.quads.empty();
    })) << "the names after it";
    ClosePartnerProofWnd();
}

}  // namespace

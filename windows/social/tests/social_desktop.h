#pragma once
// The shared test hand's desktop (1024 x 768) with the sample texts and
// layouts of the social windows, for the tests that open real windows; the
// player's clicks and keys go through Hand().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "tools/social_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

// The own player in the field, for the menus, buttons and channels a player
// only meets there; gone again with the object.
class SocialOwnPlayer {
public:
    explicit SocialOwnPlayer(int32_t id) {
        EXPECT_TRUE(CCharaMngForCli::Create());
        if (CCharaMngForCli* charas = CCharaMngForCli::Get()) {
            EXPECT_TRUE(charas->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 10, 10));
            if (CMyPlayerChara* me = charas->GetMyPlayerChara()) {
                me->SetLive(true);
                me->SetCharaId(id);
            }
        }
        GetMyPlayerEntryValues().characterId = static_cast<uint32_t>(id);
    }
    ~SocialOwnPlayer() {
        GetMyPlayerEntryValues().characterId = 0;
        CCharaMngForCli::Destroy();
    }
    SocialOwnPlayer(const SocialOwnPlayer&) = delete;
    SocialOwnPlayer& operator=(const SocialOwnPlayer&) = delete;
};

class SocialDesktop {
public:
    void SetUp() {
        hand_ = std::make_unique<test_hand::Hand>();
        texts_ = tools::SocialSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
    }
    void TearDown() {
        GetTextTable().Clear();
        hand_.reset();
    }
    test_hand::Hand& Hand() { return *hand_; }

private:
    std::string texts_;
    std::unique_ptr<test_hand::Hand> hand_;
};

#pragma once
// What the war windows' road tests share: a 1024 x 768 desktop with the
// headless fonts, the sample layouts and the war sample texts (with a test's
// extra rows), and the game peer the client is connected to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "tools/sample_tables.h"
#include "tools/ui_resource_samples.h"
#include "tools/war_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/ui_state.h"

// The sample tables of the story field windows: gimmicks, story fields, units.
inline void LoadStorySampleTables() {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "aa_gimmick.csv") {
            ASSERT_TRUE(CGimmickContainer::Instance().Load(text.data(), text.size()));
        } else if (name == "storyfield_capture.csv") {
            ASSERT_TRUE(CStoryFieldContainer::Instance().Load(text.data(), text.size()));
        } else if (name == "unit_base.csv") {
            ASSERT_TRUE(CStoryUnitContainer::Instance().LoadBase(text.data(), text.size()));
        }
    }
}

// The desktop part: a 1024 x 768 desktop with the headless fonts, the
// sample layouts and the war sample texts (with a test's extra rows).
class WarTestDesktop {
public:
    void Open(const std::string& extraTexts = "") {
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        const std::string texts = tools::WarSampleTexts() + extraTexts;
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    }
    void Close() {
        if (desktop_.IsCreated()) desktop_.Destroy();
        WindowParamDoc::Instance().Clear();
        vanta::GetUIState() = vanta::UIState{};
    }

private:
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    vanta::CCtrlDesktop desktop_;
};

class WarWindowRoadTest : public ::testing::Test {
protected:
    void OpenDesktopAndPeer(const std::string& extraTexts = "") {
        desktop_.Open(extraTexts);
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void CloseDesktopAndPeer() {
        connection_.Close();
        desktop_.Close();
    }

    WarTestDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
};

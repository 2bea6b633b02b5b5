#pragma once
// What the war windows' road tests share: the test hand's 1024 x 768 desktop
// with the headless fonts, the sample layouts and the war sample texts (with a
// test's extra rows), and the game peer the client is connected to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "tools/sample_tables.h"
#include "tools/ui_resource_samples.h"
#include "tools/war_samples.h"
#include "ui/framework/popup_menu.h"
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

// The desktop part: the test hand's 1024 x 768 desktop (the shell's, under
// the main window, which a player's clicks reach) with the headless fonts,
// the sample layouts and the war sample texts (with a test's extra rows).
class WarTestDesktop {
public:
    void Open(const std::string& extraTexts = "") {
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string texts = tools::WarSampleTexts() + extraTexts;
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    }
    void Close() {
        hand_.reset();
        WindowParamDoc::Instance().Clear();
    }
    // The player's hand; the desktop must be open.
    test_hand::Hand& Hand() { return *hand_; }

private:
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
};

// Where the hand presses a row of the open popup menu.
inline test_hand::At PopupMenuRow(int32_t row) {
    const CPopupMenu* menu = GetCurrentPopupMenu();
    EXPECT_NE(menu, nullptr) << "no popup menu is open";
    return menu != nullptr ? test_hand::At(*menu, menu->RowRect(row)) : test_hand::At(0, 0);
}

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

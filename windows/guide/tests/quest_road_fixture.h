#pragma once
// The quest and mission windows' road tests: the NPC road fixture with the
// guide texts and the sample layouts, the game's tasks, the quest sample
// tables (loaded after the start-up, which empties the details) and the own
// character (7001) entered; at the end the message boxes close, the road
// ends and the own player, the tasks, the texts and the layouts go. Header
// only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "session/game_send.h"
#include "tools/guide_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/npc_talk.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "windows/guide/choice_window.h"
#include "windows/guide/talk_window.h"
#include "windows/guide/tests/npc_road_fixture.h"
#include "windows/guide/tests/quest_sample_tables.h"

class QuestRoadFixture : public npc_road_test::NpcRoadTest {
protected:
    // The texts, layouts, tasks and tables, before the window's own resets.
    void LoadGuideSamples() {
        texts_ = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        InitGameTasks();
        ASSERT_TRUE(quest_test::LoadQuestSampleTables());
    }
    static void EnterOwnCharacter() {
        realm::EnteringCharacter chara;
        chara.objectId = 7001;
        chara.characterId = 7001;
        const std::vector<uint8_t> entry = realm::GamePeer::MyCharacterInfoRecord(chara);
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, entry.data(), static_cast<int32_t>(entry.size())), 0);
    }
    // Talks to the NPC and picks the choice entry of that answer code; the
    // waits run frames through runUntil (the test's, which updates its list
    // window).
    void TalkAndChoose(uint8_t code, bool (*runUntil)(const std::function<bool()>&)) {
        ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
        ASSERT_TRUE(runUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
        CloseTalkWin();
        ASSERT_TRUE(runUntil([] { return IsChoiceWinOpen(); }));
        CChoiceWin& choice = *GetChoiceWin();
        for (size_t i = 0; i < choice.Entries().size(); ++i) {
            if (choice.Entries()[i].flag == code) hand_->Click(test_hand::ListRow(choice.list, static_cast<int32_t>(i)));
        }
        ASSERT_GE(choice.list.GetCurSel(), 0) << "no entry of code " << int(code);
        hand_->Click(choice.okButton);
        ASSERT_TRUE(runUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
        CloseTalkWin();
    }
    // After the window's own closes.
    void EndQuestRoad() {
        CloseAllMsgBoxes();
        NpcRoadTest::TearDown();
        ReleaseMyPlayer();
        KillRootTask();
        GetTextTable().Clear();
        WindowParamDoc::Instance().Clear();
    }

    std::string texts_;
};

#pragma once
// A fixture for message tests through the game receive table: the game
// tasks (for an own player), a text table of the test's own, and what the
// handlers show (log lines, message boxes, deferred events) read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "game/chat_balloons.h"
#include "protocol/tests/game_message_helpers.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"
#include "protocol/lobby_emblem.h"
#include "windows/login/login_session_views.h"

namespace message_test {

class MessageTest : public ::testing::Test {
protected:
    explicit MessageTest(const char* texts) : texts_(texts) {}
    void SetUp() override {
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        InitGameTasks();
        // The balloons and the last balloon line of an earlier test go too.
        ClearChatBalloons();
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
        InstallSessionViews();
        InstallLobbyEmblemSender();
    }
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        GetTextTable().Clear();
        ClearChatLogLines();
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
    }
    // The own player as the realm enters it (object id 1001).
    static CMyPlayerChara* EnterOwnPlayer() {
        Parse(realm::GamePeer::MyCharacterInfoRecord(realm::EnteringCharacter{}));
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
    }
    static int32_t Parse(const std::vector<uint8_t>& record) { return message_test::Parse(record); }
    // The log lines since the last call.
    static std::vector<std::u16string> TakeChatTexts() { return Lines(); }
    // The texts of the open message boxes, which are closed.
    static std::vector<std::u16string> TakeBoxTexts() {
        std::vector<std::u16string> out;
        for (const CBaseMsgBox* box : GetOpenMsgBoxes()) {
            const char16_t* text = box->textStatic.GetText();
            out.emplace_back(text ? text : u"");
        }
        CloseAllMsgBoxes();
        return out;
    }
    // The type of the oldest waiting deferred event and its data words.
    static int32_t FrontEvent(std::vector<uint32_t>* words = nullptr, size_t count = 0) {
        const DeferredEvent* e = GetDeferredEventQueue().Front();
        if (!e) return 0;
        if (words) {
            words->clear();
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* p = e->data + 4 * i;
                words->push_back(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24));
            }
        }
        return e->type;
    }

private:
    std::string texts_;
};

using Texts = std::vector<std::u16string>;

}  // namespace message_test

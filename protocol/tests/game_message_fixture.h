#pragma once
// Game message tests through the real receive table: the game tasks, a text
// table of the keys a test names, the own player entered with the realm's
// record, and the lines and boxes the handlers show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/player.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "protocol/tests/test_ids.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"

namespace protocol_test {

template <class Base>
class GameMessageTestOn : public Base {
protected:
    // The text table rows ("KEY,\"text\"\n") the test needs.
    void UseTexts(const std::string& csv) { ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size())); }
    void SetUp() override {
        Base::SetUp();
        InitGameTasks();
        ClearChatLogLines();
        GetDeferredEventQueue().Reset();
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        GetDeferredEventQueue().Reset();
        GetTextTable().Clear();
        ClearChatLogLines();
        Base::TearDown();
    }
    static CMyPlayerChara* EnterOwnPlayer(realm::EnteringCharacter chara = {}) {
        chara.objectId = kOwnId;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
    }
    // Another player comes into view on cell (5, 5); null when it did not.
    static CPlayer* AddOtherPlayer(uint32_t id) {
        Parse(realm::GameRecordWriter(4620).U32(id).U8(5).U8(5).U16(330).U8(0).U32(0xFFFFFFFF).U8(0).U32(10).U32(10)
                  .Record());
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(id)) : nullptr;
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    static std::vector<std::u16string> BoxTexts() {
        std::vector<std::u16string> out;
        for (const CBaseMsgBox* box : GetOpenMsgBoxes()) out.push_back(box->text);
        return out;
    }
};

using GameMessageTest = GameMessageTestOn<::testing::Test>;

}  // namespace protocol_test

/*
 * Feeds built records to the receive parser around a set of global game state that is prepared and
 * cleared for a test, so the test exercises the handling a server record gets. SetUp loads the
 * texts before it starts the game tasks; TearDown releases the player and ends the tasks first,
 * then resets the shared queue, windows and values and empties the text table. EnterOwnPlayer and
 * PlaceOtherPlayer pass a record through Parse and look the character up in the character manager
 * afterwards.
 */
#pragma once
// A fixture of the own player's message tests: a text table, the game tasks
// with the own player entered through its entry record, other players placed
// through their appearance record, and the chat and client log as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_values.h"
#include "core/task/task.h"
#include "field/ground_attribute.h"
#include "game/tests/game_fixture.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "windows/status/status_windows.h"
#include "protocol/tests/test_ids.h"

namespace own_player_test {

using protocol_test::kOwnId;
using protocol_test::kOtherId;

class Fixture : public game_test::LogFixture {
protected:
    explicit Fixture(const char* texts) : texts_(texts) {}
    void SetUp() override {
        game_test::LoadTexts(texts_);
        InitGameTasks();
        GetDeferredEventQueue().Reset();
        ResetStatusWindows();
        ResetOwnPlayerValues();
        CGroundAttribute::SetGridSize(64, 64);
    }
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        GetDeferredEventQueue().Reset();
        ResetStatusWindows();
        ResetOwnPlayerValues();
        CGroundAttribute::SetGridSize(0, 0);
        GetTextTable().Clear();
    }

    static CMyPlayerChara* EnterOwnPlayer() {
        realm::EnteringCharacter chara;
        chara.objectId = kOwnId;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
    }
    // Null when there is no character manager or it does not find the id. Parse's result is
    // dropped here, so callers have to check the pointer.
    static CPlayer* PlaceOtherPlayer(uint32_t id = kOtherId) {
        Parse(realm::GameRecordWriter(4620)
                  .U32(id).U8(21).U8(20).U16(330).U8(2).U32(0xFFFFFFFFu).U8(0).U32(90).U32(100)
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

private:
    // Only the pointer is kept, so the text must outlive the fixture.
    const char* texts_;
};

}  // namespace own_player_test

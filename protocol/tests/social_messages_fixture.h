#pragma once
// The fixture of the chat, party, ring, quest and event command tests:
// records go through the game receive table with the own player entered,
// a text table of the test's rows, an empty block list and a banned word,
// beside the base directory and client log of the game tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/fs/client_log.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "game/member_lists.h"
#include "game/tests/game_fixture.h"
#include "game/server_events.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/msg_box.h"
#include "protocol/tests/test_ids.h"

namespace social_test {

// The event commands' world of a test: what the queue's executors did.
struct RecordingWorld : EventWorld {
    struct Call {
        int32_t code;
        std::vector<int64_t> values;
        std::u16string text;
    };
    std::vector<ReservedMessage>* talk = nullptr;
    std::vector<Call>* calls = nullptr;
    void TalkLine(const ReservedMessage& line) override { talk->push_back(line); }
    void OpenInputWindow(int32_t kind, const std::u16string& prompt) override {
        calls->push_back({COMM_INPUTSTRING, {kind}, prompt});
    }
    void PlayJingle(int32_t soundId) override { calls->push_back({COMM_JINGLE, {soundId}, {}}); }
    void StopJingle() override { calls->push_back({COMM_JINGLE_STOP, {}, {}}); }
    void Command(int32_t code, const std::vector<int64_t>& values, const std::u16string& text) override {
        calls->push_back({code, values, text});
    }
};

using protocol_test::kOwnId;
using protocol_test::kOwnCharaId;

class SocialMessagesTest : public game_test::LogFixture {
protected:
    explicit SocialMessagesTest(const char* texts) : texts_(texts) {}
    void SetUp() override {
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const char words[] = "curse\n";
        GetBannedWordList().Load(u"\t\r\n", reinterpret_cast<const uint8_t*>(words), sizeof words - 1);
        InitGameTasks();
        ClearChatLogLines();
        ClearJobChatLogLines();
        ClearDeferredEvents();
        ClearReservedMessages();
        ResetMemberManagers();
        CloseAllMsgBoxes();
        realm::EnteringCharacter chara;
        chara.objectId = kOwnId;
        chara.characterId = kOwnCharaId;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(chara)), 0);
        ASSERT_NE(CCharaMngForCli::GetMyPlayer(), nullptr);
        auto world = std::make_unique<RecordingWorld>();
        world->talk = &talk_;
        world->calls = &calls_;
        SetEventWorld(std::move(world));
    }
    void TearDown() override {
        SetEventWorld(nullptr);
        ReleaseMyPlayer();
        KillRootTask();
        CloseAllMsgBoxes();
        ClearDeferredEvents();
        ClearReservedMessages();
        ResetMemberManagers();
        GetBannedWordList().Clear();
        GetTextTable().Clear();
        ClearChatLogLines();
        ClearJobChatLogLines();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    // The types of the deferred events waiting, oldest first.
    static std::vector<int32_t> QueuedTypes() {
        std::vector<int32_t> out;
        DeferredEventQueue& q = GetDeferredEventQueue();
        for (const DeferredEvent* e = q.Front(); e; e = q.Next(e)) out.push_back(e->type);
        return out;
    }
    // A record cut after its first n bytes (a field that does not read).
    static std::vector<uint8_t> Cut(std::vector<uint8_t> record, size_t n) {
        record.resize(n);
        return record;
    }

    // Runs the deferred events once, as the root task does each frame.
    void RunEvents() { ProcessDeferredEvents(); }

    std::vector<ReservedMessage> talk_;
    std::vector<RecordingWorld::Call> calls_;

private:
    std::string texts_;
};

// Keeps every answer a request box sends.
struct RecordingSender : AnswerSender {
    std::vector<AnswerMessage> sent;
    int32_t Send(const AnswerMessage& m) override {
        sent.push_back(m);
        return 0;
    }
};

}  // namespace social_test

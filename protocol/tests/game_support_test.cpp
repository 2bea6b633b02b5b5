/*
 * Calls the helpers behind the game handlers directly, without the receive table. Ending an event
 * clears the client's event state and posts a deferred event, which is read back from the front of
 * the queue; the text and member table helpers are checked on local objects.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "game/npc_talk_context.h"
#include "game/server_events.h"
#include "protocol/game_support.h"

namespace {

// 0xFFFFFFFF stands for no event of type 5 at the front, which keeps it apart from id 0, the value
// posted when there is no own player.
uint32_t PostedEventEndId() {
    const DeferredEvent* e = GetDeferredEventQueue().Front();
    if (e == nullptr || e->type != 5) return 0xFFFFFFFF;
    uint32_t id = 0;
    std::memcpy(&id, e->data, sizeof id);
    return id;
}

TEST(GameSupportTest, EventEndPostsTheOwnPlayersIdAndEndsTheEvent) {
    CCharacter player;
    player.SetObjectId(4242);
    CCharacter* const players[] = {nullptr, &player};
    for (CCharacter* p : players) {
        GetDeferredEventQueue().Reset();
        CCharaMngForCli::SetMyPlayer(p);
        // The extra bit 2 shows that only the in-event flag is cleared.
        ClientStateWord = kClientStateInEvent | 2;
        GetServerEventState() = ServerEventState{9};
        SetTalkContext(7);
        const RecordArgs none;
        EXPECT_EQ(OnEventEnd(RecordView<GameEventEndMsg>(none)), 0);
        EXPECT_EQ(PostedEventEndId(), p ? 4242u : 0u);
        EXPECT_EQ(ClientStateWord, 2u);
        EXPECT_EQ(GetTalkContext(), -1) << "the end of the event ends 1514's portrait group";
        EXPECT_EQ(GetServerEventState().npcValue, 0);
    }
    // The player is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    CCharaMngForCli::SetMyPlayer(nullptr);
    GetDeferredEventQueue().Reset();
}

TEST(GameSupportTest, SignBoardTextsAndANullText) {
    CCharacter chara;
    SetCharaSignBoardText(&chara, u"for sale");
    SetCharaSubText(&chara, u"sub");
    EXPECT_EQ(chara.GetSignBoardText(), u"for sale");
    EXPECT_EQ(chara.GetSubText(), u"sub");
    SetCharaSignBoardText(&chara, nullptr);
    SetCharaSubText(&chara, nullptr);
    EXPECT_EQ(chara.GetSignBoardText(), u"");
    EXPECT_EQ(chara.GetSubText(), u"");
    SetOwnSignBoardText(u"mine");
    EXPECT_EQ(GetOwnSignBoardText(), u"mine");
    SetOwnSignBoardText(u"");
}

// Valid slots run from 0 to kMemberTableSlots - 1.
TEST(GameSupportTest, MemberTableSlotsOutsideTheTableAreIgnored) {
    MemberTable table;
    SetMemberTableEntry(table, 3, MemberTableEntry{5, u"name", 6, 1});
    SetMemberTableEntry(table, kMemberTableSlots, MemberTableEntry{9, u"x", 9, 9});
    SetMemberTableEntry(table, -1, MemberTableEntry{9, u"x", 9, 9});
    EXPECT_EQ(table.entries[3].name, u"name");
    EXPECT_EQ(table.entries[3].value2, 6);
    EXPECT_EQ(table.entries[0].value1, 0);
}

}  // namespace

/*
 * Keeps the state of the running server event and writes texts and member entries on behalf of the
 * message handlers. The end of an event resets that state as a whole, while the setters absorb
 * null characters, null texts and bad slots.
 */
#include "protocol/game_support.h"

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "game/server_events.h"

namespace {

constexpr int32_t kDeferredEventEnd = 5;

}  // namespace

ServerEventState& GetServerEventState() {
    // Built on the first call and shared by all callers, so the returned reference stays valid.
    static ServerEventState state;
    return state;
}

int32_t OnEventEnd(const RecordView<GameEventEndMsg>&) {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    const uint32_t id = player != nullptr ? player->GetObjectId() : 0;
    PostDeferredEvent(kDeferredEventEnd, &id, sizeof id);
    ClientStateWord &= ~kClientStateInEvent;
    // Assigning a fresh object returns every field to its default, including fields added later.
    GetServerEventState() = ServerEventState{};
    SetTalkContext(kNoTalkContext);
    return 0;
}

const std::u16string& GetOwnSignBoardText() { return CCharaMngForCli::OwnSignBoardText(); }
void SetOwnSignBoardText(const std::u16string& text) { CCharaMngForCli::OwnSignBoardText() = text; }

void SetCharaSignBoardText(CCharacter* chara, const char16_t* text) {
    if (chara != nullptr) chara->SetSignBoardText(text != nullptr ? text : u"");
}

void SetCharaSubText(CCharacter* chara, const char16_t* text) {
    if (chara != nullptr) chara->SetSubText(text != nullptr ? text : u"");
}

void SetMemberTableEntry(MemberTable& table, int32_t slot, const MemberTableEntry& entry) {
    // Valid slots are 0 to 31.
    if (slot < 0 || slot >= kMemberTableSlots) return;
    table.entries[slot] = entry;
}


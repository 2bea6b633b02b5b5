/*
 * Hands the bytes an EventWords has built to the deferred event queue and looks up the own
 * player's object id. Posting leaves the buffer unchanged, so the same data can be posted again.
 */
#include "protocol/event_words.h"

#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/character.h"

void EventWords::Post(int32_t type) const {
    PostDeferredEvent(type, bytes_.data(), static_cast<int32_t>(bytes_.size()));
}

bool EventWords::TryPost(int32_t type) const {
    return GetDeferredEventQueue().Post(type, bytes_.data(), static_cast<int32_t>(bytes_.size()), ClientStateWord) ==
           DeferredPostResult::Queued;
}

uint32_t OwnPlayerIdOrZero() {
    const CCharacter* own = CCharaMngForCli::GetMyPlayer();
    return own ? own->GetObjectId() : 0;
}

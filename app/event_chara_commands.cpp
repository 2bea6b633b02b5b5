/*
 * Carries out the server event commands that act on characters. The dispatcher picks the case by
 * code and reads the data words by position, then calls the character manager, a character or the
 * event task list. Characters are looked up anew for each command and no pointer is kept, so a
 * command whose character is gone does nothing.
 */
#include "app/event_chara_commands.h"

#include <memory>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/event_tasks.h"
#include "chara/my_player.h"
#include "data/motion_tables.h"
#include "game/server_events.h"
#include "windows/minigame/theater_list.h"

namespace {

// A word past the end reads as 0, so a short command runs with zeros instead of failing.
int32_t EventCharaWord(const std::vector<int64_t>& values, size_t i) {
    return i < values.size() ? static_cast<int32_t>(values[i]) : 0;
}

CCharaMngForCli* EventCharaManager() { return CCharaMngForCli::Get(); }

CClientBaseChara* EventClientChara(int32_t id) {
    // The result is null both for an unknown id and for a character of another class, so callers
    // need one test.
    CCharaMngForCli* manager = EventCharaManager();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindChara(id)) : nullptr;
}

// 35: the own player (scopes 0 and 1) and its pet, or its ride pet when no
// pet is out (scope 1), hidden for the scene or shown again.
void RunEventHide(int32_t scope, bool hide) {
    if (scope != 0 && scope != 1) return;
    CCharaMngForCli* manager = EventCharaManager();
    CMyPlayerChara* me = manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    if (scope == 1) {
        // The pet wins over the ride pet: ids 12 and 7 give 12, 0 and 7 give 7, and 0 and 0 skip
        // the lookup.
        const int32_t companion = me->GetPetId() > 0 ? me->GetPetId() : me->GetRidePetId();
        if (CClientBaseChara* pet = companion > 0 ? EventClientChara(companion) : nullptr) {
            if (hide) {
                HideChara(pet);
            } else {
                ShowCharaAgain(pet);
            }
        }
    }
    // Changes the hidden bit alone and keeps the word's other flags. The update follows the write
    // so that it runs with the new word in place.
    const uint32_t word = me->GetStatusWord(1);
    me->SetStatusWord(1, hide ? word | CClientBaseChara::kStatusHidden : word & ~CClientBaseChara::kStatusHidden);
    me->UpdateHiddenState();
}

// 51: an NPC swaps its face part; any other character keeps the expression
// and redraws its face. The emotion's motion follows unless the server asks
// for none, which returns the character to its idle motion.
void RunEventExpression(int32_t id, uint8_t expression, bool noMotion) {
    CClientBaseChara* chara = EventClientChara(id);
    if (chara == nullptr) return;
    if (auto* npc = dynamic_cast<CNPC*>(chara)) {
        npc->PlayEmotion(expression);
    } else {
        chara->GetBaseInfo().expression = expression;
        chara->RebuildParts();
    }
    // A negative number from the container ends in the idle motion too, just like noMotion.
    const int32_t motion = noMotion ? -1 : CEmotionContainer::Instance().GetNumberOfIcon(expression);
    if (motion >= 0) {
        chara->PlayMotion(motion, false);
    } else {
        chara->PlayMotion(1, true);
    }
}

}  // namespace

// A known code returns true even when the manager or character is missing, which stops
// ShellEventWorld::Command from trying it as a queued command or event window.
bool RunEventCharaCommand(int32_t code, const std::vector<int64_t>& v, const std::u16string& text) {
    CCharaMngForCli* manager = EventCharaManager();
    switch (code) {
        case COMM_THEATER_SCHEDULE: ShowTheaterSchedule(); return true;
        case COMM_NPCMOTION_ONE:
            // Arguments start at word 1 here, while some other cases start at word 0. The mask
            // keeps the low 16 bits of the motion, so 65541 plays 5.
            if (manager != nullptr)
                manager->PlayCharaMotion(EventCharaWord(v, 1), EventCharaWord(v, 2) & 0xFFFF, EventCharaWord(v, 3),
                                         EventCharaWord(v, 4));
            return true;
        case COMM_INVISIBLE: RunEventHide(EventCharaWord(v, 1), EventCharaWord(v, 2) != 0); return true;
        case COMM_CHG_FACE:
            if (manager != nullptr)
                manager->ChangeFace(EventCharaWord(v, 1), static_cast<int16_t>(EventCharaWord(v, 2)));
            return true;
        case COMM_EX_EMOTION:
            RunEventExpression(EventCharaWord(v, 0), static_cast<uint8_t>(EventCharaWord(v, 1)),
                               (EventCharaWord(v, 2) & 0xFF) != 0);
            return true;
        case COMM_EVENT_CHAT:
            GetEventTaskList().push_back(
                std::make_unique<CBlowEventTask>(EventCharaWord(v, 0), text, EventCharaWord(v, 2), EventCharaWord(v, 3)));
            return true;
        case COMM_CHG_DIR:
            // The direction is a signed 16-bit value: 65446 becomes -90.
            if (CCharacter* chara = manager != nullptr ? manager->FindChara(EventCharaWord(v, 0)) : nullptr)
                chara->SetCharaDirection(static_cast<float>(static_cast<int16_t>(EventCharaWord(v, 1))), false);
            return true;
        default: return false;
    }
}

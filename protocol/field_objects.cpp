/*
 * Applies small updates to characters that already exist. Most handlers find the character by its
 * id, write one property and do nothing if it is not there. A direction can instead be posted as a
 * deferred event, and the message box handler involves no character at all.
 */
#include "protocol/field_objects.h"

#include <array>

#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "game/partner_protect.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"

namespace {

constexpr uint16_t kDegreesInCircle = 360;
constexpr float kThousandths = 0.001f;

CCharacter* FindChara(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? manager->FindChara(static_cast<int32_t>(id)) : nullptr;
}

CharaBattleInfo* InfoOf(uint32_t id) {
    // A dynamic_cast of null gives null, so the one test below covers a missing manager, an
    // unknown id and a character of another class.
    auto* chara = dynamic_cast<CClientBaseChara*>(FindChara(id));
    return chara ? &chara->GetBattleInfo() : nullptr;
}

constexpr size_t kBoxTextChars = 128;

}  // namespace

int32_t OnCharaDirection(const RecordView<CharaDirectionMsg>& msg) {
    using namespace field_objects;
    const uint32_t id = msg.Get<CharaId>();
    const uint16_t direction = msg.Get<Direction>();
    // Accepts 0 to 359. A value of 360 is dropped, not wrapped to 0.
    if (direction >= kDegreesInCircle) {
        WriteClientLogF(1, 0, "direction %u for %u, dropped", direction, id);
        return 0;
    }
    if (msg.Get<Deferred>() != 0) {
        // The event carries two 32-bit values, the id first and then the direction; whatever reads
        // it must keep that order. The character is not looked up here, so it need not exist yet.
        const std::array<int32_t, 2> data = {static_cast<int32_t>(id), direction};
        PostDeferredEvent(kDeferredCharaDirection, data.data(), static_cast<int32_t>(sizeof data));
        return 0;
    }
    if (CCharacter* chara = FindChara(id)) chara->SetCharaDirection(direction, false);
    return 0;
}

int32_t OnCharaScale(const RecordView<CharaScaleMsg>& msg) {
    using namespace field_objects;
    if (CCharacter* chara = FindChara(msg.Get<Scale>(0))) {
        // A sent scale of 1500 becomes the factor 1.5, while the duration is only converted to
        // float.
        chara->StartScaleChange(static_cast<float>(msg.Get<Scale>(1)) * kThousandths,
                                static_cast<float>(msg.Get<Scale>(2)));
    }
    return 0;
}

int32_t OnCombatNpcValue(const RecordView<CombatNpcValueMsg>& msg) {
    using namespace field_objects;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CClientBaseChara* npc = manager ? manager->FindCombatNpc(static_cast<int32_t>(msg.Get<CharaId>())) : nullptr;
    if (npc == nullptr) return 0;
    npc->GetBattleInfo().combatNpcValue = msg.Get<Word>();
    // Comes after the value is stored, so the call runs with the new value; an unknown NPC returns
    // earlier and does not cause it.
    CPartnerProtectMng::OnCombatNpcChanged();
    return 0;
}

int32_t OnCharaValue7505(const RecordView<CharaByteValueMsg>& msg) {
    using namespace field_objects;
    if (CharaBattleInfo* info = InfoOf(msg.Get<CharaId>())) info->serverByte = msg.Get<Byte>();
    return 0;
}

int32_t OnCharaValue4100(const RecordView<CharaWordValueMsg>& msg) {
    using namespace field_objects;
    if (CharaBattleInfo* info = InfoOf(msg.Get<CharaId>())) info->serverWord = msg.Get<Word>();
    return 0;
}

int32_t OnServerMessageBox(const RecordView<ServerMessageBoxMsg>& msg) {
    using namespace field_objects;
    const std::u16string text = ReceivedText(msg.Get<BoxText>().Text(), kBoxTextChars);
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    return 0;
}

/*
 * Applies broadcast character actions to the client's characters. Each handler resolves the
 * character by id, stores the new state in its battle or base info and then triggers the visible
 * effect. Motions and face expressions can instead be packed into an int32 array and posted to the
 * deferred event queue, which returns before the character is looked up. The emotion and face
 * handlers write the same emotion field, so the later one wins.
 */
#include "protocol/chara_actions.h"

#include <array>

#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "protocol/system_line.h"

namespace {

// Gives null when there is no manager, when the id is unknown, or when the object found is not a
// CClientBaseChara, so callers need just one check.
CClientBaseChara* ActingClientChara(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? dynamic_cast<CClientBaseChara*>(manager->FindChara(static_cast<int32_t>(id))) : nullptr;
}

// The wait motion every player starts with: the table's first row.
constexpr int32_t kFirstWaitMotion = 10000;

}  // namespace

int32_t OnPlayMotion(const RecordView<PlayMotionMsg>& msg) {
    using namespace chara_actions;
    const uint32_t charaId = msg.Get<CharaId>();
    // Made signed before the test below, so 0xFFFFFFFF becomes -1 and plays at 10, while 15 stays
    // 15.
    const auto speed = static_cast<int32_t>(msg.Get<Speed>());
    const int32_t tenths = speed <= 0 ? kDefaultSpeedTenths : speed;
    if (msg.Get<Deferred>() != 0) {
        // Played in order with the server's event commands.
        const std::array<int32_t, 5> data = {0, static_cast<int32_t>(charaId), msg.Get<Motion>(), msg.Get<Loop>(),
                                             tenths};
        // Sends 20 bytes, five int32 with a leading 0; the speed default is already resolved in
        // them.
        PostDeferredEvent(kDeferredPlayMotion, data.data(), static_cast<int32_t>(sizeof data));
        return 0;
    }
    // At once: the same play as the deferred event's, the motion number as
    // an action of the character.
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Passing this check also means the manager exists, since the lookup returns null without one.
    if (ActingClientChara(charaId) == nullptr) {
        WriteClientLogF(1, 0, "play motion for unknown character %u, dropped", charaId);
        return 0;
    }
    manager->PlayCharaMotion(static_cast<int32_t>(charaId), msg.Get<Motion>(), msg.Get<Loop>(), tenths);
    return 0;
}

int32_t OnCharaValues(const RecordView<CharaValuesMsg>& msg) {
    using namespace chara_actions;
    if (CClientBaseChara* chara = ActingClientChara(msg.Get<CharaId>())) {
        chara->GetBattleInfo().serverValueA = msg.Get<Values>(0);
        chara->GetBattleInfo().serverValueB = msg.Get<Values>(1);
    }
    return 0;
}

int32_t OnEmotion(const RecordView<EmotionMsg>& msg) {
    using namespace chara_actions;
    const auto emotion = static_cast<int32_t>(msg.Get<EmotionId>());
    if (CEmotionManager::Instance().Find(emotion) == nullptr) return 0;
    CClientBaseChara* chara = ActingClientChara(msg.Get<CharaId>());
    if (chara == nullptr) return 0;
    chara->GetBattleInfo().emotion = emotion;
    const int32_t motion = CEmotionContainer::Instance().GetNumberOfIcon(emotion);
    // A negative number means the emotion has no motion to play; the emotion stored above stays
    // set all the same.
    if (motion >= 0) chara->PlayMotion(motion, false);
    return 0;
}

int32_t OnActionCommand(const RecordView<ActionCommandMsg>& msg) {
    using namespace chara_actions;
    CClientBaseChara* chara = ActingClientChara(msg.Get<CharaId>());
    // A wire value of 0xFFFF is looked up as -1.
    const auto command = static_cast<int16_t>(msg.Get<Command>());
    const WaitMotionEntry* entry = CWaitMotionContainer::Instance().Find(command);
    if (chara == nullptr || entry == nullptr || entry->id < 0) return 0;
    // Stored before the reload, so the new wait motion is already in place while the model is
    // rebuilt.
    chara->GetBattleInfo().waitMotion = entry->id;
    chara->ReloadModel(0xFFFFFFFFu);
    if (GetEmotionHooks().refreshIcons) GetEmotionHooks().refreshIcons();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // The log line is for the player's own character; for others the change stays silent.
    if (chara != manager->GetMyPlayerChara()) return 0;
    const WaitMotionEntry* first = CWaitMotionContainer::Instance().Find(kFirstWaitMotion);
    // Compares table ids with the row found for 10000; if that row is missing, the text for a
    // change is used.
    const bool isDefault = first != nullptr && first->id == entry->id;
    AddLogMessage(kSystemLogChannel, LookupTextF(isDefault ? "GAME_ACTCMD_DEFAULT" : "GAME_ACTCMD_CHANGE").c_str());
    return 0;
}

int32_t OnFaceExpression(const RecordView<FaceExpressionMsg>& msg) {
    using namespace chara_actions;
    const uint32_t charaId = msg.Get<CharaId>();
    const uint8_t expression = msg.Get<Expression>(0);
    const uint8_t noEmotion = msg.Get<Expression>(1);
    if (msg.Get<Expression>(2) != 0) {
        // Shown in order with the server's event commands.
        const std::array<int32_t, 3> data = {static_cast<int32_t>(charaId), expression, noEmotion};
        PostDeferredEvent(kDeferredFaceExpression, data.data(), static_cast<int32_t>(sizeof data));
        return 0;
    }
    CClientBaseChara* chara = ActingClientChara(charaId);
    if (chara == nullptr) return 0;
    // Players redraw their face part; an NPC's face files follow the stored
    // expression.
    chara->GetBaseInfo().expression = expression;
    if (ObjectIdToKindMask(chara->GetObjectIdSigned()) == kKindPlayers) chara->RebuildParts();
    // With bytes {5, 0, 0} the emotion becomes the table's value for expression 5; with {5, 1, 0}
    // it becomes -1, though expression 5 is stored either way.
    chara->GetBattleInfo().emotion = noEmotion != 0 ? -1 : CEmotionContainer::Instance().GetEmotionValue(expression);
    return 0;
}

#include "protocol/chara_actions.h"

#include <array>

#include "app/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/client_log.h"

int32_t OnPlayMotion(const RecordView<PlayMotionMsg>& msg) {
    using namespace chara_actions;
    const uint32_t charaId = msg.Get<CharaId>();
    const auto speed = static_cast<int32_t>(msg.Get<Speed>());
    const int32_t tenths = speed <= 0 ? kDefaultSpeedTenths : speed;
    if (msg.Get<Deferred>() != 0) {
        // Played in order with the server's event commands.
        const std::array<int32_t, 5> data = {0, static_cast<int32_t>(charaId), msg.Get<Motion>(), msg.Get<Loop>(),
                                             tenths};
        PostDeferredEvent(kDeferredPlayMotion, data.data(), static_cast<int32_t>(sizeof data));
        return 0;
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CCharacter* chara = manager ? manager->FindChara(static_cast<int32_t>(charaId)) : nullptr;
    if (!chara) {
        WriteClientLogF(1, 0, "play motion for unknown character %u, dropped", charaId);
        return 0;
    }
    chara->PlayMotion(msg.Get<Motion>(), msg.Get<Loop>() != 0);
    chara->SetMotionSpeed(static_cast<float>(tenths) / 10.0f);
    return 0;
}

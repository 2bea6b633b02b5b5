#include "protocol/field_appearance.h"

#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "core/fs/client_log.h"
#include "session/chara_detail_queue.h"
#include "session/game_session.h"
#include "session/sessions.h"

namespace {

using namespace field_appearance;

constexpr uint8_t kDirectionCodes = 8;
constexpr uint8_t kLinkSeats = 4;

CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

// Directions come as eight codes; anything else is a broken record.
bool ValidDirection(const char* what, uint32_t id, uint8_t direction) {
    if (direction < kDirectionCodes) return true;
    WriteClientLogF(1, 0, "%s %u with direction code %u, dropped", what, id, direction);
    return false;
}

// The queue lets a few requests through at once; the rest wait.
void AskForDetails(uint32_t id) {
    if (RequestCharaDetail(static_cast<int32_t>(id)) < 0) {
        SendCharaDetailRequest(GetGameSession().link.connection, id);
    }
}

}  // namespace

int32_t OnOtherPlayerAppear(const RecordView<OtherPlayerAppearMsg>& msg) {
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("player", id, msg.Get<Direction>())) return 0;
    const auto host = static_cast<int32_t>(msg.Get<LinkHost>());
    const uint8_t seat = msg.Get<LinkSeat>();
    if (host >= 0 && seat >= kLinkSeats) {
        WriteClientLogF(1, 0, "player %u on seat %u of %d, dropped", id, seat, host);
        return 0;
    }
    OtherPlayerRecord r;
    r.id = static_cast<int32_t>(id);
    r.cellX = msg.Get<Cell>(0);
    r.cellY = msg.Get<Cell>(1);
    r.runSpeed = msg.Get<RunSpeed>();
    r.direction = msg.Get<Direction>();
    r.seatHostId = host;
    r.seatIndex = seat;
    r.statusValue1 = static_cast<int32_t>(msg.Get<Hp32>(0));
    r.statusValue2 = static_cast<int32_t>(msg.Get<Hp32>(1));
    if (manager->CreateOtherPlayer(r)) AskForDetails(id);
    return 0;
}

int32_t OnOtherPlayerLeave(const RecordView<OtherPlayerLeaveMsg>& msg) {
    const uint32_t id = msg.Get<ObjectId>();
    if (CCharaMngForCli* manager = Manager()) manager->DeleteOtherPlayerData(static_cast<int32_t>(id));
    CancelCharaDetail(static_cast<int32_t>(id));
    return 0;
}

int32_t OnMonsterAppear(const RecordView<MonsterAppearMsg>& msg) {
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("monster", id, msg.Get<Direction>())) return 0;
    MonsterRecord r;
    r.id = static_cast<int32_t>(id);
    r.monsterId = static_cast<int32_t>(msg.Get<KindId>());
    r.cellX = msg.Get<Cell>(0);
    r.cellY = msg.Get<Cell>(1);
    r.runSpeed = msg.Get<RunSpeed>();
    r.direction = msg.Get<Direction>();
    r.statusValue1 = static_cast<int64_t>(msg.Get<Hp64>(0));
    r.statusValue2 = static_cast<int64_t>(msg.Get<Hp64>(1));
    manager->CreateMonster(r);
    return 0;
}

int32_t OnMonsterLeave(const RecordView<MonsterLeaveMsg>& msg) {
    if (CCharaMngForCli* manager = Manager()) manager->DeleteMonsterData(static_cast<int32_t>(msg.Get<ObjectId>()));
    return 0;
}

int32_t OnCombatNpcAppear(const RecordView<CombatNpcAppearMsg>& msg) {
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("combat NPC", id, msg.Get<Direction>())) return 0;
    CombatNpcRecordIn r;
    r.id = static_cast<int32_t>(id);
    r.combatNpcId = static_cast<int32_t>(msg.Get<KindId>());
    r.side = static_cast<int32_t>(msg.Get<Side>());
    r.cellX = msg.Get<Cell>(0);
    r.cellY = msg.Get<Cell>(1);
    r.runSpeed = msg.Get<RunSpeed>();
    r.direction = msg.Get<Direction>();
    r.statusValue1 = static_cast<int64_t>(msg.Get<Hp64>(0));
    r.statusValue2 = static_cast<int64_t>(msg.Get<Hp64>(1));
    manager->CreateCombatNpc(r);
    return 0;
}

int32_t OnCombatNpcLeave(const RecordView<CombatNpcLeaveMsg>& msg) {
    if (CCharaMngForCli* manager = Manager()) manager->DeleteCombatNpc(static_cast<int32_t>(msg.Get<ObjectId>()));
    return 0;
}

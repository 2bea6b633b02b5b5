/*
 * Carries out the server's word on where characters are and where the player goes next. Records
 * about a character look it up by id in the character manager and are ignored when it is not
 * there. Values are checked before any state changes, and a bad move, cell or map change is logged
 * and dropped. A map change is not performed here: its handler resets state tied to the old place,
 * packs the destination into a fixed 20-byte record and posts it as a deferred event.
 */
#include "protocol/movement.h"

#include <array>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "app/logout_sequence.h"
#include "app/map_change.h"
#include "app/server_change.h"
#include "chara/chara_manager.h"
#include "chara/chara_move.h"
#include "chara/chara_motion_rules.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "field/env_slots.h"
#include "field/map_services.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "game/ground_skill_objects.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "game/targeted_actions.h"
#include "session/chara_detail_queue.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/war/abyss_mission.h"
#include "windows/war/ancient_arch_state.h"

namespace {

constexpr uint16_t kMovementDegreesInCircle = 360;
constexpr uint16_t kHighestMoveKind = 23;
constexpr uint8_t kMovementDirectionCodes = 8;
constexpr uint8_t kGridSide = 20;
constexpr uint8_t kNoGrid = 0xFF;
// Map ids have up to nine digits (the partner-protect stages 11xxxxxxx, the
// story fields 12xxxxxxx).
constexpr uint32_t kHighestMapId = 999999999;

// Directions must be 0 to 7, and the grid is either wholly absent (both 0xFF) or wholly inside 0
// to 19; a mix such as 0xFF and 5 fails. The camera flag and the change kind are not checked.
bool ValidPlace(const RecordView<MapChangeMsg>& msg) {
    using namespace movement;
    const uint8_t direction = msg.Get<Place>(2);
    const uint8_t camera = msg.Get<Place>(3);
    const uint8_t gridX = msg.Get<Place>(4);
    const uint8_t gridY = msg.Get<Place>(5);
    const bool noGrid = gridX == kNoGrid && gridY == kNoGrid;
    return direction < kMovementDirectionCodes && camera < kMovementDirectionCodes && (noGrid || (gridX < kGridSide && gridY < kGridSide)) &&
           msg.Get<MapId>() <= kHighestMapId;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01. The
// caller must leave four bytes free from offset.
void PutWord(std::array<uint8_t, movement::kMapChangeRecordBytes>& record, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int32_t OnCharaCellWarp(const RecordView<CharaCellWarpMsg>& msg) {
    using namespace movement;
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CCharacter* chara = manager ? manager->FindChara(static_cast<int32_t>(id)) : nullptr;
    if (!chara) return 0;
    const int32_t x = msg.Get<CellWarp>(0);
    const int32_t y = msg.Get<CellWarp>(1);
    const bool warp = msg.Get<CellWarp>(2) != 0;
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // The cell matters only with the warp flag, so it is not checked otherwise. A dropped warp
    // does not even return the character to idle, as this comes first.
    if (warp && (x >= grid.Width() || y >= grid.Height())) {
        WriteClientLogF(1, 0, "cell warp of %u to (%d, %d) outside the map, dropped", id, x, y);
        return 0;
    }
    chara->ReturnToIdle();
    if (!warp) return 0;
    float worldX = 0.0f;
    float worldZ = 0.0f;
    CGroundAttribute::CellToWorld(x, y, &worldX, &worldZ);
    chara->SetCellPos(x, y);
    // The cell gives only x and z; the height stays what it was.
    chara->SetPosition(worldX, chara->GetPosition().y, worldZ);
    return 0;
}

int32_t OnMoveCorrection(const RecordView<MoveCorrectionMsg>& msg) {
    using namespace movement;
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (!me) return 0;
    // The wire word is unsigned, so it goes through int16_t first: 0xFFFF becomes -1 and not
    // 65535.
    const auto x = static_cast<float>(static_cast<int16_t>(msg.Get<Position>(0)));
    const auto z = static_cast<float>(static_cast<int16_t>(msg.Get<Position>(1)));
    me->ReturnToIdle();
    // The message has no height, so it is taken from the navigation mesh. The cell is then worked
    // out from the same position, which keeps the two in step.
    const float y = CNavigateMesh::Current().GetHeightAt(Vector3{x, 0.0f, z});
    me->SetPosition(x, y, z);
    int32_t cellX = 0;
    int32_t cellY = 0;
    CGroundAttribute::WorldToCell(x, y, z, &cellX, &cellY);
    me->SetCellPos(cellX, cellY);
    return 0;
}

int32_t OnCharaMove(const RecordView<CharaMoveMsg>& msg) {
    using namespace movement;
    const uint32_t id = msg.Get<ObjectId>();
    const auto x = static_cast<int16_t>(msg.Get<Move>(0));
    const auto z = static_cast<int16_t>(msg.Get<Move>(1));
    const uint16_t direction = msg.Get<Move>(2);
    const uint16_t kind = msg.Get<Move>(3);
    // Accepts directions 0 to 359 or the special kFaceTravelDirection, and kinds 1 to 23. The test
    // precedes the lookup, so a bad record is logged even for an unknown id.
    if ((direction >= kMovementDegreesInCircle && direction != kFaceTravelDirection) || kind == 0 || kind > kHighestMoveKind) {
        WriteClientLogF(1, 0, "move of %u with direction %u and kind %u, dropped", id, direction, kind);
        return 0;
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CCharacter* chara = manager ? manager->FindChara(static_cast<int32_t>(id)) : nullptr;
    if (!chara) return 0;  // not in view: moves of unknown ids are ignored
    MoveCharaTo(*chara, x, z, direction, kind);
    // Told after MoveCharaTo, so the pending action on this target reacts to the move already
    // applied.
    if (static_cast<int32_t>(id) == GetPlayerActionState().reservedTargetId) OnTargetMoved();
    return 0;
}

int32_t OnMapChange(const RecordView<MapChangeMsg>& msg) {
    using namespace movement;
    // Checked before any reset, so a dropped map change leaves the player's state as it was. It
    // still returns 1, as an accepted one does.
    if (!ValidPlace(msg)) {
        WriteClientLogF(1, 0, "map change to %u with a place out of range, dropped", msg.Get<MapId>());
        return 1;
    }
    SetPlayerActionMode(0);
    ClearPendingEnvironmentValues();
    // A change within the same map keeps the abyss mission; only a different map id resets it.
    if (static_cast<int32_t>(msg.Get<MapId>()) != GetCurrentMapId()) ResetAbyssMission();
    CHartTransStatusMng::Instance().Reset();
    CAncientArchInfoMng::Instance().ClearCasts();
    CAncientArchInfoMng::Instance().RemoveEffect(-1);
    // Layout: byte 0 the pending flag, 1 to 7 the Place bytes in wire order, 8 to 11 the map id,
    // 16 to 19 the change kind. Bytes 12 to 15 stay zero from the initialiser.
    std::array<uint8_t, kMapChangeRecordBytes> record{};
    record[0] = 1;  // a map change is pending
    for (int i = 0; i < 7; ++i) record[static_cast<size_t>(1 + i)] = msg.Get<Place>(i);
    PutWord(record, 8, msg.Get<MapId>());
    PutWord(record, 16, msg.Get<ChangeKind>());
    PostDeferredEvent(COMM_WARP, record.data(), kMapChangeRecordBytes);
    ClearCharaDetailQueue();
    return 1;
}

int32_t OnMapChangeError(const RecordView<MapChangeErrorMsg>& msg) {
    using namespace movement;
    const auto result = static_cast<int8_t>(msg.Get<Result>());
    // Only -1 to -4 have a text for the player: byte 0xFE reads as -2 and is negated to give the
    // key ending in ERR2. Other codes, 0 included, go to the client log alone.
    if (result <= -1 && result >= -4) {
        AddLogMessage(0, LookupTextF("GAME_SMSG_MAPCHNAGE_ERR%d", -result).c_str());
    } else {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "mapchange_err", result);
    }
    return 0;
}

int32_t OnForcedLogout(const RecordView<ForcedLogoutMsg>& msg) {
    using namespace movement;
    // Set before the leave begins, so the reason is already in place while leaving runs.
    SetForcedLogoutReason(static_cast<int8_t>(msg.Get<Result>()));
    LeaveGameServer(1, 1);
    return 0;
}

int32_t OnCharaCellMove(const RecordView<CharaCellMoveMsg>&) {
    WriteClientLog(u"セル移動は処理していません\n", 1, 0);
    return 0;
}

namespace {

// Copies the received span into signed ids, the type the model cache calls take; an empty list
// gives an empty vector.
template <class S>
std::vector<int32_t> KindIds(const S& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.count; ++i) ids.push_back(static_cast<int32_t>(list[i]));
    return ids;
}

// Gives null without a manager, for an unknown id, and for a character that is not a
// CClientBaseChara, so callers need just one test.
CClientBaseChara* MovingClientChara(uint32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? dynamic_cast<CClientBaseChara*>(manager->FindChara(static_cast<int32_t>(id))) : nullptr;
}

}  // namespace

int32_t OnMapMonsterKinds(const RecordView<MapMonsterKindsMsg>& msg) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return 0;
    const std::vector<int32_t> ids = KindIds(msg.Get<movement::MonsterKinds>());
    // An empty list is passed on as well, with a count of 0. The vector lives only until this
    // handler returns.
    manager->SetMonsterModelCacheIds(ids.data(), static_cast<int32_t>(ids.size()));
    return 0;
}

int32_t OnMapCombatNpcKinds(const RecordView<MapCombatNpcKindsMsg>& msg) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return 0;
    const std::vector<int32_t> ids = KindIds(msg.Get<movement::CombatNpcKinds>());
    manager->SetCombatNpcModelCacheIds(ids.data(), static_cast<int32_t>(ids.size()));
    return 0;
}

int32_t OnCharaMoveSpeed(const RecordView<CharaMoveSpeedMsg>& msg) {
    if (CClientBaseChara* chara = MovingClientChara(msg.Get<movement::ObjectId>()))
        chara->GetBattleInfo().moveStep = static_cast<int16_t>(msg.Get<movement::Speed>());
    return 0;
}

int32_t OnPlacedEffectMove(const RecordView<PlacedEffectMoveMsg>& msg) {
    // Read as signed, like the positions in OnMoveCorrection, so places left of or below the
    // origin keep their sign.
    const auto x = static_cast<int16_t>(msg.Get<movement::Position>(0));
    const auto z = static_cast<int16_t>(msg.Get<movement::Position>(1));
    MoveGroundSkillObject(static_cast<int32_t>(msg.Get<movement::EffectKey>()), x, z);
    return 0;
}

int32_t OnCharaActionState(const RecordView<CharaActionStateMsg>& msg) {
    // An id that yields no client character is ignored without a log line.
    if (CClientBaseChara* chara = MovingClientChara(msg.Get<movement::ObjectId>()))
        PlayHitReaction(msg.Get<movement::StateBits>(), chara);
    return 0;
}

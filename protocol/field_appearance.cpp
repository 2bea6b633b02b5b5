/*
 * Turns messages about things entering and leaving the field into create and remove calls on the
 * managers that hold them. An appear handler reads the id, makes sure the manager it uses exists
 * and that a direction code, where the message has one, is in range, then hands the fields over. A
 * leave handler passes the id on for removal. Other players and pets take a second step: their
 * details are requested once the character is created, and that request is cancelled when they
 * leave. Every handler returns 0, also for a dropped message, so the result says nothing about
 * success.
 */
#include "protocol/field_appearance.h"

#include <string>

#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "core/fs/client_log.h"
#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "field/ground_attribute.h"
#include "field/map_object.h"
#include "field/map_object_manager.h"
#include "game/ground_skill_objects.h"
#include "game/partner_protect.h"
#include "session/chara_detail_queue.h"
#include "session/game_session.h"
#include "session/server_link.h"
#include "session/sessions.h"

namespace {

constexpr uint8_t kDirectionCodes = 8;
constexpr uint8_t kLinkSeats = 4;
constexpr size_t kGolemTextChars = 256;
constexpr size_t kMapObjectTextChars = 512;
constexpr int32_t kMapObjectNameBytes = 512;

// Can return null, so each handler tests the result before using it.
CCharaMngForCli* Manager() { return CCharaMngForCli::Get(); }

// Directions come as eight codes; anything else is a broken record.
bool ValidDirection(const char* what, uint32_t id, uint8_t direction) {
    // Codes 0 to 7 pass. The type is unsigned, so no lower bound is needed; 8 and above are logged
    // and the caller drops the whole message.
    if (direction < kDirectionCodes) return true;
    WriteClientLogF(1, 0, "%s %u with direction code %u, dropped", what, id, direction);
    return false;
}

// The queue lets a few requests through at once; the rest wait.
void AskForDetails(uint32_t id) {
    // The request is sent from here only when the queue answers with a negative value. For zero or
    // above nothing goes out now and the id is left to the queue.
    if (RequestCharaDetail(static_cast<int32_t>(id)) < 0) {
        SendCharaDetailRequest(GetGameSession().link.connection, id);
    }
}

// A shown text that carries a banned word is shown empty.
std::u16string FilteredText(const wire::ByteSpan& bytes, size_t maxChars) {
    // The word check runs on the converted text, not on the received bytes, and one hit clears the
    // whole text rather than the word alone.
    std::u16string text = ReceivedText(bytes.Text(), maxChars);
    if (ContainsBannedWord(text, true)) text.clear();
    return text;
}

// The object id the ground keeps at a cell; 0 outside the grid.
int32_t GroundObjectAt(int32_t x, int32_t y) {
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // Only the upper edges are tested, because the caller passes coordinates read from unsigned
    // bytes. With a width of 100, x = 99 is looked up and x = 100 gives 0.
    if (x >= grid.Width() || y >= grid.Height()) return 0;
    const GroundCell* cell = grid.GetCell(x, y);
    // A cell that cannot be fetched also gives 0, so the caller cannot tell it from one outside
    // the grid.
    return cell ? static_cast<int32_t>(cell->objectId) : 0;
}

}  // namespace

int32_t OnOtherPlayerAppear(const RecordView<OtherPlayerAppearMsg>& msg) {
    using namespace field_appearance;
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("player", id, msg.Get<Direction>())) return 0;
    const auto host = static_cast<int32_t>(msg.Get<LinkHost>());
    const uint8_t seat = msg.Get<LinkSeat>();
    // The seat matters only with a host. A host of 0xFFFFFFFF reads as -1 and lets any seat byte
    // through; with host 500, seat 3 is accepted and seat 4 drops the player.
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
    // Details are asked for only after the manager reports the player as created, so a refused
    // record leaves no request behind for an id without a character.
    if (manager->CreateOtherPlayer(r)) AskForDetails(id);
    return 0;
}

int32_t OnOtherPlayerLeave(const RecordView<OtherPlayerLeaveMsg>& msg) {
    using namespace field_appearance;
    const uint32_t id = msg.Get<ObjectId>();
    if (CCharaMngForCli* manager = Manager()) manager->DeleteOtherPlayerData(static_cast<int32_t>(id));
    // Runs even without a manager, so that the queue does not go on holding a request for a player
    // who has left.
    CancelCharaDetail(static_cast<int32_t>(id));
    return 0;
}

int32_t OnMonsterAppear(const RecordView<MonsterAppearMsg>& msg) {
    using namespace field_appearance;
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
    // Both 64-bit words are kept whole here, while the pet handler cuts them to 32 bits. No
    // details are requested for monsters; this record is all that is passed on.
    r.statusValue1 = static_cast<int64_t>(msg.Get<Hp64>(0));
    r.statusValue2 = static_cast<int64_t>(msg.Get<Hp64>(1));
    manager->CreateMonster(r);
    return 0;
}

int32_t OnMonsterLeave(const RecordView<MonsterLeaveMsg>& msg) {
    using namespace field_appearance;
    if (CCharaMngForCli* manager = Manager()) manager->DeleteMonsterData(static_cast<int32_t>(msg.Get<ObjectId>()));
    return 0;
}

int32_t OnCombatNpcAppear(const RecordView<CombatNpcAppearMsg>& msg) {
    using namespace field_appearance;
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
    // The NPC is handed to the manager and its id and kind are noted before the change call, so
    // that call runs with the new NPC already in place. Keep this order.
    CPartnerProtectMng::NoteCombatNpc(r.id, r.combatNpcId);
    CPartnerProtectMng::OnCombatNpcChanged();
    return 0;
}

int32_t OnCombatNpcLeave(const RecordView<CombatNpcLeaveMsg>& msg) {
    using namespace field_appearance;
    if (CCharaMngForCli* manager = Manager()) manager->DeleteCombatNpc(static_cast<int32_t>(msg.Get<ObjectId>()));
    // Called after the deletion, so the NPC is already gone from the manager by then. It is also
    // called when there is no manager.
    CPartnerProtectMng::OnCombatNpcChanged();
    return 0;
}

int32_t OnPetAppear(const RecordView<PetAppearMsg>& msg) {
    using namespace field_appearance;
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("pet", id, msg.Get<Direction>())) return 0;
    PetRecord r;
    r.id = static_cast<int32_t>(id);
    r.petKind = msg.Get<PetKind>();
    r.ownerId = static_cast<int32_t>(msg.Get<Owner>());
    r.value1 = static_cast<int32_t>(msg.Get<PetWord1>());
    r.value2 = msg.Get<PetByte1>();
    r.value3 = static_cast<int32_t>(msg.Get<PetWord2>());
    r.value4 = msg.Get<PetByte2>();
    r.cellX = msg.Get<Cell>(0);
    r.cellY = msg.Get<Cell>(1);
    r.direction = msg.Get<Direction>();
    // Only the low words of the hit points are used.
    r.statusValue1 = static_cast<int32_t>(static_cast<uint32_t>(msg.Get<Hp64>(0)));
    // The inner cast drops the upper 32 bits, so 0x100000005 becomes 5. A low word above
    // 0x7FFFFFFF turns negative in the signed field.
    r.statusValue2 = static_cast<int32_t>(static_cast<uint32_t>(msg.Get<Hp64>(1)));
    if (manager->CreatePet(r)) AskForDetails(id);
    return 0;
}

int32_t OnPetLeave(const RecordView<PetLeaveMsg>& msg) {
    using namespace field_appearance;
    const auto id = static_cast<int32_t>(msg.Get<ObjectId>());
    if (CCharaMngForCli* manager = Manager()) manager->DeletePetData(id, msg.Get<LeaveKeep>());
    // Needed because a pet's appearance may have started a detail request; it stands outside the
    // manager test so that it runs in either case.
    CancelCharaDetail(id);
    return 0;
}

int32_t OnGolemAppear(const RecordView<GolemAppearMsg>& msg) {
    using namespace field_appearance;
    const uint32_t id = msg.Get<ObjectId>();
    CCharaMngForCli* manager = Manager();
    if (!manager || !ValidDirection("golem", id, msg.Get<Direction>())) return 0;
    // GolemSpeed and GolemTail hold their places in the message but are not copied into the
    // record.
    GolemRecord r;
    r.id = static_cast<int32_t>(id);
    r.cellX = msg.Get<Cell>(0);
    r.cellY = msg.Get<Cell>(1);
    r.direction = msg.Get<Direction>();
    r.golemValue = static_cast<int32_t>(msg.Get<GolemValue>());
    r.modelItemId = static_cast<int32_t>(msg.Get<GolemItem>());
    r.golemKind = msg.Get<GolemKind>();
    r.name = ReceivedText(msg.Get<GolemName>().Text(), kGolemTextChars);
    // The comment may come out empty after the word check; the golem is created all the same.
    r.comment = FilteredText(msg.Get<GolemComment>(), kGolemTextChars);
    manager->CreateGolem(r);
    return 0;
}

int32_t OnGolemLeave(const RecordView<GolemLeaveMsg>& msg) {
    using namespace field_appearance;
    if (CCharaMngForCli* manager = Manager()) manager->DeleteGolemData(static_cast<int32_t>(msg.Get<ObjectId>()));
    return 0;
}

int32_t OnPlacedEffectAppear(const RecordView<PlacedEffectAppearMsg>& msg) {
    using namespace field_appearance;
    // The qualified name picks this message's field type even if an included header has an
    // EffectKey of its own. The key is also the handle by which the leave message removes the
    // effect.
    const uint32_t key = msg.Get<field_appearance::EffectKey>();
    if (!ValidDirection("placed effect", key, msg.Get<EffectDirection>())) return 0;
    // Every slot used, or no effect record of the skill: nothing is placed.
    CreateGroundSkillObject(static_cast<int32_t>(key), static_cast<int16_t>(msg.Get<SkillId>()),
                            msg.Get<RecordKey>(), msg.Get<Cell>(0), msg.Get<Cell>(1),
                            static_cast<int16_t>(msg.Get<Speed>()), msg.Get<EffectDirection>());
    return 0;
}

int32_t OnPlacedEffectLeave(const RecordView<PlacedEffectLeaveMsg>& msg) {
    using namespace field_appearance;
    RemoveGroundSkillObject(static_cast<int32_t>(msg.Get<field_appearance::EffectKey>()));
    return 0;
}

int32_t OnMapObjectAppear(const RecordView<MapObjectAppearMsg>& msg) {
    using namespace field_appearance;
    CMapObjMngForCli* objects = CMapObjMngForCli::Get();
    if (objects == nullptr) return 0;
    const auto id = static_cast<int32_t>(msg.Get<ObjectId>());
    const std::u16string name = ReceivedText(msg.Get<ObjectName>().Text(), kMapObjectTextChars);
    char ansi[kMapObjectNameBytes] = {};
    // A result of 0 means the conversion failed. The buffer is then cut to an empty name, so the
    // object is still added but without a half-written name.
    if (WideToAnsi(name.c_str(), ansi, kMapObjectNameBytes) == 0) ansi[0] = '\0';
    // AddObject takes a count and a pointer to entries; the single value is passed as a list of
    // one through the address of this local.
    const auto entry = static_cast<int32_t>(msg.Get<EntryValue>());
    const int32_t x = msg.Get<Cell>(0);
    const int32_t y = msg.Get<Cell>(1);
    objects->AddObject(id, ansi, 1, &entry, nullptr, x, y, 0, static_cast<int8_t>(msg.Get<ObjectKind>()), 0.0f);
    // The object is looked up again by id because the owner, balloon and cell object are set on it
    // directly. Null means it was not added, and there is nothing to fill in.
    CMapObject* object = objects->Find(id);
    if (object == nullptr) return 0;
    object->ownerId = static_cast<int32_t>(msg.Get<OwnerValue>());
    object->balloon = FilteredText(msg.Get<SignText>(), kMapObjectTextChars);
    // Uses the same x and y as the object itself; a cell outside the grid leaves 0 here and the
    // object stays.
    object->cellObjectId = GroundObjectAt(x, y);
    return 0;
}

int32_t OnMapObjectLeave(const RecordView<MapObjectLeaveMsg>& msg) {
    using namespace field_appearance;
    CMapObjMngForCli* objects = CMapObjMngForCli::Get();
    const auto id = static_cast<int32_t>(msg.Get<ObjectId>());
    // An id the manager does not hold is skipped, so a repeated leave message does nothing.
    if (objects != nullptr && objects->Find(id) != nullptr) objects->RemoveObject(id);
    return 0;
}

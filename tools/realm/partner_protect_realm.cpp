/*
 * Answers the requests of a partner protection room and runs the stage played from it. Answer
 * reads a request, keeps it in heard_ and changes the room and stage_, while Tick moves the stage
 * on by the clock and the count of map entries. With a stage map set, a stage goes through moving,
 * on map, running and ended; without one, getting ready sends the whole stage in one answer.
 * Answer has no clock, so it leaves marks in stageAt_ and entriesAtMove_ that the next Tick turns
 * into real values.
 */
#include "tools/realm/partner_protect_realm.h"

#include <array>

#include "nmw/pack.h"
#include "tools/realm/field_events.h"
#include "tools/realm/field_object_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_states.h"
#include "tools/realm/player_records.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/social_records.h"
#include "tools/realm/team_room_records.h"

namespace realm {

namespace {

constexpr uint32_t kPartnerItem = 5651;
constexpr uint32_t kMeadowEasyEntry = 1;
constexpr uint32_t kWellEntry = 4;

struct RealmRoomMember {
    uint32_t charaId;
    const char* name;
    uint8_t level, partnerClass, trust, rank;
};
constexpr RealmRoomMember kRosa{20001, "Rosa", 12, 0, 3, 25};
constexpr RealmRoomMember kIvo{20002, "Ivo", 30, 1, 5, 41};

// A room id other than the locked one gives Rosa, so an unknown id still has a master.
const RealmRoomMember& MasterOf(uint32_t roomId) { return roomId == kRealmProtectLockedRoomId ? kIvo : kRosa; }

std::vector<uint8_t> MemberJoinRecord(uint32_t charaId, uint8_t slot, const std::string& name, uint8_t level,
                                      uint8_t partnerClass, uint8_t trust, uint8_t rank, uint8_t ready) {
    GameRecordWriter w(9069);
    w.U32(charaId).U8(slot).Text(name).U32(kPartnerItem).U8(level).U8(partnerClass).U8(trust).U8(rank).U8(ready);
    return w.Record();
}

// The byte arrays and numbers of a record, read by its field kinds ('b'
// bytes, '1' u8, '2' u16, '4' u32).
bool ReadFields(const std::vector<uint8_t>& r, const char* kinds, PartnerProtectHeard* out) {
    const int length = static_cast<int>(r.size());
    // The first two bytes are the message id, so the fields start at 2.
    int pos = 2;
    for (const char* k = kinds; *k != 0; ++k) {
        if (*k == 'b') {
            uint8_t bytes[256];
            // Holds the buffer's size going in and is used as the text's length after the call.
            int count = sizeof bytes;
            pos = nmw_get_bytes(r.data(), length, pos, bytes, &count);
            if (pos < 0) return false;
            std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
            // One closing zero byte is dropped, so a text of just that byte counts as empty and
            // the password compares by its letters alone.
            if (!text.empty() && text.back() == '\0') text.pop_back();
            out->texts.push_back(std::move(text));
        } else {
            const int size = *k - '0';
            if (pos + size > length) return false;
            uint32_t v = 0;
            // The highest byte comes first: 0x01 0x2C gives 300.
            for (int i = 0; i < size; ++i) v = v << 8 | r[static_cast<size_t>(pos + i)];
            out->values.push_back(v);
            pos += size;
        }
    }
    // Bytes after the last listed field are ignored. On a false return, out may already hold the
    // fields read before the failure.
    return true;
}

}  // namespace

// 9053, 9056 and 9073 are taken as well, although Answer only records them and sends nothing back.
bool PartnerProtectRealm::Handles(uint16_t id) {
    switch (id) {
        case 9051: case 9053: case 9054: case 9056: case 9057: case 9059: case 9061: case 9063:
        case 9065: case 9067: case 9073: case 9075: case 9076: case 9078: case 9083: case 9085:
            return true;
        default:
            return false;
    }
}

std::vector<uint8_t> PartnerProtectRealm::ReloadRecord() { return GameRecordWriter(9050).Record(); }

std::vector<uint8_t> PartnerProtectRealm::ListRecord() const {
    // Answer repeats these names and descriptions when a room is joined (9063), so both places
    // must change together or the joined room differs from its list entry.
    std::vector<RealmPartnerProtectRoom> rooms = {
        {kRealmProtectOpenRoomId, "Gate keepers", kRosa.name, "Newcomers welcome", {1, 4, 0}, kMeadowEasyEntry, 0},
        {kRealmProtectLockedRoomId, "Quiet well", kIvo.name, "Friends only", {1, 2, 1}, kWellEntry, 0},
    };
    return PartnerProtectRoomListRecord(0, 1, 0, rooms);
}

std::vector<uint8_t> PartnerProtectRealm::MembersRecord(uint32_t roomId) const {
    const RealmRoomMember& m = MasterOf(roomId);
    GameRecordWriter w(9062);
    w.U8(0).U8(0);
    // Every list in this record has one entry, the master's. A further member would need an entry
    // in each of them.
    WriteStrings(w, {m.name});
    WriteU32s(w, {kPartnerItem});
    for (const uint8_t v : {m.level, m.partnerClass, m.trust, m.rank}) WriteBytes(w, {v});
    return w.Record();
}

namespace {

constexpr uint16_t kProtectCurrentValues = 540;
constexpr uint8_t kStageCell = 50;           // where the stage map takes the character
constexpr uint32_t kMasterStartDelayMs = 3000;
// The last wave comes a few seconds after the partner was asked back, and a
// minute after the start when nobody asks.
constexpr uint32_t kLastWaveAfterRespawnMs = 8000;
constexpr uint32_t kLastWaveLatestMs = 60000;
// The stage's due time while a respawn request waits for the next tick to
// time the last wave.
constexpr uint32_t kRespawnAskedMark = 1;
constexpr uint32_t kStageDeadBit = 0x200;  // status word 0

std::vector<uint8_t> StageCombatNpcRecord(uint32_t objectId, uint32_t kind, uint8_t cellX, uint8_t cellY, uint64_t hp) {
    return GameRecordWriter(9000).U32(objectId).U32(kind).U32(0).U8(cellX).U8(cellY).U16(0).U8(0).U64(hp).U64(hp)
        .Record();
}

// The hp is the value after the change, not the loss: 0 fells the partner and its full hp brings
// it back.
std::vector<uint8_t> StageHpRecord(uint32_t objectId, uint64_t hp) {
    return CharaValuesRecord(kProtectCurrentValues, objectId, {hp, 0, 0}, 0);
}

}  // namespace

// The stage the master starts: points and two waves; the gate stone to
// protect and the partner beside it; the first wave hits the stone and fells
// the partner, who waits three seconds to come back.
std::vector<std::vector<uint8_t>> PartnerProtectRealm::StageStartRecords(uint32_t ownObjectId) {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(GameRecordWriter(9079).U32(100).U8(2).Record());
    // The objects appear before the hits that name them by id. They stand around the arrival cell
    // 50, 50: the stone at 52, 52, the wall at 53, 50 and the partner at 49, 51.
    out.push_back(StageCombatNpcRecord(kRealmProtectTargetId, kRealmProtectTargetKind, kStageCell + 2, kStageCell + 2,
                                       kRealmProtectTargetHp));
    // A wall the party placed before (the stage skill 5602 places the dummy).
    out.push_back(StageCombatNpcRecord(kRealmProtectWallId, kRealmProtectWallKind, kStageCell + 3, kStageCell, 300));
    RealmPet partner;
    partner.objectId = kRealmProtectPartnerId;
    partner.kind = 23;
    partner.ownerId = ownObjectId;
    partner.value1 = kPartnerItem;
    partner.cellX = kStageCell - 1;
    partner.cellY = kStageCell + 1;
    partner.hp = partner.maxHp = kRealmProtectPartnerHp;
    out.push_back(PetAppearRecord(partner));
    // Wave 1 of the two announced in the first record; StageEndRecords sends wave 2.
    out.push_back(GameRecordWriter(9080).U8(1).U32(1).Record());
    out.push_back(StageHpRecord(kRealmProtectTargetId, 700));
    out.push_back(GameRecordWriter(9081).U32(160).Record());
    out.push_back(StageHpRecord(kRealmProtectPartnerId, 0));
    out.push_back(GameRecordWriter(9084).U32(3).Record());
    return out;
}

// The last wave hits the stone again; it holds, and the stage is cleared.
std::vector<std::vector<uint8_t>> PartnerProtectRealm::StageEndRecords() {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(GameRecordWriter(9080).U8(2).U32(2).Record());
    // Follows the 700 left by the first wave; staying above 0 is what lets the stone hold.
    out.push_back(StageHpRecord(kRealmProtectTargetId, 450));
    GameRecordWriter end(9082);
    end.U8(1).U32(42).U32(2).U8(1).U32(150);
    WriteU32s(end, {kRealmProtectRewardItemId});
    WriteU16s(end, {2});
    out.push_back(end.Record());
    return out;
}

// Appends to out, so records the caller has already put there keep their place in front.
void PartnerProtectRealm::StartStage(const PartnerProtectOwn& own, std::vector<std::vector<uint8_t>>* out) {
    for (std::vector<uint8_t>& record : StageStartRecords(own.objectId)) out->push_back(std::move(record));
    stage_ = Stage::kRunning;
    wallBroken_ = false;
    // Zero means the last wave is not timed yet; the next Tick sets its latest time.
    stageAt_ = 0;
}

// Works only in a room led by someone else, with a stage map set and no stage under way. Otherwise
// it returns false and leaves the record untouched.
bool PartnerProtectRealm::MasterTakesRoomToStage(std::vector<uint8_t>* record) {
    if (!inRoom_ || master_ || stageMapId_ == 0 || stage_ != Stage::kNone) return false;
    *record = MapChangeRecord(stageMapId_, kStageCell, kStageCell);
    stage_ = Stage::kMoving;
    // With -1 the next Tick takes its own map count as the base, so an entry counts as the arrival
    // only when it comes after that Tick.
    entriesAtMove_ = -1;
    return true;
}

void PartnerProtectRealm::Tick(uint32_t nowMs, int32_t mapEntries, const PartnerProtectOwn& own, const Sender& send) {
    switch (stage_) {
        case Stage::kMoving:
            if (entriesAtMove_ < 0) entriesAtMove_ = mapEntries;
            // With a base of 3, a count of 4 means the stage map was entered, and the start falls
            // due three seconds later.
            if (mapEntries > entriesAtMove_) {
                stage_ = Stage::kOnMap;
                stageAt_ = nowMs + kMasterStartDelayMs;
            }
            break;
        case Stage::kOnMap:
            // The player who leads the room starts it himself (9078).
            if (!master_ && nowMs >= stageAt_) {
                std::vector<std::vector<uint8_t>> out;
                StartStage(own, &out);
                for (const std::vector<uint8_t>& record : out) send(record);
            }
            break;
        case Stage::kRunning:
            // Both marks must become real times before the due test, since 0 or 1 would count as
            // long past. A first tick at 20000 sets 80000; if the wall then breaks, a tick at
            // 30000 moves the last wave to 38000.
            if (stageAt_ == 0) stageAt_ = nowMs + kLastWaveLatestMs;
            if (stageAt_ == kRespawnAskedMark) stageAt_ = nowMs + kLastWaveAfterRespawnMs;
            if (nowMs >= stageAt_) {
                for (const std::vector<uint8_t>& record : StageEndRecords()) send(record);
                // Leaving kRunning keeps the end records from going out again on the next tick.
                stage_ = Stage::kEnded;
            }
            break;
        default:
            break;
    }
}

std::vector<std::vector<uint8_t>> PartnerProtectRealm::Answer(const std::vector<uint8_t>& r,
                                                              const PartnerProtectOwn& own) {
    const uint32_t ownId = own.charaId;
    const std::string& ownName = own.name;
    std::vector<std::vector<uint8_t>> out;
    // A record too short for an id gets no answer and is not kept in heard_.
    if (r.size() < 2) return out;
    const uint16_t id = static_cast<uint16_t>(r[0] << 8 | r[1]);
    PartnerProtectHeard heard;
    heard.id = id;
    const char* fields = "";
    // The kinds chosen here decide what the second switch may index: "bbb41" fills texts 0 to 2
    // and values 0 and 1. Change the two switches together, or an index can run past the end.
    switch (id) {
        case 9051: fields = "241"; break;
        case 9057: case 9059: fields = "bbb41"; break;
        case 9061: case 9083: fields = "4"; break;
        case 9063: fields = "4b"; break;
        case 9073: case 9076: fields = "1"; break;
        default: break;
    }
    // A record cut short leaves here, before it is kept or changes the room or the stage.
    if (!ReadFields(r, fields, &heard)) return out;
    heard_.push_back(heard);
    const auto& v = heard.values;
    switch (id) {
        case 9051: out.push_back(ListRecord()); break;
        case 9054: out.push_back(GameRecordWriter(9055).U8(0).Record()); break;
        case 9057:
            // The character who makes a room leads it from slot 0, and this flag later decides who
            // may start the stage.
            inRoom_ = master_ = true;
            roomId_ = 40;
            roomName_ = heard.texts[0];
            out.push_back(MemberJoinRecord(ownId, 0, ownName, 12, 0, 4, 15, 0));
            out.push_back(GameRecordWriter(9058).U8(0).Record());
            break;
        case 9059:
            roomName_ = heard.texts[0];
            // The name, description and numbers go back as they were asked, but the third text
            // returns only as 1 when it is set and 0 when it is empty.
            out.push_back(GameRecordWriter(9060)
                              .U8(0)
                              .Text(heard.texts[0])
                              .Text(heard.texts[1])
                              .U8(heard.texts[2].empty() ? 0 : 1)
                              .U32(v[0])
                              .U8(static_cast<uint8_t>(v[1]))
                              .Record());
            break;
        case 9061: out.push_back(MembersRecord(v[0])); break;
        case 9063: {
            const uint32_t room = v[0];
            // Only the locked room compares the text. A refusal leaves the loop of state as it
            // was, so a room joined before stays the current one, and its answer has the same
            // fields as an accepted one, with empty texts and zeros.
            if (room == kRealmProtectLockedRoomId && heard.texts[0] != kRealmProtectPassword) {
                out.push_back(GameRecordWriter(9064).U8(0xFF).Text("").Text("").U8(0).U8(0).Record());
                break;
            }
            const RealmRoomMember& m = MasterOf(room);
            const bool locked = room == kRealmProtectLockedRoomId;
            inRoom_ = true;
            master_ = false;
            roomId_ = room;
            roomName_ = locked ? "Quiet well" : "Gate keepers";
            // The master takes slot 0 and is ready at once; the character follows in slot 1, not
            // ready. Both go out before the answer to the join.
            out.push_back(MemberJoinRecord(m.charaId, 0, m.name, m.level, m.partnerClass, m.trust, m.rank, 1));
            out.push_back(MemberJoinRecord(ownId, 1, ownName, 12, 0, 4, 15, 0));
            out.push_back(GameRecordWriter(9064)
                              .U8(0)
                              .Text(roomName_)
                              .Text(locked ? "Friends only" : "Newcomers welcome")
                              .U8(locked ? 1 : 0)
                              .U8(0)
                              .Record());
            break;
        }
        case 9065:
            inRoom_ = false;
            // Ends a stage in any phase, so Tick sends no start or last wave after the character
            // has left. The room's name is kept for the answer below.
            stage_ = Stage::kNone;
            out.push_back(GameRecordWriter(9066).U8(0).Text(roomName_).Record());
            break;
        case 9067:
            inRoom_ = false;
            stage_ = Stage::kNone;
            out.push_back(GameRecordWriter(9068).U8(0).Text(roomName_).Record());
            break;
        case 9076:
            // The first byte is the character's slot, 0 as master and 1 as member, and must match
            // the slot given in its join record.
            out.push_back(GameRecordWriter(9072).U8(master_ ? 0 : 1).U8(static_cast<uint8_t>(v[0])).Record());
            out.push_back(GameRecordWriter(9077).U8(static_cast<uint8_t>(v[0])).Record());
            // A member who gets ready finds the master ready too: the room
            // goes to its stage as it would on the master's word.
            if (v[0] == 1 && stageMapId_ != 0 && stage_ == Stage::kNone) {
                // Only the move is sent now. The stage's records wait until Tick has seen the
                // arrival, and for a master also until the start request (9078).
                out.push_back(MapChangeRecord(stageMapId_, kStageCell, kStageCell));
                stage_ = Stage::kMoving;
                entriesAtMove_ = -1;
            } else if (v[0] == 1 && stageMapId_ == 0) {
                // Without a stage map there is no arrival for Tick to wait for, so the start and
                // the end go out together, in this order.
                StartStage(own, &out);
                for (std::vector<uint8_t>& record : StageEndRecords()) out.push_back(std::move(record));
                stage_ = Stage::kEnded;
            }
            break;
        case 9078:
            // A start before the arrival, or a second one while the stage runs, does nothing.
            if (stage_ == Stage::kOnMap && master_) StartStage(own, &out);
            break;
        case 9083:
            // The party breaks its wall: it falls at once; the last wave
            // waits a few seconds more.
            if (stage_ == Stage::kRunning && v[0] == kRealmProtectWallId && !wallBroken_) {
                // The other ten words stay 0, so the wall's record carries the dead bit alone.
                std::array<uint32_t, 11> words{};
                words[0] = kStageDeadBit;
                out.push_back(StateWordsRecord(kRealmProtectWallId, words));
                // Keeps a repeated request from sending the fall again and from putting the last
                // wave off once more.
                wallBroken_ = true;
                stageAt_ = kRespawnAskedMark;
            }
            break;
        case 9085:
            out.push_back(StageHpRecord(kRealmProtectPartnerId, kRealmProtectPartnerHp));
            // The partner comes back in any phase, but the last wave is timed anew only while the
            // stage runs. Each such request moves it to eight seconds after the next tick.
            if (stage_ == Stage::kRunning) stageAt_ = kRespawnAskedMark;
            break;
        case 9075:
            ++resultCloses_;
            // The way back is sent only after a finished stage that had its own map, and only when
            // the character's own map is known; otherwise closing the result just resets the
            // stage.
            if (stage_ == Stage::kEnded && stageMapId_ != 0 && own.mapId != 0) {
                out.push_back(MapChangeRecord(own.mapId, own.cellX, own.cellY));
            }
            // Back at kNone, the room can go to its stage again.
            stage_ = Stage::kNone;
            break;
        default: break;
    }
    return out;
}

}  // namespace realm

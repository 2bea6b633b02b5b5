/*
 * Runs a simple fight on the peer's side: monsters lose hit points, die, drop an item and vanish
 * after a while. Observe learns monsters, their cells and ground items from records, and Answer
 * turns the player's requests into attacks, skills, pick-ups and sitting against that state. Both
 * kinds of hit end in TakeHit, which reports the remaining hit points and handles a death. Tick
 * has to be called regularly, as it is what removes the bodies.
 */
#include "tools/realm/field_combat.h"

#include <algorithm>
#include <array>

#include "tools/realm/field_message_ids.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "tools/realm/skill_records.h"

namespace realm {

namespace {

constexpr uint16_t kMsgAttack = 3999;
constexpr uint16_t kMsgSkillUse = 4999;
constexpr uint16_t kMsgSkillResult = 5005;
constexpr int8_t kSkillRefused = -1;
constexpr uint16_t kMsgPickUp = 2020;
constexpr uint16_t kMsgSit = 5050;
constexpr uint16_t kMsgCurrentValues = 540;
constexpr uint32_t kDeadBit = 0x200;          // status word 0
constexpr uint32_t kHitShown = 0x1 | 0x2000;  // the damage number and the weapon's hit
constexpr uint32_t kHitMissed = 0x800;
constexpr uint8_t kNoAttack = 255;  // an attack kind the client shows nothing for
constexpr uint32_t kHitDelayMs = 600;

// Big-endian fields of a record, bounds-checked: a read past the end fails
// and every later read fails too.
class FieldReader {
public:
    FieldReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    uint64_t Read(size_t width) {
        // The position moves only after this check passes, so it stays within the size and the
        // subtraction cannot wrap. In a three-byte record a second U16 fails, and a U8 after it
        // fails too although one byte is left.
        if (!ok_ || bytes_ == nullptr || size_ - at_ < width || at_ > size_) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        // The first byte ends up highest: 13 87 in hex reads as 4999.
        for (size_t i = 0; i < width; ++i) v = v << 8 | bytes_[at_ + i];
        at_ += width;
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(Read(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Read(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Read(4)); }
    uint64_t U64() { return Read(8); }
    bool Ok() const { return ok_; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

// A cell from world units (the map's middle at the origin, y growing south).
uint8_t CellOfWorld(int16_t units, uint16_t side, bool flip) {
    // Reverses MoveTo of the field script. With side 200, x = 50 gives (50 + 10000) / 100 = 100,
    // and the mirrored z = -50 gives (10000 + 50) / 100 = 100.
    const int half = side * 50;
    const int cell = flip ? (half - units) / 100 : (units + half) / 100;
    // Positions beyond the edge are pulled onto the outermost cell.
    return static_cast<uint8_t>(std::clamp(cell, 0, side - 1));
}

std::vector<uint8_t> StatusRecord(uint32_t id, uint32_t word0) {
    GameRecordWriter w(kMsgCharaStatus);
    w.U32(id);
    // Every word but the first goes out as zero, so a bit that is not passed in is sent as
    // cleared; standing up relies on this.
    for (int i = 0; i < kStatusWords; ++i) w.U32(i == 0 ? word0 : 0);
    return w.U32(0).Record();
}

std::vector<uint8_t> AttackResultRecord(uint32_t attacker, uint32_t target, uint8_t kind, uint64_t damage,
                                        uint32_t flags) {
    return GameRecordWriter(kMsgAttackResult)
        .U32(attacker).U32(target).U8(kind).U64(damage).U64(0).U64(0).U32(flags).U32(kHitDelayMs).U32(0)
        .Record();
}

std::vector<uint8_t> GroundItemRecord(uint32_t groundId, uint32_t itemId, uint8_t x, uint8_t y) {
    // Observe reads the first four fields of this layout back, so their order is shared with it.
    return GameRecordWriter(kMsgGroundItemAppear)
        .U32(groundId).U32(itemId).U8(x).U8(y).U16(1).U32(0).U32(0).U8(0).Text("").U32(0).U8(0)
        .Record();
}

}  // namespace

std::vector<std::vector<uint8_t>> PickedUpRecords(uint32_t groundId, uint32_t itemId, uint32_t serial,
                                                  uint32_t pickerId) {
    RealmItem item = RealmItemOf(serial, itemId, 2);  // the body store: the inventory
    item.flags = 1;                                   // identified
    // These records describe a granted pick-up, so the -1 here does not mean a refusal as it does
    // in kSkillRefused.
    return {PickUpResultRecord(groundId, -1),
            GameRecordWriter(kMsgGroundItemLeave).U32(groundId).U8(1).U32(pickerId).Record(),
            ItemUpdateRecord(item)};
}

// Gives 18 to 25 from the request's own number: 13 leaves remainder 5 and so 23. A monster with 50
// hit points falls after two or three plain hits.
uint64_t FieldCombat::DamageOf(uint16_t random) { return 18 + random % 8; }

void FieldCombat::Observe(const std::vector<uint8_t>& record) {
    FieldReader r(record.data(), record.size());
    const uint16_t id = r.U16();
    if (id == kMsgMonsterAppear) {
        const uint32_t monster = r.U32();
        r.U32();  // kind
        Monster m;
        m.cellX = r.U8();
        m.cellY = r.U8();
        r.U16();
        r.U8();
        m.hp = r.U64();
        m.maxHp = r.U64();
        // Stored only if the whole record could be read. An id seen before is overwritten, so a
        // monster that appears again starts with the hit points of its new record.
        if (r.Ok()) monsters_[monster] = m;
    } else if (id == kMsgCharaMove) {
        const uint32_t chara = r.U32();
        const auto x = static_cast<int16_t>(r.U16());
        const auto z = static_cast<int16_t>(r.U16());
        auto it = monsters_.find(chara);
        // Moves of players arrive here as well; they are not in the monster map and are ignored.
        if (r.Ok() && it != monsters_.end()) {
            it->second.cellX = CellOfWorld(x, mapSide_, false);
            it->second.cellY = CellOfWorld(z, mapSide_, true);
        }
    } else if (id == kMsgMonsterLeave) {
        const uint32_t monster = r.U32();
        if (r.Ok()) monsters_.erase(monster);
    } else if (id == kMsgGroundItemAppear) {
        const uint32_t groundId = r.U32();
        GroundItem item;
        item.itemId = r.U32();
        item.cellX = r.U8();
        item.cellY = r.U8();
        // Keeps an existing entry, so reading a drop's record cannot undo what TakeHit noted about
        // it.
        if (r.Ok()) groundItems_.try_emplace(groundId, item);
    } else if (id == kMsgGroundItemLeave) {
        const uint32_t groundId = r.U32();
        if (r.Ok()) groundItems_.erase(groundId);
    }
}

// Returns true once a request has been dealt with, which includes refused attacks and skills, as
// these are answered too. Foreign ids, truncated requests and pick-ups of items that no kill here
// dropped return false with nothing sent. A negative length counts as an empty record.
bool FieldCombat::Answer(const uint8_t* record, int length, const Send& send) {
    FieldReader r(record, length < 0 ? 0 : static_cast<size_t>(length));
    const uint16_t id = r.U16();
    if (id == kMsgAttack) {
        const uint32_t target = r.U32();
        const uint16_t random = r.U16();
        if (!r.Ok()) return false;
        Attack(ownId_, target, random, send);
        return true;
    }
    if (id == kMsgSkillUse) {
        const uint16_t skill = r.U16();
        const uint32_t target = r.U32();
        r.U8();  // the cell: none for a character
        r.U8();
        const uint8_t level = r.U8();
        const uint16_t random = r.U16();
        if (!r.Ok()) return false;
        UseSkill(ownId_, skill, target, level, random, send);
        return true;
    }
    if (id == kMsgPickUp) {
        const uint32_t groundId = r.U32();
        return r.Ok() && PickUp(ownId_, groundId, send);
    }
    if (id == kMsgSit) {
        Sit(ownId_, send);
        return true;
    }
    return false;
}

void FieldCombat::Attack(uint32_t ownId, uint32_t target, uint16_t random, const Send& send) {
    auto it = monsters_.find(target);
    // A dead monster stays in the map until its leave record is observed. Without the test for
    // zero, hitting the body would count a second kill and drop another item.
    if (it == monsters_.end() || it->second.hp == 0) {
        // No such monster (or it is dead already): the client stops waiting.
        send(AttackResultRecord(ownId, target, kNoAttack, 0, kHitMissed));
        return;
    }
    Monster& m = it->second;
    // Limited to what is left, since the unsigned subtraction below would wrap: a hit of 20 on 5
    // hit points deals 5 and leaves 0.
    const uint64_t damage = std::min(DamageOf(random), m.hp);
    m.hp -= damage;
    send(AttackResultRecord(ownId, target, 0, damage, kHitShown));
    TakeHit(target, m, send);
}

// Each level adds 6 to the plain damage, so number 13 at level 3 gives 23 + 18 = 41.
uint64_t FieldCombat::SkillDamageOf(uint16_t random, uint8_t level) { return DamageOf(random) + 6u * level; }

void FieldCombat::UseSkill(uint32_t ownId, uint16_t skill, uint32_t target, uint8_t level, uint16_t random,
                           const Send& send) {
    // Filled before the target is checked, so a refusal names the same skill, caster and target as
    // a success.
    RealmSkillStart start;
    start.skillId = skill;
    start.casterId = ownId;
    start.targetId = target;
    start.key = level;
    auto it = monsters_.find(target);
    if (it == monsters_.end() || it->second.hp == 0) {
        start.result = kSkillRefused;
        send(SkillStartRecord(start));
        return;
    }
    Monster& m = it->second;
    const uint64_t damage = std::min(SkillDamageOf(random, level), m.hp);
    m.hp -= damage;
    send(SkillStartRecord(start));
    RealmSkillResult hit;
    hit.skillId = skill;
    hit.results = {0};
    hit.casterId = ownId;
    // Results, targets and damage are parallel lists, here with one entry each for the single
    // target.
    hit.targets = {target};
    hit.a = {damage};
    hit.d = {kHitShown};
    hit.key = level;
    send(SkillResultRecord(kMsgSkillResult, hit));
    ++skillsLanded_;
    TakeHit(target, m, send);
}

// Shared end of attacks and skills, called after the hit points were lowered. It sends the new
// value for every hit, and goes on to the death only when that value is 0.
void FieldCombat::TakeHit(uint32_t target, Monster& m, const Send& send) {
    send(CharaValuesRecord(kMsgCurrentValues, target, {m.hp, 0, 0}, 0));
    if (m.hp > 0) return;
    send(StatusRecord(target, kDeadBit));
    // The kill count is raised at the end, so each drop gets a ground id of its own.
    const uint32_t groundId = kCombatDropGroundIdBase + static_cast<uint32_t>(kills_);
    const std::vector<uint8_t> drop = GroundItemRecord(groundId, kCombatDropItem, m.cellX, m.cellY);
    // Noted only if the record went out, so an item the client was never sent cannot be picked up.
    // Assigning after the send also replaces any entry Observe made from that same record.
    if (send(drop)) groundItems_[groundId] = GroundItem{kCombatDropItem, m.cellX, m.cellY, true};
    // Queued without a time, because no clock reaches this method; Tick sets it.
    leaves_.push_back({target});
    ++kills_;
}

bool FieldCombat::PickUp(uint32_t ownId, uint32_t groundId, const Send& send) {
    auto it = groundItems_.find(groundId);
    // Items known merely from observed records are left alone; only drops of this fight are handed
    // out.
    if (it == groundItems_.end() || !it->second.dropped) return false;
    const uint32_t itemId = it->second.itemId;
    groundItems_.erase(it);  // before the sends: the item's leave is read back as it goes out
    const uint32_t serial = kCombatDropSerialBase + static_cast<uint32_t>(pickUps_);
    for (const std::vector<uint8_t>& record : PickedUpRecords(groundId, itemId, serial, ownId)) send(record);
    ++pickUps_;
    return true;
}

void FieldCombat::Sit(uint32_t ownId, const Send& send) {
    // One request serves both ways: the first sits the character down, the next stands it up.
    sitting_ = !sitting_;
    send(StatusRecord(ownId, sitting_ ? kSitStatusBit : 0));
    // The sitting pose, or standing again.
    const uint16_t motion = sitting_ ? kSitMotion : kStandMotion;
    send(GameRecordWriter(kMsgPlayMotion).U32(ownId).U16(motion).U8(1).U32(10).U8(0).Record());
}

void FieldCombat::Tick(uint32_t nowMs, const Send& send) {
    for (auto it = leaves_.begin(); it != leaves_.end();) {
        // The waiting time starts at the first tick after the death, not at the death itself.
        if (!it->timed) {
            it->timed = true;
            it->atMs = nowMs + kCombatBodyLeaveMs;
        }
        // The signed difference survives a wrap of the millisecond counter: now 0xFFFFFFF0 against
        // a due time of 0x10 gives -32, so the body stays, where a plain comparison would call it
        // due.
        if (static_cast<int32_t>(nowMs - it->atMs) < 0) {
            ++it;
            continue;
        }
        // If the record cannot be sent, the entry stays queued with its time already passed, and
        // the next tick tries again.
        if (!send(GameRecordWriter(kMsgMonsterLeave).U32(it->monsterId).Record())) return;
        it = leaves_.erase(it);
    }
}

}  // namespace realm

/*
 * Holds the partner's two rule sets and four cube lists and answers the client's requests to read,
 * save or trim them. Answer reads a record through RealmAIReader, compares its serial with the
 * worn partner's, changes the state and builds the reply. DataRecord writes a set column by
 * column, in the same order in which a saved set is read back. The state sits in the single object
 * RealmPartnerAI returns, which the partner's entry code resets and its info record reads.
 */
#include "tools/realm/own_partner_ai.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

// Must equal the length of RealmAISet::rules, since saving a set indexes that array up to this
// number.
constexpr size_t kRealmAISlots = 10;

// Reads big-endian fields and compact-counted arrays of a client record.
class RealmAIReader {
public:
    // Keeps a reference, so the record must outlive the reader. Reading starts at offset 2, behind
    // the id.
    explicit RealmAIReader(const std::vector<uint8_t>& r) : r_(r) {}
    bool Ok() const { return ok_; }
    // A read past the end gives 0, marks the reader failed and doesn't advance. The mark is never
    // cleared, so callers can read a whole record and ask Ok() once at the end.
    uint8_t U8() {
        if (at_ + 1 > r_.size()) return Fail();
        return r_[at_++];
    }
    uint16_t U16() {
        if (at_ + 2 > r_.size()) return Fail();
        const auto v = static_cast<uint16_t>(r_[at_] << 8 | r_[at_ + 1]);
        at_ += 2;
        return v;
    }
    uint32_t U32() {
        // The high half is read in its own statement because C++ doesn't fix the order in which
        // the operands of | are evaluated.
        const uint32_t hi = U16();
        return hi << 16 | U16();
    }
    // A counted array of exactly ten elements of the width.
    std::array<uint16_t, kRealmAISlots> Ten(bool bytes) {
        std::array<uint16_t, kRealmAISlots> out{};
        // A count other than ten fails the whole record, and a missing count reads as 0 and fails
        // as well. Byte elements are widened to 16 bits here, so the cast back to uint8_t on
        // saving loses nothing.
        if (U8() != kRealmAISlots) {
            Fail();
            return out;
        }
        for (uint16_t& v : out) v = bytes ? U8() : U16();
        return out;
    }

private:
    uint8_t Fail() {
        ok_ = false;
        return 0;
    }
    const std::vector<uint8_t>& r_;
    size_t at_ = 2;
    bool ok_ = true;
};

}  // namespace

// Rules not set here keep the defaults of RealmAIRule: all zero and disabled. The values follow
// that struct's field order, so rule 0 reads condition 101, value 30, code 1, action 112, 5
// seconds, enabled.
OwnPartnerAI::OwnPartnerAI() {
    // Set 0: run from danger when hurt, bite what comes near.
    sets_[0].rules[0] = {kRealmCubeLowHealth, 30, 1, kRealmCubeGuardUp, 5, true};
    sets_[0].rules[1] = {kRealmCubeEnemyNear, 50, 2, kRealmCubeFireBite, 10, true};
    sets_[0].rules[2] = {kRealmCubeAlways, 0, 1, 0, 0, false};
    sets_[0].simpleMode = 5;
    sets_[1].simpleMode = 0;
    // The position of a list carries its meaning, as DataRecord sends the four in this order
    // without a label.
    cubes_ = {std::vector<uint16_t>{kRealmCubeLowHealth, kRealmCubeEnemyNear, kRealmCubeAlways},
              std::vector<uint16_t>{kRealmCubeFireBite, kRealmCubeHowl}, std::vector<uint16_t>{kRealmCubeGuardUp},
              std::vector<uint16_t>{kRealmCubeCharm}};
}

// Created on first use. A reset assigns a fresh OwnPartnerAI into this same object, so references
// to it stay valid.
OwnPartnerAI& RealmPartnerAI() {
    static OwnPartnerAI ai;
    return ai;
}

// Keep in step with the cases in Answer: OwnPartner uses this list to decide which records to pass
// on.
bool OwnPartnerAI::Handles(uint16_t id) { return id == 8576 || id == 8578 || id == 8580 || id == 8582 || id == 8584; }

std::vector<uint8_t> OwnPartnerAI::DataRecord() const {
    GameRecordWriter w(8579);
    w.U8(0).U32(0);
    for (const RealmAISet& set : sets_) {
        std::vector<uint16_t> conditions, actions, seconds;
        std::vector<uint8_t> values, codes;
        uint16_t mask = 0;
        for (size_t i = 0; i < set.rules.size(); ++i) {
            const RealmAIRule& rule = set.rules[i];
            conditions.push_back(rule.condition);
            values.push_back(rule.value);
            codes.push_back(rule.code);
            actions.push_back(rule.action);
            seconds.push_back(rule.seconds);
            // Bit i stands for rule i. The fox's first set has rules 0 and 1 enabled, which gives
            // a mask of 3.
            if (rule.enabled) mask = static_cast<uint16_t>(mask | 1u << i);
        }
        WriteU16s(w, conditions);
        WriteBytes(w, values);
        WriteBytes(w, codes);
        WriteU16s(w, actions);
        WriteU16s(w, seconds);
        w.U16(mask).U8(set.simpleMode);
    }
    for (const std::vector<uint16_t>& list : cubes_) WriteU16s(w, list);
    return w.Record();
}

std::vector<std::vector<uint8_t>> OwnPartnerAI::Answer(const std::vector<uint8_t>& record, uint32_t partnerSerial) {
    if (record.size() < 2) return {};
    const auto id = static_cast<uint16_t>(record[0] << 8 | record[1]);
    RealmAIReader in(record);
    switch (id) {
        case 8576: {
            // The simple AI type: 0..3, and 4 only once the partner may
            // follow the player's own rules (it may not here).
            const uint32_t serial = in.U32();
            const uint8_t type = in.U8();
            // Ok() counts only after both reads. A refused type is still answered, with flag 1,
            // and still counted as an ask, but simpleType_ stays as it was.
            const bool refused = !in.Ok() || serial != partnerSerial || type >= kRealmSimpleAITypes;
            if (!refused) simpleType_ = type;
            ++simpleTypeAsks_;
            GameRecordWriter answer(8577);
            return {answer.U32(0).U8(type).U8(refused ? 1 : 0).Record()};
        }
        case 8578:
            // The serial has to be read before Ok() can tell whether it was there.
            if (in.U32() != partnerSerial || !in.Ok()) return {};
            return {DataRecord()};
        case 8580: {
            const uint32_t serial = in.U32();
            const uint8_t index = in.U8();
            const auto conditions = in.Ten(false);
            const auto values = in.Ten(true);
            const auto codes = in.Ten(true);
            const auto actions = in.Ten(false);
            const auto seconds = in.Ten(false);
            const uint16_t mask = in.U16();
            const uint8_t simple = in.U8();
            // Checked before the set is touched, so a short record, another partner's serial or a
            // third set index leaves both sets whole.
            if (!in.Ok() || serial != partnerSerial || index > 1) {
                GameRecordWriter refused(8581);
                return {refused.U8(1).U32(0).Record()};
            }
            RealmAISet& set = sets_[index];
            for (size_t i = 0; i < kRealmAISlots; ++i) {
                // Replaces all ten rules, cleared ones included. A mask of 5 enables rules 0 and
                // 2; bits above 9 have no rule and are ignored.
                set.rules[i] = {conditions[i], static_cast<uint8_t>(values[i]), static_cast<uint8_t>(codes[i]), actions[i],
                                seconds[i], ((mask >> i) & 1u) != 0};
            }
            set.simpleMode = simple;
            ++saves_;
            GameRecordWriter accepted(8581);
            return {accepted.U8(0).U32(0).Record()};
        }
        case 8582: ++closes_; return {};
        case 8584: {
            const uint32_t serial = in.U32();
            const uint16_t cube = in.U16();
            if (!in.Ok() || serial != partnerSerial) return {};
            bool owned = false;
            for (std::vector<uint16_t>& list : cubes_) {
                const auto before = list.size();
                std::erase(list, cube);
                // Ownership shows in a list having shrunk; it decides the last byte of the reply,
                // 0 for owned and 1 for not.
                owned = owned || list.size() != before;
            }
            for (RealmAISet& set : sets_) {
                for (RealmAIRule& rule : set.rules) {
                    // Losing the condition clears the whole rule, while losing the action keeps
                    // condition, value and code and only switches the rule off. Discarding 112
                    // from the starting sets leaves rule 0 with 101, 30 and 1, but with action 0
                    // and disabled.
                    if (rule.condition == cube) rule = RealmAIRule{};
                    if (rule.action == cube) rule.action = 0, rule.seconds = 0, rule.enabled = false;
                }
            }
            GameRecordWriter lost(8585);
            return {lost.U32(0).U16(cube).U8(owned ? 0 : 1).Record()};
        }
        default: return {};
    }
}

}  // namespace realm

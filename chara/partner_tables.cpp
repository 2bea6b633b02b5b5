/*
 * Reads three partner tables into maps and keeps the live record of the current partner. The
 * loaders add rows to the maps without clearing them first, and the finders return pointers into
 * those maps. PartnerInfo takes its name from the owned item, its kind and attack type from the
 * partner row and the rest from its callers, so the partner table has to be loaded before
 * SetFromItem can fill those two. AI programs and cube lists also depend on the action cube
 * container.
 */
#include "chara/partner_tables.h"

#include <algorithm>

#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/table_reader.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"

namespace {

constexpr const char* kRaceNames[] = {"NONE",    "ANIMAL", "HUMAN", "INSECT",       "PLANT",  "MAGIC_CREATURE",
                                      "ELEMENT", "BIRD",   "WATER_ANIMAL", "UNDEAD", "MACHINE"};
constexpr const char* kTypeMarks[] = {"_RIDE", "_ROBOT", "_BREEDER", "_LVDIFF", "_MASTERLV", "_NOPITEM"};

int32_t AttackTypeOf(const std::string& text) {
    if (text == "BLOW") return 1;
    if (text == "SLASH") return 2;
    if (text == "STAB") return 3;
    return 0;
}

}  // namespace

void ParsePartnerTypeText(const std::string& text, uint8_t* race, uint32_t* bits) {
    *race = 0;
    // The longest race name found wins, because one name can contain another: "WATER_ANIMAL" also
    // contains "ANIMAL", yet gives 8 and not 1. A text with no race name gives 0, the same as
    // NONE.
    size_t best = 0;
    for (size_t i = 0; i < std::size(kRaceNames); ++i) {
        const std::string name = kRaceNames[i];
        if (name.size() > best && text.find(name) != std::string::npos) {
            best = name.size();
            *race = static_cast<uint8_t>(i);
        }
    }
    *bits = 1;
    // Mark i sets bit i + 1, as bit 0 is already set: a text with _RIDE and _ROBOT gives 1 + 2 + 4
    // = 7. The order of kTypeMarks therefore fixes the bit numbers.
    for (size_t i = 0; i < std::size(kTypeMarks); ++i)
        if (text.find(kTypeMarks[i]) != std::string::npos) *bits |= 1u << (i + 1);
}

CPartnerTables& CPartnerTables::Instance() {
    static CPartnerTables tables;
    return tables;
}

void CPartnerTables::Clear() {
    partners_.clear();
    motions_.clear();
    souls_.clear();
}

bool CPartnerTables::LoadPartnerTable(const char* text, size_t size) {
    const TableLayout layout{"partner_info.csv", 256, 0};
    return ReadTableRows(text, size, layout, [this](const TableRow& row) {
        PartnerTableRow r;
        r.partnerId = row.Int(0);
        // Id 0 is skipped, so FindPartner(0) finds nothing.
        if (r.partnerId == 0) return;
        r.name = row.Text(1);
        r.pictureId = row.Int(2);
        r.scale = row.Float(3);
        r.rightMotionTable = row.Int(4);
        // The remainder keeps its sign, so 3 gives 1, 2 gives 0 and -3 gives -1.
        r.rideClass = static_cast<int8_t>(row.Int8(5) % 2);
        ParsePartnerTypeText(row.Narrow(6), &r.race, &r.typeBits);
        r.partnerKind = row.UInt8(7);
        r.value9 = row.Int16(9);
        r.attackType = AttackTypeOf(row.Narrow(10));
        r.value12 = row.Int(12);
        r.value13 = row.Int(13);
        r.value14 = row.Int(14);
        for (int32_t k = 0; k < 10; ++k) r.values25[static_cast<size_t>(k)] = row.Int(25 + k);
        r.value40 = row.Int(40);
        r.skillId = row.Int(41);
        r.skillValue = 1;
        // A later row of the same id replaces the earlier one, unlike in the soul table.
        partners_[r.partnerId] = r;
    });
}

bool CPartnerTables::LoadPartnerMotionTable(const char* text, size_t size) {
    const TableLayout layout{"partner_motion_together.csv", 256, 0};
    return ReadTableRows(text, size, layout, [this](const TableRow& row) {
        const int32_t key = row.Int(0);
        // Rows of one key gather in a set, so a repeated motion number is kept once.
        if (key != 0) motions_[key].insert(row.Int(1));
    });
}

bool CPartnerTables::LoadPartnerSoulTable(const char* text, size_t size) {
    const TableLayout layout{"partner_soul_status_param.csv", 256, 0};
    return ReadTableRows(text, size, layout, [this](const TableRow& row) {
        PartnerSoulRow r{row.Int(0), row.Int(1), row.Float(2), row.Int(3)};
        souls_.emplace(r.itemId, r);  // the first row of a key stays
    });
}

// The pointer stays valid while rows are added, since map nodes do not move; Clear ends it.
const PartnerTableRow* CPartnerTables::FindPartner(int32_t partnerId) const {
    const auto it = partners_.find(partnerId);
    return it == partners_.end() ? nullptr : &it->second;
}

const std::set<int32_t>* CPartnerTables::FindMotions(int32_t itemId) const {
    const auto it = motions_.find(itemId);
    return it == motions_.end() ? nullptr : &it->second;
}

const PartnerSoulRow* CPartnerTables::FindSoul(int32_t itemId) const {
    const auto it = souls_.find(itemId);
    return it == souls_.end() ? nullptr : &it->second;
}

bool PartnerLinkKeys(int32_t partnerId, uint32_t* key1, uint32_t* key2) {
    const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(partnerId);
    // Without a row the two outputs are left untouched.
    if (row == nullptr) return false;
    *key1 = static_cast<uint32_t>(row->skillId);
    *key2 = static_cast<uint32_t>(row->skillValue);
    return true;
}

// ---- the live record ----

void PartnerInfo::Reset() {
    // The constructor calls this too, so a default changed only in a PartnerInfo member's own
    // initialiser is overwritten here.
    name_.clear();
    serial_ = -1;
    params_ = PartnerParams{};
    for (PartnerAISet& set : aiSets_) ResetPartnerAISet(&set);
    for (auto& list : cubeLists_) list.clear();
    byte6_ = 255;
    timerA_ = 0;
    timerAStart_ = 0;
    timerB_ = 0;
    timerBStart_ = 0;
    ai_ = 1;
    aiSub_ = {5, 5};
    byte9_ = 0;
    word9_ = 0;
    value9_ = 0;
    transformed_ = 0;
}

void PartnerInfo::TakeName(int32_t serial) {
    CItemManager& items = CItemManager::Instance();
    const ItemRecord* item = items.FindItem(serial);
    if (item == nullptr) return;
    // A custom name goes before the item's general name; either is cut to 31 UTF-16 units.
    name_ = item->CustomName[0] != 0 ? std::u16string(item->CustomName) : GetItemName(static_cast<int32_t>(item->ItemId), item);
    if (name_.size() > 31) name_.resize(31);
}

void PartnerInfo::SetFromItem(int32_t serial, uint8_t level, int32_t levelValue, uint8_t transformed,
                              uint8_t equipLevel, uint8_t byte9, int32_t timerA, uint8_t byte6, int16_t value9,
                              int32_t timerB) {
    const ItemRecord* item = CItemManager::Instance().FindItem(serial);
    // An unknown serial returns before the first write, so the record keeps its former partner
    // whole.
    if (item == nullptr) return;
    serial_ = serial;
    TakeName(serial);
    params_.level = level;
    params_.levelValue = levelValue;
    transformed_ = transformed;
    params_.equipLevel = equipLevel;
    byte9_ = byte9;
    byte6_ = byte6;
    word9_ = value9;
    const uint32_t now = platform::GetClock().Milliseconds();
    // A negative time is stored as -1 with a start of 0xFFFFFFFF; otherwise the time counts from
    // now. Both timers share one clock reading.
    timerA_ = timerA < 0 ? -1 : timerA;
    timerAStart_ = timerA < 0 ? 0xFFFFFFFFu : now;
    timerB_ = timerB < 0 ? -1 : timerB;
    timerBStart_ = timerB < 0 ? 0xFFFFFFFFu : now;
    // An item without a master looks up id 0, which has no row, so kind and attack type keep their
    // former values.
    const int32_t partnerId = item->Master != nullptr ? item->Master->modelNo : 0;
    if (const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(partnerId)) {
        // The cast to a signed byte turns a kind of 255 into -1, the value PartnerParams starts
        // with.
        params_.partnerKind = static_cast<int8_t>(row->partnerKind);
        params_.attackType = row->attackType;
    }
}

void PartnerInfo::RefreshName() { TakeName(serial_); }

void PartnerInfo::SetStatus(const int32_t values[3], const int16_t status[19]) {
    // Maps the input order to places in the 27-entry status array: input 15 goes to place 17 and
    // input 18 to place 25. Places not listed, such as 15 and 16, keep what they held.
    static constexpr int kPositions[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 24, 25};
    for (size_t i = 0; i < 3; ++i) params_.values[i] = values[i];
    for (size_t i = 0; i < 19; ++i) params_.status[static_cast<size_t>(kPositions[i])] = status[i];
}

void PartnerInfo::SetTypeAndBytes(const int8_t bytes[6], int16_t typeValue) {
    params_.typeValue = typeValue;
    for (size_t i = 0; i < 6; ++i) params_.bytes[i] = bytes[i];
}

void PartnerInfo::SetTimerA(int32_t value, int16_t word) {
    // The word is stored even when the time is negative.
    word9_ = word;
    if (value < 0) {
        timerA_ = -1;
        timerAStart_ = 0xFFFFFFFFu;
        return;
    }
    timerA_ = value;
    timerAStart_ = platform::GetClock().Milliseconds();
}

void PartnerInfo::SetTimerB(int32_t value) {
    timerB_ = value;
    timerBStart_ = platform::GetClock().Milliseconds();
}

void PartnerInfo::SetAiSetting(int32_t which, uint8_t value, int32_t index) {
    if (which == 0) ai_ = value;
    if (which == 1 && (index == 0 || index == 1)) aiSub_[static_cast<size_t>(index)] = value;
}

uint8_t PartnerInfo::GetAiSetting(int32_t which, int32_t index) const {
    if (which == 0) return ai_;
    if (which == 1 && (index == 0 || index == 1)) return aiSub_[static_cast<size_t>(index)];
    return 0;
}

int32_t AITargetIndexOf(int32_t code) {
    // Code 4 gives index 2 and code 3 gives index 3. An unknown code gives 0, which can't be told
    // apart from code 1.
    for (size_t k = 0; k < kAITargetCodes.size(); ++k)
        if (kAITargetCodes[k] == code) return static_cast<int32_t>(k);
    return 0;
}

int32_t AISimpleModeIndexOf(int32_t mode) {
    for (size_t k = 0; k < kAISimpleModes.size(); ++k)
        if (kAISimpleModes[k] == mode) return static_cast<int32_t>(k);
    return -1;
}

void ResetPartnerAISet(PartnerAISet* set) {
    if (set != nullptr) *set = PartnerAISet{};
}

void PartnerInfo::StoreAISetFromMessage(const AISetMessage& m, int32_t index) {
    PartnerAISet set;
    // A rule needs both cubes, so the shorter array decides, within 0 to 10: three conditions and
    // two actions fill two slots. The remaining slots keep their defaults.
    const int32_t n = std::clamp(std::min(m.conditionCount, m.actionCount), 0, kAISlots);
    for (int32_t i = 0; i < n; ++i) {
        PartnerAISlot& slot = set.slots[static_cast<size_t>(i)];
        slot.condition = static_cast<int16_t>(m.conditions[i]);
        slot.action = static_cast<int16_t>(m.actions[i]);
        slot.seconds = i < m.secondCount ? static_cast<int16_t>(m.seconds[i]) : 0;
        // Bit i switches slot i on: a mask of 5 enables slots 0 and 2.
        slot.enabled = static_cast<uint8_t>((m.mask >> i) & 1u);
        const ActcubeEntry* cube = CActcubeInfoContainer::Instance().Find(slot.condition);
        // An unknown cube takes the message's value and code too; where those arrays are too
        // short, 0 is used, which gives target index 0.
        if (cube != nullptr && cube->value25 != 1) {
            slot.value = cube->value22;
            slot.targetIndex = AITargetIndexOf(cube->value23);
        } else {
            slot.value = i < m.valueCount ? m.values[i] : 0;
            slot.targetIndex = AITargetIndexOf(i < m.codeCount ? m.codes[i] : 0);
        }
    }
    set.simpleMode = m.simpleMode;
    // An unknown mode has place -1, which is raised to 0 so that the index stays within the list;
    // simpleMode still keeps the number received.
    set.simpleIndex = std::max(AISimpleModeIndexOf(m.simpleMode), 0);
    SetAISet(set, index);
}

void PartnerInfo::SetAISet(const PartnerAISet& set, int32_t index) {
    // An index other than 0 or 1 is dropped here, while the AISet getter uses only the lowest bit
    // of its index.
    if (index == 0 || index == 1) aiSets_[static_cast<size_t>(index)] = set;
}

int32_t PartnerInfo::GetAISlotCount(int32_t flag, int32_t index) const {
    // With a flag other than 1 the index plays no part.
    return flag == 1 ? GetAiSetting(1, index) : GetAiSetting(0, 0);
}

void PartnerInfo::SetAIFlag(int32_t flag, uint8_t value, int32_t index) {
    SetAiSetting(flag == 1 ? 1 : 0, value, index);
}

bool PartnerInfo::AddActcube(int16_t cubeId) {
    const ActcubeEntry* cube = CActcubeInfoContainer::Instance().Find(cubeId);
    // The cube's value2 picks the list, so it must lie in 0..3. The id is appended without a check
    // for duplicates.
    if (cube == nullptr || cube->value2 < 0 || cube->value2 > 3) return false;
    cubeLists_[static_cast<size_t>(cube->value2)].push_back(cubeId);
    return true;
}

void PartnerInfo::FillCubeLists(const int16_t* const ids[4], const int32_t counts[4]) {
    for (size_t t = 0; t < 4; ++t) {
        // Each list is cleared first, so a null pointer or a count of 0 leaves it empty. Ids 5, 7,
        // 0, 9 store 5 and 7. Unlike AddActcube, this does not look the ids up.
        cubeLists_[t].clear();
        for (int32_t i = 0; i < counts[t] && ids[t] != nullptr; ++i) {
            if (ids[t][i] <= 0) break;
            cubeLists_[t].push_back(ids[t][i]);
        }
    }
}

CurrentPartnerRecord& GetCurrentPartner() {
    static CurrentPartnerRecord record;
    return record;
}

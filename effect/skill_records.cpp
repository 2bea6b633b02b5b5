/*
 * Holds the skill effect table in one process-wide vector. A load reads the whole pack, takes the
 * entries from its index, decodes them one by one and only then replaces the vector. The Find and
 * Collect calls hand out pointers into that vector, so a later load, clear or set leaves them
 * dangling; CopySkillEffectRecord gives a copy that outlives the table.
 */
#include "effect/skill_records.h"

#include <memory>
#include <string>

#include "core/fs/client_log.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_bytes.h"
#include "effect/effect_pack.h"
#include "platform/os/file_system.h"
#include "services/log/log_lines.h"

namespace {

constexpr const char* kSkillTablePath = "data\\effect\\EFFECT.SSP";

// Never destroyed: the fallback effect manager, a static made before the
// first load, clears the table from its destructor at exit.
std::vector<SkillEffectRecord>& Records() {
    static auto* records = new std::vector<SkillEffectRecord>();
    return *records;
}

// A zero-ended wide text of at most chars characters at the offset.
std::u16string ReadSkillRecordText(const EffectBytes& b, size_t offset, size_t chars) {
    // Stops at the first zero or after chars units, so a text that fills its whole field needs no
    // ending zero.
    std::u16string text;
    for (size_t i = 0; i < chars; ++i) {
        const char16_t c = static_cast<char16_t>(b.U16(offset + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// A missing skill goes to the client log and, as an error line, to the
// chat log window.
void LogMissingSkill(int32_t skillId, const char16_t* rest) {
    std::u16string text;
    // to_string gives plain ASCII digits and a sign, so widening char by char is valid UTF-16.
    for (char c : std::to_string(skillId)) text.push_back(static_cast<char16_t>(c));
    text += rest;
    WriteClientLogByMode(text.c_str(), 1, 1, 1, 1);
}

}  // namespace

bool ParseSkillEffectRecord(std::span<const uint8_t> bytes, SkillEffectRecord* out) {
    const EffectBytes b(bytes);
    // This one check covers the reads below: the last field, resultMotion, takes bytes 726 and 727
    // of the 728.
    if (!b.Has(0, kSkillEffectRecordBytes)) return false;
    SkillEffectRecord r;
    r.kind = b.I16(678);
    if (r.kind == -1 || r.kind > 25) return false;
    r.skillId = b.I16(0);
    r.secondId = b.U16(2);
    // The texts are packed end to end: 64 units of 2 bytes from 4 reach 132, and 256 units from
    // there reach 644, the maxLevel byte.
    r.name = ReadSkillRecordText(b, 4, 64);
    r.description = ReadSkillRecordText(b, 132, 256);
    r.maxLevel = b.U8(644);
    for (size_t i = 0; i < r.properties.size(); ++i) r.properties[i] = b.I16(648 + 2 * i);
    r.weaponMask = b.U32(658);
    r.warCondition = b.I32(670);
    r.warTransCondition = b.I32(674);
    r.active = b.U8(645);
    r.key = b.U8(646);
    r.range = static_cast<int8_t>(b.U8(654));
    r.targetFlags = b.U8(655);
    r.areaType = b.U8(656);
    r.areaSize = static_cast<int8_t>(b.U8(657));
    r.rangeMode = b.I32(658);
    r.flags = b.U32(666);
    // Ten slots of 4 bytes fill 682 to 721, right up to startMotion at 722.
    for (int32_t i = 0; i < kSkillEffectSlots; ++i) r.slots[static_cast<size_t>(i)] = b.I32(682 + 4 * static_cast<size_t>(i));
    r.startMotion = b.U16(722);
    r.motionId = b.U16(724);
    r.resultMotion = b.U16(726);
    *out = std::move(r);
    return true;
}

bool ParseSkillEffectTable(std::span<const uint8_t> file, std::vector<SkillEffectRecord>* out) {
    std::map<int32_t, PackEntry> entries;
    // Only the index block is passed, but with the size of the whole file, since the entries point
    // beyond that block.
    if (!ParsePackIndex(file.first(std::min(file.size(), kPackIndexBytes)), file.size(), &entries)) return false;
    // Cleared only once the index is accepted, so a failure leaves the caller's vector as it was.
    out->clear();
    // The map runs in ascending id, which sets the scan order of the lookups and so which
    // duplicate wins.
    for (const auto& [id, entry] : entries) {
        // The buffer holds exactly one record: a longer entry is cut, a
        // shorter one is left out.
        if (entry.size < kSkillEffectRecordBytes) continue;
        SkillEffectRecord record;
        // subspan checks no bounds, so offset plus 728 must lie inside the file.
        if (ParseSkillEffectRecord(file.subspan(entry.offset, kSkillEffectRecordBytes), &record))
            out->push_back(std::move(record));
    }
    return true;
}

bool LoadSkillEffectTable() {
    LockKeeper_Load load;
    const std::string path = ResolveDataPath(kSkillTablePath);
    std::string bytes;
    if (path.empty() || platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    std::vector<SkillEffectRecord> records;
    // Unlike a missing file, a short index still ends in true, with an empty table.
    if (!ParseSkillEffectTable(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                               &records)) {
        WriteClientLogF(1, 0, "skill effect table index is short\n");
        records.clear();
    }
    Records() = std::move(records);
    return true;
}

bool ClearSkillEffectTable() {
    Records().clear();
    return true;
}

const SkillEffectRecord* FindSkillEffectRecord(int16_t skillId, uint8_t key) {
    for (const SkillEffectRecord& r : Records()) {
        if (r.skillId == skillId && r.key == key) return &r;
    }
    if (skillId > 0) LogMissingSkill(skillId, u"：スキルデータがありません\n");
    return nullptr;
}

bool CopySkillEffectRecord(int16_t skillId, uint8_t key, SkillEffectRecord* out) {
    const SkillEffectRecord* found = FindSkillEffectRecord(skillId, key);
    if (found == nullptr) {
        if (skillId > 0) LogMissingSkill(skillId, u"：EFFECT.SSPにデータがありません\n");
        return false;
    }
    // A null out turns the call into a mere test for the record.
    if (out) *out = *found;
    return true;
}

bool GetSkillEffectRecord(int16_t skillId, uint8_t key, SkillEffectRecord* out) {
    return CopySkillEffectRecord(skillId, key, out);
}

// A miss by name is silent, unlike one by id.
const SkillEffectRecord* FindSkillEffectRecordByName(const std::u16string& name, uint8_t key) {
    for (const SkillEffectRecord& r : Records()) {
        if (r.name == name && r.key == key) return &r;
    }
    return nullptr;
}

// Appends to out without clearing it; the return value counts only the records added by this call.
int32_t CollectSkillEffectRecordsByName(const std::u16string& name, uint8_t key,
                                        std::vector<const SkillEffectRecord*>* out) {
    int32_t n = 0;
    for (const SkillEffectRecord& r : Records()) {
        if (r.name == name && r.key == key) {
            out->push_back(&r);
            ++n;
        }
    }
    return n;
}

// Takes the records as given: the parser's kind check is not applied, and their order decides
// which duplicate is found.
void SetSkillEffectRecords(std::vector<SkillEffectRecord> records) { Records() = std::move(records); }

const SkillEffectRecord* FindSkillByName(const std::u16string& name, int32_t level) {
    // The cast keeps the low byte, so level must be 0 to 255; 257 would look up key 1.
    return FindSkillEffectRecordByName(name, static_cast<uint8_t>(level));
}

#pragma once
// Effect files of the sample data tree and the tests: effect images (a
// block chain, then nodes and tracks reached through byte offsets), compiled
// effect definitions, the effect pack "EFFECT.SPP" and the skill effect
// table "EFFECT.SSP".
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chara/chara_desc_record.h"
#include "core/archive/data_archive.h"

namespace tools {

class ArchiveWriter;

// One track: its type and frame window, and field values by byte offset
// from the start of the record (records are 256 bytes).
struct EffectTrackDraft {
    int32_t type = 0;
    int32_t start = 0;
    int32_t end = 0;
    std::map<size_t, uint32_t> words;
    std::map<size_t, std::string> texts;
    EffectTrackDraft& I(size_t at, int32_t v);
    EffectTrackDraft& F(size_t at, float v);
    EffectTrackDraft& Text(size_t at, const std::string& text);
};

struct EffectNodeDraft {
    std::string name;
    std::string file;  // a definition name, or empty
    int32_t start = 0;
    int32_t end = 30;
    uint32_t repeat = 0;
    float offset[3] = {0, 0, 0};
    uint32_t billboard = 4;
    int32_t detail = 0;
    uint8_t flags = 0;
    std::vector<EffectTrackDraft> tracks;
    std::vector<EffectNodeDraft> children;
};

inline constexpr size_t kSampleTrackBytes = 256;

// An image with a version block of the version, then the tree.
std::vector<uint8_t> BuildEffectImage(const EffectNodeDraft& root, uint32_t version = 2);

// A definition: blend mode, then images of one format (1, 2 or 3) with
// their display ticks and top-down pixels.
struct EfiImageDraft {
    int32_t ticks = 1;
    int32_t format = 3;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};
std::vector<uint8_t> BuildEfiDefinition(int32_t blendMode, const std::vector<EfiImageDraft>& images);
// A 32-bit or 16-bit TGA (uncompressed, bottom-up unless topDown).
std::vector<uint8_t> BuildTga(int32_t width, int32_t height, int32_t depth, uint8_t alphaBits,
                              const std::vector<uint8_t>& topDownPixels, bool topDown = false);

// An indexed pack of 32768 entries: records by id.
std::vector<uint8_t> BuildIndexedPack(const std::map<int32_t, std::vector<uint8_t>>& records);

// A 728-byte skill effect record.
struct SkillEffectDraft {
    int16_t skillId = 0;
    std::u16string name;
    uint8_t key = 1;
    uint8_t category = 1;
    uint8_t targetFlags = 2;
    uint8_t areaType = 0;
    int8_t areaSize = 0;
    uint32_t flags = 0;
    int16_t kind = 0;
    int32_t slots[10] = {};
    uint16_t startMotion = 0;
    uint16_t resultMotion = 0;
    // What the skill windows show.
    std::u16string description{};
    uint8_t maxLevel = 1;
    int16_t properties[3] = {};
    int8_t range = -1;
    uint32_t weaponMask = 0;
    int32_t warCondition = 0;
};
std::vector<uint8_t> BuildSkillEffectRecord(const SkillEffectDraft& draft);

// The sample tree's effect files.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleEffectDefinitions();
std::map<int32_t, std::vector<uint8_t>> SampleEffectImages();
// The area skill the realm lets fall on the character (kind 2, ground cell).
inline constexpr int16_t kSampleAreaSkill = 5601;
std::vector<uint8_t> SampleSkillEffectTable();
// The bonfire's (effect 9932) crib of logs: a model node's description
// and its geometry.
inline constexpr const char* kSampleBonfireLogs = "EMBER_LOGS.TXT";
inline constexpr const char* kSampleBonfireLogsGeometry = "EMBER_LOGS.MRB";
CharaDescRecord SampleBonfireLogsDescription();
// Definitions into the effect archive (archive 0), the bonfire's log model
// into the character description and geometry archives.
void AddSampleEffectRecords(ArchiveId id, ArchiveWriter& writer);
// "data/effect/EFFECT.SPP" and "data/effect/EFFECT.SSP" below root.
bool WriteSampleEffectFiles(const std::string& root, std::string* error);

}  // namespace tools

#pragma once
// The picture table: how a thing looks as a 3D character (model
// description, part models, body type, effects), keyed by picture id.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct CharaPartsDesc {
    uint32_t id = 0;
    std::string name1;
    std::string modelName;
    std::string name3;
    std::string name4;
    std::string partNames[27];
    int32_t bodyType = 0;
    int32_t effectId1 = 0;
    int32_t effectId2 = 0;
    int32_t effectId3 = 0;
    std::string extraNames[4];
    int32_t sourceKind = 0;  // which picture file the row came from
};

class CPictContainer {
public:
    // Rows keep their bytes unchanged; the first row of an id wins, over all
    // files. Rows with id 0 are skipped.
    bool Load(const char* text, size_t size, uint32_t codePage, int32_t kind);
    const CharaPartsDesc* Find(uint32_t id) const;
    static CPictContainer& Instance();

private:
    std::map<uint32_t, CharaPartsDesc> rows_;
};

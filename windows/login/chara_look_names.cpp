#include "windows/login/chara_look_names.h"

#include <cstdio>

#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "field/field_map.h"
#include "core/text/text_arguments.h"

namespace {

constexpr int32_t kNewFaceFirst = 105;
constexpr int32_t kNewFaceLast = 199;
constexpr size_t kNewFaceChars = 255;
constexpr size_t kFaceNameChars = 254;

// The key number of the four face ranges (1..20), or 0.
int32_t FaceKeyNumber(int32_t n) {
    static constexpr int32_t kRangeStarts[4] = {0, 10, 20, 100};
    for (int32_t r = 0; r < 4; ++r) {
        if (n >= kRangeStarts[r] && n <= kRangeStarts[r] + 4) return r * 5 + (n - kRangeStarts[r]) + 1;
    }
    return 0;
}

}  // namespace

std::u16string GetSexName(int32_t sex) {
    if (sex == 0) return LookupTextF("GAME_CHRMAKE_SEX_MALE");
    if (sex == 1) return LookupTextF("GAME_CHRMAKE_SEX_FEMALE");
    return u"";
}

std::u16string GetFaceName(uint16_t code) {
    int32_t n = code;
    if (const FaceTypeEntry* type = CFaceTypeContainer::Instance().Find(code)) {
        n = static_cast<uint16_t>(type->nameNumber);
    }
    if (const int32_t key = FaceKeyNumber(n)) return LookupTextF("GAME_CHRMAKE_FACE_%d", key);
    // The face-change row of the face gives its model; a model of the new
    // faces names itself by number, any other takes its base row's name.
    const CFaceChangeContainer& changes = CFaceChangeContainer::Instance();
    const FaceChangeEntry* change = changes.Find(n);
    if (change == nullptr) return u"";
    const int32_t model = change->modelNumber;
    if (model >= kNewFaceFirst && model <= kNewFaceLast) {
        return FillTextArguments(LookupTextF("GAME_CHRMAKE_FACE_NEW"), {TextArgument::Number(model)})
            .substr(0, kNewFaceChars);
    }
    const FaceChangeEntry* base = changes.FindBaseByModel(model);
    return base != nullptr ? base->name.substr(0, kFaceNameChars) : u"";
}

std::u16string GetHairName(int32_t sex, int32_t value) {
    if (sex != 0 && sex != 1) return u"";
    const char letter = sex == 0 ? 'M' : 'F';
    if (value >= 0 && value <= 8) return LookupTextF("GAME_CHRMAKE_HAIR_%c%d", letter, value + 1);
    if (value >= 200 && value <= 208) {
        if (sex == 0 && value == 207) return u"";
        return LookupTextF("GAME_CHRMAKE_HAIR_REFINE_%c%d", letter, value - 200);
    }
    return u"";
}

// The selection comes before any map task has read the map names.
std::u16string GetSlotMapName(int32_t mapId) {
    CFieldMap& map = CFieldMap::Instance();
    map.LoadMapNamesOnce();
    return map.GetMapName(mapId);
}

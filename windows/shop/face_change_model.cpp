/*
 * Turns table rows or emotion ids into a list of choices, moves an index through that list for the
 * row buttons, and formats part names for the preview. The functions keep no state: the caller
 * holds the list and the index and passes them back in. The layout chosen while the list is built
 * decides whether buttons jump between models and variants or simply cycle, and which rule enables
 * the first row.
 */
#include "windows/shop/face_change_model.h"

#include <cstdio>

namespace {

constexpr int32_t kFaceTableFirst = 105;
constexpr int32_t kFaceOwnFirst = 100;

std::string FaceFormat(const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string FaceFormatText(const char* format, int32_t a, const std::string& s) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, s.c_str());
    return text;
}

int32_t NextFaceIndex(int32_t index, int32_t delta, size_t count) {
    const auto n = static_cast<int32_t>(count);
    // The remainder keeps the sign of the dividend, so n is added before the second one: index 0,
    // delta -1 and count 5 give -1, then 4. The count must not be zero.
    return ((index + delta) % n + n) % n;
}

}  // namespace

FaceChoices FaceChoicesOfItem(const std::vector<FaceChangeEntry>& rows, int32_t itemId) {
    FaceChoices out;
    for (const FaceChangeEntry& r : rows) {
        if (r.id != itemId) continue;
        out.list.push_back(FaceChoice{r.faceNumber, r.modelNumber, r.variant, 0, 0});
        // One such row switches the whole list to a single row, and later rows do not switch it
        // back.
        if (r.faceNumber < kFaceTableFirst || (r.faceNumber >= 1001 && r.faceNumber <= 1999)) out.layout = 1;
    }
    return out;
}

FaceChoices EmotionChoices(const std::vector<int32_t>& emotionIds) {
    FaceChoices out;
    out.layout = 1;
    for (int32_t id : emotionIds) out.list.push_back(FaceChoice{0, 0, 0, static_cast<uint8_t>(id), id});
    return out;
}

int32_t StepFaceChoice(const std::vector<FaceChoice>& list, int32_t index, int32_t command) {
    // An index outside the list comes back unchanged; this also keeps a zero count away from the
    // remainder in NextFaceIndex.
    if (list.empty() || index < 0 || index >= static_cast<int32_t>(list.size())) return index;
    const size_t n = list.size();
    const FaceChoice start = list[static_cast<size_t>(index)];
    const auto at = [&](int32_t i) -> const FaceChoice& { return list[static_cast<size_t>(i)]; };
    int32_t i = index;
    switch (command) {
        case 9951:  // the next model
            // Steps before it tests, and stops at the starting index after a full round when the
            // list has one model.
            do i = NextFaceIndex(i, 1, n);
            while (i != index && at(i).model == start.model);
            return i;
        case 9952:  // the previous model's first variant
            // With models 1,1,2,2 and variants 0,1,0,1, index 3 passes 2 (same model) and 1
            // (variant 1) and stops at 0.
            do i = NextFaceIndex(i, -1, n);
            while (i != index && !(at(i).model != start.model && at(i).variant == 0));
            return i;
        case 9953:  // the next variant of the model
            // Needs no test for a full round, because the starting entry itself matches its model.
            do i = NextFaceIndex(i, 1, n);
            while (at(i).model != start.model);
            return i;
        case 9954:
            do i = NextFaceIndex(i, -1, n);
            while (at(i).model != start.model);
            return i;
        case 9955: return NextFaceIndex(index, 1, n);
        case 9956: return NextFaceIndex(index, -1, n);
        default: return index;
    }
}

bool FaceRowOneEnabled(const FaceChoices& choices) {
    if (choices.layout == 1) return choices.list.size() >= 2;
    for (const FaceChoice& c : choices.list) {
        if (c.model != choices.list.front().model) return true;
    }
    return false;
}

std::string FaceHairPartName(const FaceLook& look) {
    // This style with sex 0 ignores the hair colour and gives "03_07_50".
    if (look.hairStyle == 7 && look.sex == 0) return FaceFormat("03_%02d_50", 7);
    return FaceFormat("03_%02d_%02d", look.hairStyle, look.hairColour);
}

std::string FaceSecondHairPartName(const FaceLook& look) {
    if (look.secondHairStyle == -1) return {};
    return FaceFormat("04_%02d_%02d", look.secondHairStyle, look.hairColour);
}

std::string FacePartName(int32_t f, int32_t e, int32_t race, const FaceTypeEntry* type, const FaceChangeEntry* row) {
    if (type != nullptr) return e != 0 ? FaceFormatText("02_%d%s", e, type->modelCode) : "02_" + type->modelCode;
    if (f >= kFaceTableFirst) return row != nullptr ? FaceFormat("02_%d%3d_%02d", e, row->modelNumber, row->variant) : "";
    static constexpr int32_t kOwnModel[4] = {0, 1, 2, 6};
    static constexpr int32_t kChangedModel[4] = {3, 3, 3, 7};
    if (race < 0 || race > 3) return {};
    const bool changed = f >= kFaceOwnFirst;
    const int32_t model = changed ? kChangedModel[race] : kOwnModel[race];
    // Here f is 100 to 104, as higher faces returned above: face 103 of race 3 uses model 7 and
    // number 3, giving "02_07_03", or "02_207_03" with expression 2.
    const int32_t number = changed ? f % 100 : f;
    if (e != 0) return FaceFormat("02_%d%02d_%02d", e, model, number);
    return FaceFormat("02_%02d_%02d", model, number);
}

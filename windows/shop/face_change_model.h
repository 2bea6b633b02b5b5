#pragma once
// What the face change view chooses from, in plain C++: the faces a face
// change item offers (the face table's rows of the item) or the extra
// emotions, the row layout (two rows: model and variant; one row: simple
// cycling), the steps of the row buttons, and the model part names that put
// a face, hair and second hair part on the preview.
#include <cstdint>
#include <string>
#include <vector>

#include "data/look_soul_tables.h"

struct FaceChoice {
    int16_t face = 0;
    int16_t model = 0;
    uint8_t variant = 0;
    uint8_t expression = 0;
    int32_t emotionId = 0;  // kind 1: the emotion chosen
};

struct FaceChoices {
    std::vector<FaceChoice> list;
    uint8_t layout = 0;  // 0 two rows, 1 one row
};

// Kind 0: the rows of the item, in file order; one row when any face is
// below 105 or lies in 1001..1999.
FaceChoices FaceChoicesOfItem(const std::vector<FaceChangeEntry>& rows, int32_t itemId);
// Kind 1: one choice per emotion, one row.
FaceChoices EmotionChoices(const std::vector<int32_t>& emotionIds);
// The index after a row button (9951..9956) from the index.
int32_t StepFaceChoice(const std::vector<FaceChoice>& list, int32_t index, int32_t command);
// Whether the first row's buttons work.
bool FaceRowOneEnabled(const FaceChoices& choices);

// The look the part names are made for.
struct FaceLook {
    int32_t race = 0, sex = 0, hairStyle = 0, hairColour = 0, secondHairStyle = -1;
};
std::string FaceHairPartName(const FaceLook& look);
// Empty when the look has no second hair part.
std::string FaceSecondHairPartName(const FaceLook& look);
// The face part of face f with expression e; type is the face type row of
// f (null: none), row the face table row of f (null: none).
std::string FacePartName(int32_t f, int32_t e, int32_t race, const FaceTypeEntry* type, const FaceChangeEntry* row);

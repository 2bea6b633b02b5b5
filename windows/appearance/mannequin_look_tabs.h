#pragma once
// The look options a mannequin may take in the dress-up window's four tabs
// (0 base, 1 face, 2 hair, 3 race privileges): the built-in faces, hairs,
// hair colours and motions with the extra options of the store's shared
// pools, the race privilege sets, the selections within them and the rules
// that write a selection into the working look. Plain rules over the game
// tables; the window shows them. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/mannequin_store.h"

namespace mannequin {

inline constexpr int32_t kResetMotion = 10000;
inline constexpr int16_t kIdleMotion = 111;

enum LookTab : int32_t { kTabBase = 0, kTabFace = 1, kTabHair = 2, kTabPrivilege = 3 };

struct FaceOption {
    int16_t face = 0;
    uint8_t eye = 0;
    friend bool operator==(const FaceOption&, const FaceOption&) = default;
};

// The hair colours of a race (three each): 50.., 60.., 70.., 80...
int32_t RaceHairColour(int32_t race, int32_t column);
// Whether a colour is anywhere in the colour table, and its column (-1).
int32_t HairColourColumn(int32_t colour);
// The built-in faces, then each pool face above 0 the face table holds.
std::vector<FaceOption> BuildFaceList(const MannequinPools& pools);
// 0, then each pool emotion above 0.
std::vector<int32_t> BuildEmotionList(const MannequinPools& pools);
// The built-in styles of the sex (variant -1, flag 2), then each pool hair
// the hair table holds whose flag is 2 or the sex.
std::vector<MannequinHairOption> BuildHairList(const MannequinPools& pools, int32_t sex);
// The race's three colours, then each pool colour of 1 or more; only
// colours with a name for the sex.
std::vector<int32_t> BuildHairColourList(const MannequinPools& pools, int32_t race, int32_t sex);
// The reset entry 10000, the motion table's motions (not 1000), then each
// pool motion above 0.
std::vector<int32_t> BuildMotionList(const MannequinPools& pools);
// Three lists, each starting with 0, filled by race from the privilege sets.
std::array<std::vector<int32_t>, 3> BuildPrivilegeLists(int32_t race);
// An index moved by delta, wrapping over count (0 for an empty list).
int32_t WrapLookIndex(int32_t index, int32_t delta, int32_t count);

// The lists and selections of the four tabs over a working look.
class LookTabs {
public:
    // Every list rebuilt for the look; choices the lists no longer offer
    // fall back (hair style 0 variant -1, colour of the race's column or
    // 50, face 0, emotion 0, motion 111) and the selections follow.
    void Rebuild(MannequinLook& look, const MannequinPools& pools);
    // The hair and privilege lists rebuilt after a sex or race change.
    void RebuildForBase(MannequinLook& look, const MannequinPools& pools);
    // The selection of the tab written into the look.
    void Apply(int32_t tab, MannequinLook& look) const;
    // A selector row's step on the tab: emotion (face tab row 2), hair
    // colour (hair tab row 2), privileges (row = list); sex and race are
    // the window's (they need the outfit).
    void Step(int32_t tab, int32_t row, int32_t delta);
    // The list line chosen on the face or hair tab.
    void SelectLine(int32_t tab, int32_t line);

    // The texts a tab's list shows, one per option.
    std::vector<std::u16string> ListLines(int32_t tab, int32_t sex) const;
    // The three selector values of a tab (empty where the row is hidden).
    std::array<std::u16string, 3> SelectorTexts(int32_t tab, const MannequinLook& look) const;
    // The nine info rows of a look.
    static std::array<std::u16string, 9> InfoRows(const MannequinLook& look);

    const std::vector<FaceOption>& Faces() const { return faces_; }
    const std::vector<int32_t>& Emotions() const { return emotions_; }
    const std::vector<MannequinHairOption>& Hairs() const { return hairs_; }
    const std::vector<int32_t>& HairColours() const { return colours_; }
    const std::vector<int32_t>& Motions() const { return motions_; }
    const std::array<std::vector<int32_t>, 3>& Privileges() const { return privileges_; }
    int32_t FaceIndex() const { return face_; }
    int32_t EmotionIndex() const { return emotion_; }
    int32_t HairIndex() const { return hair_; }
    int32_t HairColourIndex() const { return colour_; }
    int32_t PrivilegeIndex(int32_t k) const { return privilege_[static_cast<size_t>(k)]; }

private:
    void FindSelections(const MannequinLook& look);
    void FixHairColour(MannequinLook& look);

    std::vector<FaceOption> faces_;
    std::vector<int32_t> emotions_;
    std::vector<MannequinHairOption> hairs_;
    std::vector<int32_t> colours_;
    std::vector<int32_t> motions_;
    std::array<std::vector<int32_t>, 3> privileges_;
    int32_t face_ = 0, emotion_ = 0, hair_ = 0, colour_ = 0;
    std::array<int32_t, 3> privilege_{};
};

// Texts of looks shared with the option window.
// The face's name (the face table's own name when the look names have none).
std::u16string MannequinFaceName(int32_t face);
std::u16string MannequinFaceText(int32_t face);
std::u16string MannequinEyeText(int32_t face);
std::u16string MannequinHairLine(const MannequinHairOption& hair, int32_t sex);
std::u16string MannequinEmotionName(int32_t emotion);
std::u16string MannequinMotionName(int32_t motion);

}  // namespace mannequin

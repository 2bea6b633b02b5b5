/*
 * Builds the lists of options a mannequin look can be chosen from, keeps a selected index into
 * most of them, and turns selections into look values or display text. Rebuild fills the faces,
 * emotions and motions, then calls RebuildForBase for the lists that depend on sex and race; both
 * may change the look passed in when it holds a value that is no longer offered. Step and
 * SelectLine move indices without touching the look, and Apply later writes one tab's selection
 * into it. The Mannequin... text functions work from single ids and the game tables, without a
 * LookTabs object.
 */
#include "windows/appearance/mannequin_look_tabs.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/look_soul_tables.h"
#include "data/motion_tables.h"
#include "data/talewind_tables.h"
#include "services/util/name_tables.h"
#include "ui/framework/num_edit.h"
#include "windows/appearance/appearance_texts.h"
#include "windows/appearance/look_change_list.h"
#include "windows/login/chara_look_names.h"

namespace mannequin {

namespace {

// These are listed without asking the face change table. They all lie below 105, so PlainFace
// accepts them and they are shown without an eye part.
constexpr int16_t kBuiltInFaces[20] = {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 100, 101, 102, 103, 104};
constexpr int32_t kMaleHairs[8] = {7, 0, 2, 5, 8, 1, 6, 3};
constexpr int32_t kFemaleHairs[9] = {14, 0, 7, 1, 9, 2, 3, 4, 8};
constexpr int32_t kExcludedMotion = 1000;
constexpr int32_t kEmotionKind = 1;
// The privilege sets of a race in the privilege table (-1: none).
constexpr int32_t kPrivilegeSets[4][3] = {{0, -1, -1}, {2, 3, 4}, {5, 6, 7}, {-1, -1, -1}};

std::u16string LookKeyText(const char* key) { return LookupTextF("%s", key); }

// True for a face shown by name alone: 104 and 1500 are plain, 105 and 2000 are not. Negative
// values also pass, so ListLines and MannequinFaceText test the sign before calling this.
bool PlainFace(int32_t face) { return face < 105 || (face >= 1000 && face <= 1999); }

// Style, variant and sex flag are looked up together. On null, the text functions fall back to the
// built-in name and the no-option text, while BuildHairList drops the pool entry.
const HairInfoData* HairRow(const MannequinHairOption& hair) {
    return CHairInfoContainer::Instance().FindStyle(hair.style, hair.variant, hair.sexFlag);
}

std::u16string BuiltInHairName(int32_t style, int32_t sex) {
    return GetHairName(sex, GetHairNameIndex(style, sex, std::nullopt));
}

const MotionEntry* EmotionRow(int32_t emotion) {
    return CEmotionContainer::Instance().FindByNumber(kEmotionKind, emotion);
}

// Returns the first match, so a pool value that repeats a built-in one selects the built-in line.
// Callers must handle -1.
template <class T, class Same>
int32_t IndexWhere(const std::vector<T>& list, Same same) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (same(list[i])) return static_cast<int32_t>(i);
    }
    return -1;
}

// The option's sex flag is compared with the look's sex, not with look.hairSexFlag. A hair with
// flag 1 therefore stops matching once the look's sex becomes 0, even if style and variant are
// unchanged.
bool HairSuits(const MannequinHairOption& hair, const MannequinLook& look) {
    return hair.style == look.hairStyle && hair.variant == look.hairVariant &&
           (hair.sexFlag == 2 || hair.sexFlag == look.sex);
}

}  // namespace

// Race 2, column 1 gives 50 + 20 + 1 = 71. Clamping both inputs keeps the result between 50 and
// 82.
int32_t RaceHairColour(int32_t race, int32_t column) {
    return 50 + 10 * std::clamp(race, 0, 3) + std::clamp(column, 0, 2);
}

// Reverses RaceHairColour by trying its twelve results: 71 gives column 1, 53 gives -1. The race
// is not reported, since FixHairColour combines the column with the look's own race.
int32_t HairColourColumn(int32_t colour) {
    for (int32_t race = 0; race < 4; ++race) {
        for (int32_t c = 0; c < 3; ++c) {
            if (RaceHairColour(race, c) == colour) return c;
        }
    }
    return -1;
}

// A pool face takes its eye from the table row's variant, so ListLines can print it without a
// second lookup. Repeated faces are not removed.
std::vector<FaceOption> BuildFaceList(const MannequinPools& pools) {
    std::vector<FaceOption> faces;
    for (int16_t f : kBuiltInFaces) faces.push_back(FaceOption{f, 0});
    for (int16_t f : pools.faces) {
        if (f <= 0) continue;
        if (const FaceChangeEntry* row = CFaceChangeContainer::Instance().Find(f)) faces.push_back(FaceOption{f, row->variant});
    }
    return faces;
}

// The leading 0 keeps the list from being empty and gives Rebuild a value to fall back to;
// MannequinEmotionName shows it as "-".
std::vector<int32_t> BuildEmotionList(const MannequinPools& pools) {
    std::vector<int32_t> emotions{0};
    for (int8_t e : pools.emotions) {
        if (e > 0) emotions.push_back(e);
    }
    return emotions;
}

// Any sex other than 0 gets the female styles. Built-in entries carry flag 2, so HairSuits accepts
// them for either sex.
std::vector<MannequinHairOption> BuildHairList(const MannequinPools& pools, int32_t sex) {
    std::vector<MannequinHairOption> hairs;
    const auto builtIn = [&](const int32_t* styles, size_t n) {
        for (size_t i = 0; i < n; ++i) hairs.push_back(MannequinHairOption{styles[i], -1, 2});
    };
    if (sex == 0)
        builtIn(kMaleHairs, std::size(kMaleHairs));
    else
        builtIn(kFemaleHairs, std::size(kFemaleHairs));
    for (const MannequinHairOption& h : pools.hairs) {
        if (h.style < 0 || HairRow(h) == nullptr) continue;
        if (h.sexFlag == 2 || h.sexFlag == sex) hairs.push_back(h);
    }
    return hairs;
}

// The race's own three colours pass the name test too, so the list can hold fewer than three of
// them or be empty. An index here is therefore not always the colour's column.
std::vector<int32_t> BuildHairColourList(const MannequinPools& pools, int32_t race, int32_t sex) {
    std::vector<int32_t> colours;
    const auto take = [&](int32_t c) {
        if (!GetHairColorName(static_cast<uint8_t>(sex), static_cast<uint8_t>(c)).empty()) colours.push_back(c);
    };
    for (int32_t c = 0; c < 3; ++c) take(RaceHairColour(race, c));
    for (int8_t c : pools.hairColours) {
        if (c >= 1) take(c);
    }
    return colours;
}

// The exclusion of 1000 applies to the table's motions, not to those from the pool. LookTabs keeps
// no selected index for this list; Rebuild uses it to check the look's motion.
std::vector<int32_t> BuildMotionList(const MannequinPools& pools) {
    std::vector<int32_t> motions{kResetMotion};
    const CMotionContainer& table = CMotionContainer::Instance();
    for (int32_t list = 0; list < CMotionContainer::kLists; ++list) {
        for (const MotionEntry& e : table.List(list)) {
            if (e.number > 0 && e.number != kExcludedMotion) motions.push_back(e.number);
        }
    }
    for (int32_t m : pools.motions) {
        if (m > 0) motions.push_back(m);
    }
    return motions;
}

// The 0 at the front means index 0 exists for any race, even one out of range. Race 1 fills its
// lists from sections 2, 3 and 4, race 0 fills just the first from section 0, and race 3 keeps
// three lists holding 0 alone.
std::array<std::vector<int32_t>, 3> BuildPrivilegeLists(int32_t race) {
    std::array<std::vector<int32_t>, 3> lists;
    const TalewindRewardTable& table = GetTalewindRewardTable();
    for (size_t k = 0; k < 3; ++k) {
        lists[k].push_back(0);
        if (race < 0 || race > 3) continue;
        const int32_t set = kPrivilegeSets[race][k];
        if (set < 0) continue;
        for (const auto& [id, entry] : table.sections[set]) {
            if (id > 0 && id <= 255) lists[k].push_back(id);
        }
    }
    return lists;
}

int32_t WrapLookIndex(int32_t index, int32_t delta, int32_t count) {
    if (count <= 0) return 0;
    // The second modulo is needed because % keeps the sign of a negative number: index 0, delta
    // -1, count 5 gives -1, then 4, which is the last entry.
    return ((index + delta) % count + count) % count;
}

// Sets the colour index and, if the list lacks the look's colour, moves the look to the same
// column of its present race. Colour 71 on a look that is now race 0 becomes 51; a colour with no
// column becomes 50.
void LookTabs::FixHairColour(MannequinLook& look) {
    const int32_t at = IndexWhere(colours_, [&](int32_t c) { return c == look.hairColour; });
    if (at >= 0) {
        colour_ = at;
        return;
    }
    const int32_t column = HairColourColumn(look.hairColour);
    look.hairColour = static_cast<int8_t>(column >= 0 ? RaceHairColour(look.race, column) : 50);
    const int32_t moved = IndexWhere(colours_, [&](int32_t c) { return c == look.hairColour; });
    // If the replacement colour has no name it is missing from the list as well, and the index
    // falls back to the column. That index can lie past the end of a short list, so users of
    // colour_ test its bounds.
    colour_ = moved >= 0 ? moved : std::max(column, 0);
}

// The lists must be built before the look is checked against them, and FindSelections comes last
// because it needs the corrected look and the new privilege lists.
void LookTabs::RebuildForBase(MannequinLook& look, const MannequinPools& pools) {
    hairs_ = BuildHairList(pools, look.sex);
    colours_ = BuildHairColourList(pools, look.race, look.sex);
    if (IndexWhere(hairs_, [&](const MannequinHairOption& h) { return HairSuits(h, look); }) < 0) {
        // Style 0 with variant -1 is among the built-in styles of both sexes, so FindSelections is
        // sure to find this replacement.
        look.hairStyle = 0;
        look.hairVariant = -1;
        look.hairSexFlag = 2;
    }
    FixHairColour(look);
    privileges_ = BuildPrivilegeLists(look.race);
    FindSelections(look);
}

// Face 0 and emotion 0 are in their lists by construction, so these fallbacks always have a line
// to select. The selections are set at the end, through RebuildForBase.
void LookTabs::Rebuild(MannequinLook& look, const MannequinPools& pools) {
    faces_ = BuildFaceList(pools);
    emotions_ = BuildEmotionList(pools);
    motions_ = BuildMotionList(pools);
    if (IndexWhere(faces_, [&](const FaceOption& f) { return f.face == look.face; }) < 0) look.face = 0;
    if (IndexWhere(emotions_, [&](int32_t e) { return e == look.emotion; }) < 0) look.emotion = 0;
    // The idle motion is accepted without a search, because the list is not guaranteed to contain
    // it.
    if (look.motion != kIdleMotion && IndexWhere(motions_, [&](int32_t m) { return m == look.motion; }) < 0)
        look.motion = kIdleMotion;
    RebuildForBase(look, pools);
}

// Leaves colour_ alone, as FixHairColour has already set it. A value that is not found selects
// index 0.
void LookTabs::FindSelections(const MannequinLook& look) {
    face_ = std::max(IndexWhere(faces_, [&](const FaceOption& f) { return f.face == look.face; }), 0);
    emotion_ = std::max(IndexWhere(emotions_, [&](int32_t e) { return e == look.emotion; }), 0);
    hair_ = std::max(IndexWhere(hairs_, [&](const MannequinHairOption& h) { return HairSuits(h, look); }), 0);
    for (size_t k = 0; k < 3; ++k) {
        // A privilege missing from the list moves the index to 0 but leaves the look's value in
        // place until Apply runs for the privilege tab.
        const int32_t at = IndexWhere(privileges_[k], [&](int32_t v) { return v == look.privileges[k]; });
        privilege_[k] = at >= 0 ? at : 0;
    }
}

// Writes just the fields of the given tab; the base tab has none here. Indices out of range leave
// face, hair and hair colour as they were, but set a privilege to 0.
void LookTabs::Apply(int32_t tab, MannequinLook& look) const {
    if (tab == kTabFace) {
        if (face_ >= 0 && face_ < static_cast<int32_t>(faces_.size()) && faces_[static_cast<size_t>(face_)].face >= 0)
            look.face = faces_[static_cast<size_t>(face_)].face;
        const int32_t key = emotion_ < static_cast<int32_t>(emotions_.size()) ? emotions_[static_cast<size_t>(emotion_)] : 0;
        const MotionEntry* row = key > 0 ? EmotionRow(key) : nullptr;
        look.emotion = static_cast<int8_t>(row != nullptr ? (row->emotionValue >= 0 ? row->emotionValue & 0xFF : key) : 0);
    } else if (tab == kTabHair) {
        if (hair_ >= 0 && hair_ < static_cast<int32_t>(hairs_.size())) {
            const MannequinHairOption& h = hairs_[static_cast<size_t>(hair_)];
            if (h.style >= 0) {
                // The three hair fields must be written together, since HairRow finds a row by
                // their exact combination.
                look.hairStyle = static_cast<int16_t>(h.style);
                look.hairVariant = static_cast<int16_t>(h.variant);
                look.hairSexFlag = h.sexFlag;
            }
        }
        if (colour_ >= 0 && colour_ < static_cast<int32_t>(colours_.size()))
            look.hairColour = static_cast<int8_t>(colours_[static_cast<size_t>(colour_)]);
    } else if (tab == kTabPrivilege) {
        for (size_t k = 0; k < 3; ++k) {
            const auto& list = privileges_[k];
            const int32_t i = privilege_[k];
            look.privileges[k] = static_cast<int8_t>(i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : 0);
        }
    }
}

// Other combinations of tab and row are ignored; faces and hairs are chosen through SelectLine
// instead. The test for empty faces makes the emotion step do nothing before the first Rebuild.
void LookTabs::Step(int32_t tab, int32_t row, int32_t delta) {
    if (tab == kTabFace && row == 2 && !faces_.empty()) {
        emotion_ = WrapLookIndex(emotion_, delta, static_cast<int32_t>(emotions_.size()));
    } else if (tab == kTabHair && row == 2) {
        colour_ = WrapLookIndex(colour_, delta, static_cast<int32_t>(colours_.size()));
    } else if (tab == kTabPrivilege && row >= 0 && row < 3) {
        const auto k = static_cast<size_t>(row);
        privilege_[k] = WrapLookIndex(privilege_[k], delta, static_cast<int32_t>(privileges_[k].size()));
    }
}

// A line of -1 or one past the end keeps the earlier selection.
void LookTabs::SelectLine(int32_t tab, int32_t line) {
    if (tab == kTabFace && line >= 0 && line < static_cast<int32_t>(faces_.size())) face_ = line;
    if (tab == kTabHair && line >= 0 && line < static_cast<int32_t>(hairs_.size())) hair_ = line;
}

// Lines follow the order of the option list, so a line number can be handed straight to
// SelectLine. Tabs other than face and hair give no lines.
std::vector<std::u16string> LookTabs::ListLines(int32_t tab, int32_t sex) const {
    std::vector<std::u16string> lines;
    if (tab == kTabFace) {
        for (const FaceOption& f : faces_) {
            if (f.face < 0)
                lines.push_back(u"-");
            else if (PlainFace(f.face))
                lines.push_back(MannequinFaceName(f.face));
            else
                lines.push_back(FillTextFields(u"%s/%s", {MannequinFaceName(f.face),
                                                          LookupTextF("GAME_CHARABASE_EYE_%d", f.eye)}));
        }
    } else if (tab == kTabHair) {
        for (const MannequinHairOption& h : hairs_) lines.push_back(h.style < 0 ? u"-" : MannequinHairLine(h, sex));
    }
    return lines;
}

// Faces, emotions, hairs, colours and privileges are read from the current selection, so a step
// shows at once, before Apply. The look fills in when the face or hair index is unusable.
std::array<std::u16string, 3> LookTabs::SelectorTexts(int32_t tab, const MannequinLook& look) const {
    std::array<std::u16string, 3> texts;
    const auto at = [](const auto& list, int32_t i) { return i >= 0 && i < static_cast<int32_t>(list.size()); };
    if (tab == kTabBase) {
        texts[0] = LookKeyText(look.sex == 1 ? "GAME_CHRMAKE_SEX_FEMALE" : "GAME_CHRMAKE_SEX_MALE");
        const char16_t* race = GetRaceName(look.race);
        texts[1] = race != nullptr ? race : u"";
        // Integer division drops the last digit: a scale of 1055 is shown as 105.
        texts[2] = FillTextFields(u"%d", {DecimalText(look.scale / 10)});
    } else if (tab == kTabFace) {
        const int32_t face = at(faces_, face_) && faces_[static_cast<size_t>(face_)].face >= 0
                                 ? faces_[static_cast<size_t>(face_)].face
                                 : look.face;
        texts[0] = MannequinFaceName(face);
        if (!PlainFace(face)) texts[1] = MannequinEyeText(face);
        texts[2] = at(emotions_, emotion_) ? MannequinEmotionName(emotions_[static_cast<size_t>(emotion_)]) : u"-";
    } else if (tab == kTabHair) {
        MannequinHairOption h{look.hairStyle, look.hairVariant, look.hairSexFlag};
        if (at(hairs_, hair_) && hairs_[static_cast<size_t>(hair_)].style >= 0) h = hairs_[static_cast<size_t>(hair_)];
        if (const HairInfoData* row = HairRow(h)) {
            texts[0] = row->styleName;
            texts[1] = row->colourName;
        } else {
            texts[0] = BuiltInHairName(h.style, look.sex);
            texts[1] = LookKeyText("GAME_MANNEQUIN_NO_OPTION");
        }
        if (at(colours_, colour_))
            texts[2] = GetHairColorName(static_cast<uint8_t>(look.sex), static_cast<uint8_t>(colours_[static_cast<size_t>(colour_)]));
    } else if (tab == kTabPrivilege) {
        // The outer index is the race. A null key leaves its text empty, as for the second and
        // third rows of race 0.
        static constexpr const char* kKeys[3][3] = {
            {"GAME_HUM_PRIVILEGE_%d", nullptr, nullptr},
            {"GAME_ANG_PRIVILEGE_HEAD_%d", "GAME_ANG_PRIVILEGE_FEATHER_%d", "GAME_ANG_PRIVILEGE_FEATHERCOLOR_%d"},
            {"GAME_DVL_PRIVILEGE_TAIL_%d", "GAME_DVL_PRIVILEGE_FEATHER_%d", "GAME_DVL_PRIVILEGE_FEATHERCOLOR_%d"}};
        if (look.race >= 0 && look.race <= 2) {
            for (size_t k = 0; k < 3; ++k) {
                // The text keys are numbered by position in the list, not by privilege id.
                if (kKeys[look.race][k] != nullptr) texts[k] = LookupTextF(kKeys[look.race][k], privilege_[k]);
            }
        }
    }
    return texts;
}

// Works from the look alone, without the selections of any LookTabs object.
std::array<std::u16string, 9> LookTabs::InfoRows(const MannequinLook& look) {
    std::array<std::u16string, 9> rows;
    rows[0] = LookKeyText(look.sex == 1 ? "GAME_CHRMAKE_SEX_FEMALE" : "GAME_CHRMAKE_SEX_MALE");
    const char16_t* race = GetRaceName(look.race);
    rows[1] = race != nullptr ? race : u"";
    rows[2] = MannequinFaceName(look.face);
    rows[3] = PlainFace(look.face) ? u"" : MannequinEyeText(look.face);
    rows[4] = MannequinEmotionName(look.emotion);
    const MannequinHairOption hair{look.hairStyle, look.hairVariant, look.hairSexFlag};
    if (const HairInfoData* row = HairRow(hair)) {
        rows[5] = row->styleName;
        rows[6] = row->colourName;
    } else {
        rows[5] = BuiltInHairName(look.hairStyle, look.sex);
        rows[6] = LookKeyText("GAME_MANNEQUIN_NO_OPTION");
    }
    rows[7] = GetHairColorName(static_cast<uint8_t>(look.sex), static_cast<uint8_t>(look.hairColour));
    const std::array<std::vector<int32_t>, 3> lists = BuildPrivilegeLists(look.race);
    std::array<int32_t, 3> index{};
    // The look stores ids while the text keys need list positions, so the lists are built again to
    // convert them. With a list of 0, 4, 9 a privilege of 9 gives index 2 and the text key ending
    // in 2; an unknown id gives index 0.
    for (size_t k = 0; k < 3; ++k) index[k] = std::max(IndexWhere(lists[k], [&](int32_t v) { return v == look.privileges[k]; }), 0);
    const auto text = [&](const char* key, size_t k) { return LookupTextF(key, index[k]); };
    if (look.race == 0) {
        rows[8] = text("GAME_HUM_PRIVILEGE_%d", 0);
    } else if (look.race == 1) {
        rows[8] = FillTextFields(u"%s/%s/%s", {text("GAME_ANG_PRIVILEGE_HEAD_%d", 0), text("GAME_ANG_PRIVILEGE_FEATHER_%d", 1),
                                                text("GAME_ANG_PRIVILEGE_FEATHERCOLOR_%d", 2)});
    } else if (look.race == 2) {
        rows[8] = FillTextFields(u"%s/%s/%s", {text("GAME_DVL_PRIVILEGE_TAIL_%d", 0), text("GAME_DVL_PRIVILEGE_FEATHER_%d", 1),
                                                text("GAME_DVL_PRIVILEGE_FEATHERCOLOR_%d", 2)});
    } else {
        rows[8] = u"-";
    }
    return rows;
}

std::u16string MannequinFaceName(int32_t face) {
    std::u16string name = GetFaceName(static_cast<uint16_t>(face));
    if (name.empty()) {
        if (const FaceChangeEntry* row = CFaceChangeContainer::Instance().Find(face)) name = row->name;
    }
    return name;
}

// Plain faces return before the table is consulted, so they need no row there. Any other face
// without a row reads "-".
std::u16string MannequinFaceText(int32_t face) {
    if (face < 0) return u"-";
    if (PlainFace(face)) return MannequinFaceName(face);
    if (CFaceChangeContainer::Instance().Find(face) == nullptr) return u"-";
    return FillTextFields(u"%s/%s", {MannequinFaceName(face), MannequinEyeText(face)});
}

std::u16string MannequinEyeText(int32_t face) {
    const FaceChangeEntry* row = CFaceChangeContainer::Instance().Find(face);
    return row != nullptr ? LookupTextF("GAME_CHARABASE_EYE_%d", row->variant) : u"";
}

// The sex argument matters just for a built-in name. Hairs bound to one sex get a prefix chosen by
// their own flag, and flag 2 gets none.
std::u16string MannequinHairLine(const MannequinHairOption& hair, int32_t sex) {
    if (const HairInfoData* row = HairRow(hair)) {
        if (hair.sexFlag == 2) return FillTextFields(u"%s/%s", {row->styleName, row->colourName});
        return FillTextFields(u"%s%s/%s", {LookKeyText(hair.sexFlag == 1 ? "GAME_MANNEQUIN_HAIR_FEMALE" : "GAME_MANNEQUIN_HAIR_MALE"),
                                           row->styleName, row->colourName});
    }
    return FillTextFields(u"%s/%s", {BuiltInHairName(hair.style, sex), LookKeyText("GAME_MANNEQUIN_NO_OPTION")});
}

// Zero and negative numbers skip the lookup and read "-", the same as an unknown emotion.
std::u16string MannequinEmotionName(int32_t emotion) {
    const MotionEntry* row = emotion > 0 ? EmotionRow(emotion) : nullptr;
    return row != nullptr ? row->name : u"-";
}

std::u16string MannequinMotionName(int32_t motion) {
    const MotionEntry* row = CMotionContainer::Instance().FindByNumber(motion);
    return row != nullptr ? row->name : u"-";
}

}  // namespace mannequin

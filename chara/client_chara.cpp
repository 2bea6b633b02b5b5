/*
 * Turns a character's base data and equipped item ids into model, part and motion file names, and
 * plays the commands that motions carry. A look is built in layers: default names from race, form,
 * sex, face and hair, then the pictures of the equipped items over them, then corrections for hair
 * and body number. Loading and motion code later reads those names back together with the base
 * info and type id, so these must be set before a look is rebuilt. Motion event text is split into
 * commands, which start hits, sounds, voices and effects.
 */
#include "chara/client_chara.h"

#include <optional>

#include <cstdio>
#include <cstdlib>

#include "chara/chara_load_parser.h"
#include "chara/chara_loader.h"
#include "chara/chara_motion_rules.h"
#include "chara/part_motion_prefix.h"
#include "data/picture_table.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/face_names.h"
#include "effect/effect_manager.h"
#include "effect/skill_presentation.h"
#include "game/friend_list.h"
#include "media/sound_se.h"
#include "media/voice_manager.h"

namespace {

// The weapon setters accept 0 to 34 and store anything else as 0, which the weapon queries treat
// as an empty hand.
constexpr int32_t kMaxWeaponType = 34;
constexpr int32_t kBowWeapon = 10;
constexpr uint8_t kNone8 = 0xFF;
// Indexed by part slot and passed by LoadPart as the order base of the load. The body itself loads
// with 100, so slots 0 and 17 share its value, slots 18 to 21 use 300 and slot 2 has the highest,
// 400.
constexpr int32_t kPartOrderBase[kCharaPartCount] = {100, 200, 400, 200, 200, 200, 200, 200, 200, 200,
                                                     200, 200, 200, 200, 200, 200, 200, 100, 300, 300,
                                                     300, 300, 200, 200, 200, 200, 200};

// A format with a single conversion may leave b out, since printf ignores surplus arguments. Text
// beyond 63 characters is cut.
std::string Format(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The position of the n-th '_' (0 first), or npos.
size_t NthUnderscore(const std::string& s, int n) {
    size_t at = std::string::npos;
    for (int i = 0; i <= n; ++i) {
        // While nothing has been found, npos stands for "start at 0"; after that each search
        // begins just behind the last hit. For "03_07_50" and n = 1 the hits are 2 and then 5, so
        // the result is 5.
        at = s.find('_', at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return at;
    }
    return at;
}

// Part slot 1: "03_<style>_<colour>", or colour 50 for a man's style 7.
std::string HairPartName(const CharaBaseInfo& b) {
    // An empty name means "no such part": merging skips it and a default may still fill the slot.
    if (b.hairStyle < 0) return std::string();
    return b.hairStyle == 7 && b.sex == 0 ? Format("03_%02d_50", b.hairStyle)
                                          : Format("03_%02d_%02d", b.hairStyle, b.hairColour);
}

// Part slot 4, in the first hair's colour; none without a second style.
std::string SecondHairPartName(const CharaBaseInfo& b) {
    if (b.secondHairStyle < 0) return std::string();
    return Format("04_%02d_%02d", b.secondHairStyle, b.hairColour);
}

// A marker in face slot 0. When equipment brings this name, hair, second hair and face are rebuilt
// from the base info instead; the full look does so only for form 1.
constexpr const char* kBareHeadFace = "31_50_00";

// Covers both encodings of "none": unsigned bytes hold 255, signed fields hold -1, and both arrive
// here widened to 32 bits.
bool IsNone(int32_t v8orNeg) { return v8orNeg == kNone8 || v8orNeg == -1; }

// Non-empty names overwrite and empty ones never erase, so with two items naming the same part the
// later one wins. A body type of 0 means "not given". The id and the effect ids are not merged,
// which is why ApplyEquipment picks up the effect itself.
void MergeDesc(CharaPartsDesc& into, const CharaPartsDesc& from) {
    const auto take = [](std::string& to, const std::string& src) {
        if (!src.empty()) to = src;
    };
    take(into.modelName, from.modelName);
    take(into.name3, from.name3);
    take(into.name4, from.name4);
    for (int i = 0; i < 4; ++i) take(into.extraNames[i], from.extraNames[i]);
    for (int i = 0; i < kCharaPartCount; ++i) take(into.partNames[i], from.partNames[i]);
    if (from.bodyType != 0) into.bodyType = from.bodyType;
}

// Model names 1..7 of a description.
std::string& DescModel(CharaPartsDesc& d, int32_t number) {
    switch (number) {
        case 1: return d.modelName;
        case 2: return d.name3;
        case 3: return d.name4;
        // Numbers 4 to 7 map to extraNames[0] to [3]. The index is not checked, so callers have to
        // stay within 1 to 7.
        default: return d.extraNames[number - 4];
    }
}

}  // namespace

CClientBaseChara::CClientBaseChara() { InitState(); }

// Jobs are registered under this pointer, so they are cancelled before the object goes away, and
// its effects are taken down with it.
CClientBaseChara::~CClientBaseChara() {
    CancelCharaJobs(this, false);
    RemoveAllEffects();
}

void CClientBaseChara::InitState() {
    idleOverride_.clear();
    pendingMotionId_ = 0;
    pendingMotionFlag_ = 0;
    moveMode_ = 0;
    statusEffects_.fill(-1);
    fixedEffects_.fill(-1);
    currentEquip_.fill(0);
    savedEquip_.fill(0);
    pictEffectId_ = 0;
    substituteLook_ = false;
    pendingHits_.clear();
    pendingSkills_.clear();
    currentHit_ = DefaultCurrentHit();
    actionTargetSkill_ = -1;
    actionTargetKey_ = 1;
    actionTargetFlag_ = 0;
    skillVariant_ = 0;
    standStill_ = false;
    skillStartBytes_ = {};
    walkSpeed_ = 120;
    runSpeed_ = 330;
    // A zeroed record with the look blanked: the second hair stays 0 (a
    // default record marks it -1, the start state does not).
    baseInfo_ = CharaBaseInfo{};
    // 255 is the "none" value of these unsigned fields, as -1 is for the signed ones below.
    baseInfo_.race = baseInfo_.form = baseInfo_.sex = kNone8;
    baseInfo_.face = -1;
    baseInfo_.hairStyle = -1;
    baseInfo_.hairColour = -1;
    // 0 does not count as "none", so HasAppearance answers true in this start state; SetBlankLook
    // is what makes it false.
    baseInfo_.secondHairStyle = 0;
    baseInfo_.secondHairColour = 0;
    statusInfo_ = CharaStatusInfo{};
    statusWords_.fill(0);
    leftWeapon_ = rightWeapon_ = 0;
    leftGraphic_.fill(0);
    rightGraphic_.fill(0);
    figure_ = CharaFigureState{};
    motionModeFlag_ = 0;
    previewShadow_ = 1;
    actionSkill_ = -1;
    actionSkillLevel_ = 1;
    itemInUse_ = -1;
    itemUseState_ = 0;
    resultPending_ = false;
    SetActionState(0);
    // The move target starts at the current position, so there is no distance left to cover.
    target_ = GetPosition();
    moveDir_ = Vector3{};
    speedFactor_ = 1.0f;
    arrived_ = false;
    speedMultiplier_ = 1.0f;
    heightOffset_ = 0.0f;
    alwaysVisible_ = false;
    inRange_ = 0;
    near_ = 0;
    onScreen_ = true;
    forceMotion_ = false;
    fadeMode_ = 0;
    fadeAlpha_ = 1.0f;
    fadeRate_ = 2.0f;
    cameraNear_ = true;
    nearCameraAlpha_ = 0.0f;
    shakeBase_ = Vector3{};
    shakeActive_ = 0;
    shakePhase_ = 0;
    shakeSource_ = -1;
    jumpKind_ = 0;
    jumpDistance_ = 0;
    jumpRotation_ = Quaternion{0, 0, 0, 1};
    jumpByte_ = 1;
    jumpBase_ = 0;
    keepDirection_ = false;
    runStyle_ = true;
    moveKind21_ = false;
    spinAngle_ = 0;
    exprDuration_ = 0;
    exprElapsed_ = 0;
    savedPosition_ = Vector3{};
    bodyFormOverride_ = -1;
    ambCtrl_.Reset();
    seated_ = false;
    seatHostId_ = -1;
    seatIndex_ = 255;
    carried_.fill(0);
    weatherStamp_ = 0;
    petId_ = 0;
    ridePetId_ = 0;
    furnitureId_ = 0;
    furnitureSeat_ = 0;
    gaugeDuration_ = 0;
    gaugeElapsed_ = 0;
    leaving_ = 0;
    warpCellX_ = warpCellY_ = 0;
    fallTime_ = 0;
    linkIds_.fill(0);
    linkPartner_.fill(0);
    linkValueB_.fill(0);
    linkValueC_.fill(0);
    serverHidden_ = 0;
    effectsVisible_ = true;
    // The mode is read at this moment; changing it later does not by itself alter this field.
    exprLoop_ = CharaModes().emotionLoop ? -1 : 0;
    linkKey1_.fill(0);
    linkKey2_.fill(0);
}

// Only stores the values. Names and models follow when RebuildParts or ApplyEquipment runs next,
// and the type id is refreshed only by RebuildParts.
void CClientBaseChara::SetBaseInfo(const std::u16string& name, uint8_t race, uint8_t form, uint8_t sex, int16_t face,
                                   int16_t hairStyle, int8_t hairColour, int16_t secondHairStyle,
                                   uint8_t secondHairColour) {
    // Keeps at most 18 UTF-16 units; a shorter or empty name passes unchanged.
    baseInfo_.name = name.substr(0, 18);
    baseInfo_.race = race;
    baseInfo_.form = form;
    baseInfo_.sex = sex;
    baseInfo_.face = face;
    baseInfo_.hairStyle = hairStyle;
    baseInfo_.hairColour = hairColour;
    baseInfo_.secondHairStyle = secondHairStyle;
    baseInfo_.secondHairColour = secondHairColour;
}

int32_t CClientBaseChara::GetJobLevel() const { return JobTierLevel(baseInfo_, baseInfo_.jobId); }

// A dual job id above 0 makes the stored dual level count; otherwise the level is worked out from
// the main job.
int32_t CClientBaseChara::GetCurrentJobLevel() const {
    return baseInfo_.dualJobId > 0 ? baseInfo_.dualJobLevel : GetJobLevel();
}

// The status words lie in two places: words 0 and 1 in statusInfo_.words[10] and [11], words 2 to
// 10 in statusWords_[0] to [8]. Word 5, for example, is statusWords_[3]. Any other number reads as
// 0.
uint32_t CClientBaseChara::GetStatusWord(int32_t word) const {
    if (word == 0) return static_cast<uint32_t>(statusInfo_.words[10]);
    if (word == 1) return static_cast<uint32_t>(statusInfo_.words[11]);
    if (word >= 2 && word <= 10) return statusWords_[static_cast<size_t>(word - 2)];
    return 0;
}

// Uses the same mapping as GetStatusWord, and the two must change together. A number outside 0 to
// 10 is dropped without notice.
void CClientBaseChara::SetStatusWord(int32_t word, uint32_t value) {
    if (word == 0) statusInfo_.words[10] = static_cast<int32_t>(value);
    if (word == 1) statusInfo_.words[11] = static_cast<int32_t>(value);
    if (word >= 2 && word <= 10) statusWords_[static_cast<size_t>(word - 2)] = value;
}

// Each 64-bit value is stored as two 32-bit words, low half first. 5,000,000,000 becomes 705032704
// in words[0] and 1 in words[1]. Going through unsigned types keeps the bit pattern and makes the
// shift independent of the sign.
void CClientBaseChara::SetHitPoints(int64_t current, int64_t maximum) {
    const auto cur = static_cast<uint64_t>(current);
    const auto max = static_cast<uint64_t>(maximum);
    statusInfo_.words[0] = static_cast<int32_t>(static_cast<uint32_t>(cur));
    statusInfo_.words[1] = static_cast<int32_t>(static_cast<uint32_t>(cur >> 32));
    statusInfo_.words[2] = static_cast<int32_t>(static_cast<uint32_t>(max));
    statusInfo_.words[3] = static_cast<int32_t>(static_cast<uint32_t>(max >> 32));
}

// The ten values fill words 0 to 9, so they also replace the hit points that SetHitPoints keeps in
// words 0 to 3. The two status words land right behind them, in 10 and 11.
void CClientBaseChara::SetStatusInfo(const std::array<int32_t, 10>& values, uint32_t word0, uint32_t word1) {
    for (size_t i = 0; i < values.size(); ++i) statusInfo_.words[i] = values[i];
    SetStatusWord(0, word0);
    SetStatusWord(1, word1);
}

// Reads the word, changes the given bit or bits and writes it back, so the other flags in the word
// survive.
void CClientBaseChara::SetStatusBit(int32_t word, uint32_t bit, bool on) {
    if (word < 0 || word >= kStatusWords) return;
    const uint32_t w = GetStatusWord(word);
    SetStatusWord(word, on ? (w | bit) : (w & ~bit));
}

void CClientBaseChara::SetDead(bool dead) { SetStatusBit(0, kStatusDead, dead); }

// 1 locks and 0 unlocks; any other value leaves the lock as it is.
void CClientBaseChara::SetMotionLock(int32_t on) {
    if (on == 1) SetStatusBit(0, kStatusMotionLock, true);
    if (on == 0) SetStatusBit(0, kStatusMotionLock, false);
}

// One field that is set is enough for an appearance; it is missing only when all seven are "none".
// The form is not consulted.
bool CClientBaseChara::HasAppearance() const {
    const CharaBaseInfo& b = baseInfo_;
    return !(IsNone(b.race) && IsNone(b.sex) && IsNone(b.hairStyle) && IsNone(b.hairColour) &&
             IsNone(b.secondHairStyle) && IsNone(b.secondHairColour) && IsNone(b.face));
}

// ---- weapons ----

void CClientBaseChara::SetLeftWeaponType(int32_t type) { leftWeapon_ = type >= 0 && type <= kMaxWeaponType ? type : 0; }
void CClientBaseChara::SetRightWeaponType(int32_t type) {
    rightWeapon_ = type >= 0 && type <= kMaxWeaponType ? type : 0;
}

// A bow in the left hand wins over whatever the right hand holds; otherwise the right hand comes
// first. Left 10 with right 3 gives 10, left 5 with right 3 gives 3, and left 5 with an empty
// right hand gives 5.
int32_t CClientBaseChara::GetWeaponType() const {
    if (leftWeapon_ == kBowWeapon) return kBowWeapon;
    return rightWeapon_ != 0 ? rightWeapon_ : leftWeapon_;
}

// Tells which hand GetWeaponType took its answer from. With both hands empty it names the right
// one.
bool CClientBaseChara::UsesRightWeapon() const {
    return leftWeapon_ != kBowWeapon && (rightWeapon_ != 0 || leftWeapon_ == 0);
}

// Each hand has two graphics. Another index is ignored here and reads as 0 in the getters.
void CClientBaseChara::SetLeftWeaponGraphic(int32_t index, int32_t graphic) {
    if (index == 0 || index == 1) leftGraphic_[static_cast<size_t>(index)] = graphic;
}
void CClientBaseChara::SetRightWeaponGraphic(int32_t index, int32_t graphic) {
    if (index == 0 || index == 1) rightGraphic_[static_cast<size_t>(index)] = graphic;
}
int32_t CClientBaseChara::GetLeftWeaponGraphic(int32_t index) const {
    return index == 0 || index == 1 ? leftGraphic_[static_cast<size_t>(index)] : 0;
}
int32_t CClientBaseChara::GetRightWeaponGraphic(int32_t index) const {
    return index == 0 || index == 1 ? rightGraphic_[static_cast<size_t>(index)] : 0;
}

// ---- look ----

void CClientBaseChara::BuildDefaultPartsDesc(CharaPartsDesc* desc) const {
    *desc = CharaPartsDesc{};
    // Without an appearance the description keeps empty names and carries an id of all one bits.
    if (!HasAppearance()) {
        desc->id = 0xFFFFFFFFu;
        return;
    }
    const CharaBaseInfo& b = baseInfo_;
    const bool secondForm = b.race == 3 && b.form == 1;
    const bool female = b.sex == 1;
    // This form is a complete figure with its own names, so it returns before hair, wings and tail
    // are added.
    if (secondForm) {
        desc->modelName = female ? "30_06_01" : "30_03_01";
        desc->name3 = female ? "33_06_01" : "33_03_01";
        // extraNames[3] is model 7, which LoadModel loads only for this race and form.
        desc->extraNames[3] = female ? "32_06_01" : "32_03_01";
        desc->partNames[0] = female ? "31_06_01" : "31_03_01";
        return;
    }
    // Races above 3, and races 0 to 2 with a sex other than 0 or 1, keep an empty body name.
    if ((b.race <= 2 && b.sex <= 1) || b.race == 3) desc->modelName = "00_00_00";
    // Models 4, 5 and 6. ApplyBodyNumber may later replace their last two digits.
    desc->extraNames[0] = "01_00_00";
    desc->extraNames[1] = "24_00_00";
    desc->extraNames[2] = "25_00_00";
    desc->partNames[1] = HairPartName(b);
    desc->partNames[4] = SecondHairPartName(b);
    desc->partNames[0] = PlayerFaceName(b);
    desc->partNames[2] = RaceHeadPieceName(b);
    desc->partNames[14] = WingsName(b);
    desc->partNames[17] = TailName(b);
}

void CClientBaseChara::BuildBareHeadNames(std::string* hair, std::string* secondHair, std::string* face) const {
    *hair = HairPartName(baseInfo_);
    *secondHair = SecondHairPartName(baseInfo_);
    *face = CostumeFaceName(baseInfo_);
}

// Sets each field that HasAppearance checks to "none", so the rebuild stops after clearing the
// part names.
void CClientBaseChara::SetBlankLook() {
    baseInfo_.race = baseInfo_.sex = kNone8;
    baseInfo_.hairColour = -1;
    baseInfo_.secondHairColour = kNone8;
    baseInfo_.face = baseInfo_.hairStyle = baseInfo_.secondHairStyle = baseInfo_.lateLook = -1;
    RebuildParts();
}

bool CClientBaseChara::RebuildParts() {
    // Clearing comes first so that names of the previous look cannot survive; for a character
    // without an appearance nothing else happens.
    ClearPartNames();
    if (!HasAppearance()) return true;
    // The type id is even for sex 0 and odd for sex 1: race 2 with sex 1 gives 5. File names
    // depend on both the number and its parity, so it is set before the new names are applied.
    SetTypeId(baseInfo_.race * 2 + baseInfo_.sex);
    CharaPartsDesc desc;
    BuildDefaultPartsDesc(&desc);
    ApplyPartsDesc(desc, false);
    return true;
}

// Works in two ways. A full call merges the pictures, fills the gaps with defaults and reloads the
// model; an incremental call lays each picture over the names already in place. The result also
// differs: a full call reports false for an empty slot within count, an incremental one for an id
// without a picture.
bool CClientBaseChara::ApplyEquipment(const uint32_t* ids, int32_t count, bool full, bool save,
                                      int32_t motionArgument, bool keepMotion) {
    // Saving makes these items the character's own equipment, so a substitute look ends here.
    if (save) substituteLook_ = false;
    bool result = true;
    CharaPartsDesc equipped;
    pictEffectId_ = 0;
    const CPictContainer& pictures = CPictContainer::Instance();
    // Runs over all slots even when fewer ids are given, so slots from count on are cleared rather
    // than keeping old items. They do not affect the result.
    for (int32_t i = 0; i < kEquipSlots; ++i) {
        const uint32_t id = i < count && ids != nullptr ? ids[i] : 0;
        currentEquip_[static_cast<size_t>(i)] = id;
        if (save) savedEquip_[static_cast<size_t>(i)] = id;
        if (i >= count) continue;
        // Compared as a signed number, so ids with the top bit set count as empty too.
        if (static_cast<int32_t>(id) <= 0) {
            if (full) result = false;
            continue;
        }
        const CharaPartsDesc* picture = pictures.Find(id);
        if (picture == nullptr) {
            if (!full) result = false;
            continue;
        }
        MergeDesc(equipped, *picture);
        if (!full) ApplyPartsDesc(*picture, false);
        // The last item with a positive effect id decides; without one the id stays 0.
        if (picture->effectId1 > 0) pictEffectId_ = picture->effectId1;
    }
    if (full) {
        FinishFullLook(equipped);
        // The motion the state asks for, in the new look's files; a sitting
        // idle or a one-shot motion plays on.
        if (!keepMotion) RestartMotionForLook(motionArgument != 0);
    } else {
        FinishIncrementalLook(equipped);
    }
    ApplyStateChange(0, 23);  // the name-related effect follows the new look
    return result;
}

// Defaults go only into names the equipment left empty. The hair and body corrections come after
// that filling, so they reach default and equipped names alike, and before the description is
// applied.
void CClientBaseChara::FinishFullLook(CharaPartsDesc& equipped) {
    CharaPartsDesc defaults;
    BuildDefaultPartsDesc(&defaults);
    if (baseInfo_.form == 1) {
        // A form costume (a part-26 name) brings its own figure; without one
        // the second model comes from the defaults.
        if (equipped.partNames[26].empty()) {
            if (DescModel(equipped, 2).empty()) DescModel(equipped, 2) = DescModel(defaults, 2);
        } else {
            // Models 2 to 6 are dropped even where another item supplied them.
            for (int32_t n = 2; n <= 6; ++n) DescModel(equipped, n).clear();
        }
        if (equipped.partNames[0] == kBareHeadFace)
            BuildBareHeadNames(&equipped.partNames[1], &equipped.partNames[4], &equipped.partNames[0]);
    } else {
        for (int32_t n : {4, 5, 6})
            if (DescModel(equipped, n).empty()) DescModel(equipped, n) = DescModel(defaults, n);
    }
    for (int32_t n : {1, 7})
        if (DescModel(equipped, n).empty()) DescModel(equipped, n) = DescModel(defaults, n);
    // The name "null" is not empty, so an item can use it to keep a default out of a slot.
    for (int32_t p = 0; p < kCharaPartCount; ++p)
        if (equipped.partNames[p].empty()) equipped.partNames[p] = defaults.partNames[p];
    ResolveHairPart(equipped.partNames[1]);
    ApplyHairColour(equipped.partNames[18], baseInfo_.hairColour);
    ApplyBodyNumber(equipped.bodyType, equipped.extraNames[0], equipped.extraNames[1], equipped.extraNames[2]);
    ApplyPartsDesc(equipped, true);
    ReloadModel(0xFFFFFFFFu);
}

// The pictures were already applied one by one, so this reads the resulting names back, corrects
// them and stores them again. The merged description serves only to see whether an item of this
// call brought the bare-head marker.
void CClientBaseChara::FinishIncrementalLook(const CharaPartsDesc& equipped) {
    if (equipped.partNames[0] == kBareHeadFace) {
        std::string hair, secondHair, face;
        BuildBareHeadNames(&hair, &secondHair, &face);
        AssignPartName(1, hair);
        AssignPartName(4, secondHair);
        AssignPartName(0, face);
    }
    // Read after the bare-head step, because that step may just have replaced the hair name.
    std::string hair = GetPartName(1);
    ResolveHairPart(hair);
    AssignPartName(1, hair);
    std::string coloured = GetPartName(18);
    ApplyHairColour(coloured, baseInfo_.hairColour);
    AssignPartName(18, coloured);
    std::string a = GetModelName(4), b = GetModelName(5), c = GetModelName(6);
    // Takes the character's current body id rather than the merged body type, which is 0 when no
    // item of this call gave one.
    ApplyBodyNumber(GetBodyId(), a, b, c);
    SetModelName(4, a);
    SetModelName(5, b);
    SetModelName(6, c);
}

// While a substitute look is shown, the saved equipment is reported instead of the displayed
// items. A slot out of range gives 0.
uint32_t CClientBaseChara::GetPartId(int32_t slot) const {
    if (slot < 0 || slot >= kEquipSlots) return 0;
    return substituteLook_ ? savedEquip_[static_cast<size_t>(slot)] : currentEquip_[static_cast<size_t>(slot)];
}

void CClientBaseChara::ApplyHairColour(std::string& name, int32_t colour) {
    if (name.empty() || name == "null" || colour < 0) return;
    // Starting at 3 skips the separator behind a two-digit first field. "21_05_03" with colour 12
    // finds position 5 and becomes "21_05_12"; a name without two characters behind that separator
    // stays unchanged.
    const size_t at = name.find('_', 3);
    if (at == std::string::npos || at + 3 > name.size()) return;
    // The remainder keeps the text at two digits, so it replaces exactly the two that were there:
    // 112 is written as 12.
    const std::string digits = Format("%02d", colour % 100);
    name.replace(at + 1, 2, digits);
}

// Rebuilds the name only when its style is in the hat hair table; other names, "null" and empty
// ones pass through. The rebuilt name takes the character's own hair colour.
void CClientBaseChara::ResolveHairPart(std::string& name) const {
    if (name.empty() || name == "null") return;
    int32_t style = baseInfo_.hairStyle;
    const size_t first = name.find('_'), last = name.rfind('_');
    // The style is the text between the first and last '_': "03_07_50" gives 7. With fewer than
    // two separators the base info's style is used.
    if (first != std::string::npos && last != first) style = std::atoi(name.substr(first + 1, last - first - 1).c_str());
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr || !manager->MngTables().IsHatHair(style)) return;
    int32_t colour = baseInfo_.hairColour;
    // These two styles replace the style named by the costume. If 52 is in the table, a man with
    // style 7 turns "03_52_01" into "03_07_50", while a man with another style and colour 3 gets
    // "03_52_03".
    if (baseInfo_.sex == 0 && baseInfo_.hairStyle == 7) style = 7, colour = 50;
    else if (baseInfo_.sex == 1 && baseInfo_.hairStyle == 14) style = 14;
    name = Format("03_%02d_%02d", style, colour);
}

void CClientBaseChara::AdjustHeadGearScale() {
    // Part models 2 and 3; a hair style without a rule leaves both as they
    // are, and style 52 changes only the cover.
    const int32_t style = baseInfo_.hairStyle, sex = baseInfo_.sex;
    // An empty value means "do not touch this model", which differs from a scale of 1.
    std::optional<float> gear, cover;
    if (((style == 7 || style == 11) && sex == 0) || (style == 14 && sex == 1)) gear = 0.96f, cover = 0.90f;
    if (style == 22 && sex == 1) gear = 0.98f, cover = 0.95f;
    if ((style == 39 || style == 40) && sex == 1) gear = 0.99f, cover = 0.97f;
    if (style == 52) cover = 1.10f;
    // The scale is assigned, not multiplied, so repeated calls give the same size. The part model
    // must exist when a rule applies.
    if (gear) GetPartModel(2)->local.scale = {*gear, *gear, *gear};
    if (cover) GetPartModel(3)->local.scale = {*cover, *cover, *cover};
}

// Writes the number over the two characters behind the last '_': "01_00_00" becomes "01_00_07" for
// 7 and "01_00_123" for 123. Zero, negative numbers and 1000 or more change nothing.
void CClientBaseChara::ApplyBodyNumber(int32_t number, std::string& a, std::string& b, std::string& c) {
    if (number <= 0 || number >= 1000) return;
    for (std::string* name : {&a, &b, &c}) {
        if (name->empty() || *name == "null") continue;
        const size_t at = name->rfind('_');
        if (at == std::string::npos || at + 3 > name->size()) continue;
        name->replace(at + 1, 2, Format("%02d", number));  // 100 and up in full
    }
}

// A name whose first field has three or more characters is used as it is; shorter ones get a
// prefix. For type 5, "00_00_00" becomes "05_00_00_00.TXT" with typePrefix and "01_00_00_00.TXT"
// without. Callers try the first and then the second. A name without '_' is refused and leaves out
// untouched.
bool CClientBaseChara::MakeModelFileName(const std::string& name, std::string* out, bool typePrefix) const {
    const size_t first = name.find('_');
    if (first == std::string::npos) return false;
    if (first >= 3) {
        *out = name;
    } else if (baseInfo_.race == kNone8) {
        *out = name;
        const int number = std::atoi(name.substr(0, 2).c_str());
        // Without a race the name's own leading number tells the sex: "05_10_01" turns into
        // "01_10_01". A leading 00 or a non-number is kept.
        if (number > 0 && name.size() >= 2) out->replace(0, 2, number % 2 == 1 ? "01" : "00");
    } else if (typePrefix) {
        *out = Format("0%d_", GetTypeId()) + name;
    } else {
        *out = (baseInfo_.form != 1 && GetTypeId() % 2 == 1 ? "01_" : "00_") + name;
    }
    *out += ".TXT";
    return true;
}

// Parts have files per sex only, with no form per type, and the character's form plays no role.
// The female flag lets LoadPart try the other sex's file.
bool CClientBaseChara::MakePartFileName(const std::string& name, std::string* out, bool* female) const {
    *female = false;
    const size_t first = name.find('_');
    if (first != std::string::npos && first >= 3) {
        *out = name;
    } else if (baseInfo_.race == kNone8) {
        *out = name;
        const int number = std::atoi(name.substr(0, 2).c_str());
        if (number > 0 && name.size() >= 2) {
            *female = number % 2 == 1;
            out->replace(0, 2, *female ? "01" : "00");
        }
    } else {
        *female = GetTypeId() % 2 == 1;
        *out = (*female ? "01_" : "00_") + name;
    }
    *out += ".TXT";
    return true;
}

bool CClientBaseChara::LoadModel(dxModel* model) {
    CCharaLoadParser& parser = CCharaLoadParser::Client();
    std::string file;
    const std::string& body = GetModelName(1);
    // The file for the exact type is preferred; the one shared by the sex is the fallback. Without
    // a body nothing else is loaded.
    bool loaded = MakeModelFileName(body, &file, true) && parser.LoadModel(model, file, true, 0, 100, false);
    if (!loaded) loaded = MakeModelFileName(body, &file, false) && parser.LoadModel(model, file, true, 0, 100, false);
    if (!loaded) return false;
    bool result = true;
    const int32_t last = baseInfo_.race == 3 && baseInfo_.form == 1 ? 7 : 6;
    // A failed extra model does not stop the rest, so false can also mean a body that loaded with
    // pieces absent.
    for (int32_t n = 2; n <= last; ++n)
        if (!LoadExtraModel(GetModelName(n), model)) result = false;
    return result;
}

bool CClientBaseChara::LoadExtraModel(const std::string& name, dxModel* target) {
    if (name.empty()) return true;
    CCharaLoadParser& parser = CCharaLoadParser::Client();
    // The file is read into a temporary model and its parts are copied into the target, because
    // the temporary goes away on return.
    CToonModel scratch;
    std::string file;
    bool loaded = MakeModelFileName(name, &file, true) && parser.LoadModel(&scratch, file, false, 0, 0, false);
    if (!loaded) loaded = MakeModelFileName(name, &file, false) && parser.LoadModel(&scratch, file, false, 0, 0, false);
    if (!loaded) return false;
    bool result = true;
    for (const auto& part : scratch.parts)
        if (!target->AddPartCopy(*part)) result = false;
    return result;
}

bool CClientBaseChara::LoadPart(int32_t part, dxModel* model) {
    if (part < 0 || part >= kCharaPartCount) return false;
    CCharaLoadParser& parser = CCharaLoadParser::Client();
    std::string file;
    bool female = false;
    MakePartFileName(GetPartName(part), &file, &female);
    const int32_t base = kPartOrderBase[part];
    if (parser.LoadModel(model, file, true, 0, base, false)) return true;
    if (!female) return false;
    // When female is set the file name always begins with "01", so swapping these two characters
    // gives the shared file: "01_03_07_50.TXT" becomes "00_03_07_50.TXT".
    file.replace(0, 2, "00");
    return parser.LoadModel(model, file, true, 0, base, false);
}

void CClientBaseChara::AddCollisionBox(dxModel* model) {
    if (baseInfo_.race != 1) {
        CCharacter::AddCollisionBox(model);
        return;
    }
    // Race 1 gets a standing box in place of the base class's box; a null model stands for the
    // character's own.
    AddStandingBox(model != nullptr ? model : GetModel(), 90.0f);
}

// ---- motions ----

std::string CClientBaseChara::MotionNameOf(int32_t id) {
    // Several ids share one motion file number. Other ids give an empty name, which the apply
    // methods refuse.
    switch (id) {
        case 1:
        case 4: return "111";
        case 3: return "113";
        case 6:
        case 7:
        case 9: return "121";
        default: return std::string();
    }
}

// Usually the two-digit type and the body name's first three characters: type 5 with "00_00_00"
// gives "05_00_". Without a race the body name is taken up to its second '_', as "30_06_" from
// "30_06_01". A long first field also keeps everything up to there, or the whole name plus '_'.
std::string CClientBaseChara::MotionPrefix() const {
    const std::string& body = GetModelName(1);
    const size_t first = body.find('_');
    const size_t second = NthUnderscore(body, 1);
    const std::string upToSecond = second == std::string::npos ? std::string() : body.substr(0, second + 1);
    if (first != std::string::npos && first >= 3) return upToSecond.empty() ? body + "_" : upToSecond;
    if (baseInfo_.race == kNone8) return upToSecond;
    // The override replaces the race in the usual race * 2 + sex sum: override 1 with sex 1 gives
    // 3. Form 1 ignores it.
    const int32_t number = bodyFormOverride_ >= 0 && baseInfo_.form != 1 ? baseInfo_.sex + 2 * bodyFormOverride_
                                                                         : GetTypeId();
    return Format("%02d_", number) + body.substr(0, 3);
}

bool CClientBaseChara::ApplyBodyMotion(const std::string& name, float blendMs, dxModel* model) {
    if (name.empty()) return false;
    return CCharaLoadParser::Client().LoadBodyMotionWithFallback(MotionPrefix() + name, model, blendMs,
                                                                 baseInfo_.race, baseInfo_.form, baseInfo_.sex, false);
}

// For a typed character the last field is left out, so all colours of a hair share a motion:
// "03_07_50" with type 1 gives "01_03_07_". Raceless names already carry a leading field, so they
// are cut at the third '_' instead. An empty result means the part has no motion.
std::string PartMotionPrefix(const std::string& partName, uint8_t race, int32_t typeId) {
    if (partName.empty()) return {};
    const size_t first = partName.find('_');
    const size_t third = NthUnderscore(partName, 2);
    if (first != std::string::npos && first >= 3)
        return third == std::string::npos ? partName + "_" : partName.substr(0, third + 1);
    if (race == kNone8) return third == std::string::npos ? std::string() : partName.substr(0, third + 1);
    const size_t second = NthUnderscore(partName, 1);
    if (second == std::string::npos) return {};
    return Format("%02d_", typeId) + partName.substr(0, second + 1);
}

bool CClientBaseChara::ApplyPartMotion(int32_t part, const std::string& name, float blendMs, dxModel* model) {
    if (model == nullptr || !model->IsSkinned() || name.empty()) return false;
    const std::string prefix = PartMotionPrefix(GetPartName(part), baseInfo_.race, GetTypeId());
    if (prefix.empty()) return false;
    return CCharaLoadParser::Client().LoadPartMotionWithFallback(prefix + name, model, blendMs);
}

bool CClientBaseChara::ApplyMotion(float blendMs) {
    CToonModel* body = GetModel();
    if (body->parts.empty()) return true;
    const bool played = ApplyBodyMotion(GetMotionName(), blendMs, body);
    // Results of the parts are ignored, since rigid or empty parts refuse a motion as a matter of
    // course; the body alone decides the return value.
    for (int32_t p = 0; p < kCharaPartCount; ++p) ApplyPartMotion(p, GetMotionName(), blendMs, GetPartModel(p));
    return played;
}

// Replays motion 1 only while it is the current motion; the dead and characters with an idle
// override are left alone.
void CClientBaseChara::UpdateIdleMotion() {
    if (IsDead() || GetMotion() != 1 || !idleOverride_.empty()) return;
    PlayMotion(1, true, 0, true, false, false);
}

// ---- motion events ----

std::vector<std::vector<std::string>> SplitMotionEvent(const std::string& text) {
    // Commas separate commands and spaces separate words: "SE 12 13,HIT" gives {SE, 12, 13} and
    // {HIT}. Repeated separators produce no empty entries.
    constexpr size_t kMaxWord = 255;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::string> words;
    std::string word;
    const auto endWord = [&] {
        if (!word.empty()) words.push_back(word.substr(0, kMaxWord));
        word.clear();
    };
    const auto endCommand = [&] {
        endWord();
        if (!words.empty()) commands.push_back(words);
        words.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (c == ',') {
            endCommand();
        } else if (c == ' ') {
            endWord();
        } else {
            word += c;
            // No comma follows the last character, so the command is closed here.
            if (last) endCommand();
        }
    }
    return commands;
}

void CClientBaseChara::ProcessMotionEvents() {
    CToonModel::Event event;
    while (PopModelEvent(&event)) DispatchMotionEvent(event.time, event.text);
}

void CClientBaseChara::DispatchMotionEvent(float value, const std::string& text) {
    for (const std::vector<std::string>& command : SplitMotionEvent(text)) OnMotionEvent(value, command);
}

// Effects play at the character; "HIT" shows the first result waiting for
// the motion and moves the character's result queues on.
void CClientBaseChara::OnMotionEvent(float value, const std::vector<std::string>& words) {
    if (words.empty()) return;
    if (words[0] == "HIT") {
        OnHitEvent(value, false);
    } else if (words[0] == "SE") {
        // Objects of this kind skip sound events; their other events still run.
        if ((ObjectIdToKindMask(GetObjectIdSigned()) & 0x80u) != 0) return;
        // Each further word is a sound number of its own, so one command can start several.
        for (size_t i = 1; i < words.size(); ++i) OnSoundEvent(words[i]);
    } else if (words[0] == "REF") {
        OnRefEvent();
    } else if (words[0] == "VC") {
        for (size_t i = 1; i < words.size(); ++i) OnVoiceEvent(words[i]);
    } else if (words[0] == "EFF") {
        // Nothing is started while the character sits on another one or is hidden, but "DELEFF"
        // still works then.
        if (IsSeatedOnCharacter() || IsHiddenByState()) return;
        const int32_t self = GetObjectIdSigned();
        for (size_t i = 1; i < words.size(); ++i)
            eventEffects_.push_back(CEffectManager::Instance().PlayEffectWithTarget(
                std::atoi(words[i].c_str()), GetPosition(), self, self, kMotionEventEffectKind, -1.0f, false, nullptr));
    } else if (words[0] == "DELEFF") {
        RemoveMotionEventEffects();
    }
}

// Every effect of the character of the motion events' kind goes, whoever
// started it (an "EFF" event, a result's secondary effect).
void CClientBaseChara::RemoveMotionEventEffects() {
    // The manager finds the effects by owner and kind. The handle list is not needed for that and
    // is emptied because its entries are now stale.
    CEffectManager::Instance().RemoveEffectsOfOwner(GetObjectIdSigned(), kMotionEventEffectKind);
    eventEffects_.clear();
}

// The common gate for sound and voice events.
bool CClientBaseChara::CanSound() const {
    return IsLive() && IsDrawReady() && !IsSeatedOnCharacter() && !IsHiddenByState();
}

void CClientBaseChara::OnSoundEvent(const std::string& word) {
    CCtrl_SndSE* sounds = GetEffectMngSEControl();
    if (sounds == nullptr || !CanSound()) return;
    Vector3 p = GetPosition();
    // The sound is placed at the world's height for this spot, not at the character's own height,
    // which can differ during a jump.
    p.y = GetCharaWorld().GetHeightAt(p);
    sounds->Create3DAndPlay(std::atoi(word.c_str()), 28, p.x, p.y, p.z, 500.0f, 10000.0f, 10000.0f, 1.0f);
}

// The clip plays at the voice manager's default volume; the game's clip
// files are stored scrambled.
void CClientBaseChara::OnVoiceEvent(const std::string& word) {
    if (CanSound()) GetVoiceManager().PlayFile(word.c_str(), -1, 1);
}

// The secondary effects of an attack: each equipped item's picture gives
// one (its last number), played at the attack's target.
void CClientBaseChara::OnRefEvent() {
    // The target comes from the current hit, so the event means something only during an attack.
    if (IsSeatedOnCharacter() || IsHiddenByState() || !IsAttacking()) return;
    const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
    if (table == nullptr) return;
    const int32_t targetId = GetCurrentHit().targetId;
    const CClientBaseChara* target = FindClientChara(targetId);
    // If the target is no longer found, the effects play at the attacker's position, still under
    // the target's id.
    const Vector3 at = target != nullptr ? target->GetPosition() : GetPosition();
    // Goes by the items on display, so a substitute look brings its own effects.
    for (uint32_t item : currentEquip_) {
        const CharaPartsDesc* desc = item != 0 ? table->Find(item) : nullptr;
        if (desc == nullptr || desc->effectId3 <= 0) continue;
        CEffectManager::Instance().PlayEffectWithTarget(desc->effectId3, at, GetObjectIdSigned(), targetId, 2, -1.0f,
                                                        true, nullptr);
    }
}

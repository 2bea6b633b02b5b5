// NPCs: the head part naming that lets an NPC play emotions by swapping its
// face part file, the scripted moves of the event commands with their
// arrival action, the idle action after one-shot motions and the opacity
// ceiling of their fades.
#include <cstdio>
#include <cstdlib>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/face_names.h"
#include "data/look_soul_tables.h"

namespace {

constexpr int32_t kFacePartSlot = 0;
constexpr int32_t kIdleMotionId = 1;
constexpr int32_t kNpcKindFlag = 8;

// Text without leading digits gives 0, not an error.
int32_t Decimal(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// The result is cut to 63 characters; arguments the format does not use are ignored.
std::string Printf(const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

void CNPC::InitState() {
    CClientBaseChara::InitState();
    npcType_ = 0;
    values_.fill(0);
    notSelectable_ = 0;
    displayFlag_ = 1;
    maxAlpha_ = 1.0f;
    idleAction_ = 0;
    // -1 means unknown in these fields; FaceNameOf gives no name while the body code or head id is
    // negative.
    bodyCode_ = faceKind_ = headId_ = emotion_ = -1;
    arrivalAction_ = -1;
    StartFade(0, 0.0f);  // at the ceiling
}

bool CNPC::IsSelectable() const { return IsOnScreen() && displayFlag_ != 0 && IsNear(); }

void CNPC::UpdateWeaponParts() {
    constexpr uint32_t kWeaponsByMotion = 0x1000;
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    // With the bit set the base class decides about the weapon parts. Otherwise the four slots
    // below are shown whatever the motion.
    if (manager != nullptr && (manager->GetHiddenKindMask() & kWeaponsByMotion) != 0) {
        CClientBaseChara::UpdateWeaponParts();
        return;
    }
    for (int32_t slot : {24, 12, 13, 22}) {
        CToonModel* part = GetPartModel(slot);
        part->flags &= ~dxModel::kHidden;
        part->SetEffectVisible(true);
    }
}

// Splits the name at its first three underscores. "03_02_01_05" gives body 3, skips "02", and
// passes field "01" and number "05" on, which ends as face kind 1 and head 5. The unsplit name is
// kept for restoring the face later.
void CNPC::SetHeadPartName(const std::string& name) {
    headPartName_ = name;
    bodyCode_ = faceKind_ = headId_ = emotion_ = -1;
    if (name.empty()) return;
    const size_t first = name.find('_');
    // Once an underscore is missing, npos is handed down, so the single test of `third` covers all
    // three.
    const size_t second = first == std::string::npos ? first : name.find('_', first + 1);
    const size_t third = second == std::string::npos ? second : name.find('_', second + 1);
    // All the codes stay at -1 here, which makes PlayEmotion return without touching the model.
    if (third == std::string::npos) return;
    const int32_t body = Decimal(name.substr(0, first));
    if (body < 0 || body > 7) return;
    bodyCode_ = body;
    ResolveFaceField(name.substr(second + 1, third - second - 1), name.substr(third + 1));
}

void CNPC::ResolveFaceField(const std::string& field, const std::string& number) {
    // The first character is skipped and the other three are the code: "a123" looks up 123.
    // faceKind_ stays -1, so only the face tables can name such a head.
    if (field.size() == 4) {
        const int32_t code = Decimal(field.substr(1));
        const int32_t variant = Decimal(number);
        if (const FaceChangeEntry* entry = CFaceChangeContainer::Instance().FindByModelAndVariant(code, variant))
            headId_ = entry->faceNumber;
        return;
    }
    if (field.size() != 2 && field.size() != 3) return;
    // A three-character field loses its first character, so "a01" is treated like "01".
    const std::string two = field.size() == 3 ? field.substr(1) : field;
    const int32_t n = Decimal(number);
    if (two == "00" || two == "01" || two == "02") {
        faceKind_ = two[1] - '0';
        headId_ = n;
    } else if (two == "03" || two == "07") {
        faceKind_ = 0;
        // The added 100 marks the second family of names; FaceNameOf takes it off again and picks
        // the family by it.
        headId_ = n + 100;
    } else if (two == "06") {
        faceKind_ = 3;
        headId_ = n;
    }
}

// Asks the face tables first and builds the name only if they have none. Kind 1 and head 5 give
// "02_01_05" for emotion 0 and "02_301_05" for emotion 3; kind 0 and head 112 give "02_03_12".
std::string CNPC::FaceNameOf(int32_t a) const {
    if (bodyCode_ < 0 || headId_ < 0) return std::string();
    std::string fromTables;
    if (FaceNameFromTables(headId_, a, &fromTables)) return fromTables;
    if (faceKind_ < 0 || faceKind_ > 3) return std::string();
    static constexpr const char* kFamilies[4][2] = {{"00", "03"}, {"01", "03"}, {"02", "03"}, {"06", "07"}};
    const bool high = headId_ >= 100;
    const int32_t h = high ? headId_ - 100 : headId_;
    const std::string family = kFamilies[faceKind_][high ? 1 : 0];
    if (a != 0) return Printf("02_%d", a) + family + Printf("_%02d", h);
    return "02_" + family + Printf("_%02d", h);
}

void CNPC::PlayEmotion(uint8_t a) {
    // Without a head part name the face comes from the base information, so the parts are rebuilt
    // with the new expression and the equipment is put on again.
    if (headPartName_.empty()) {
        GetBaseInfo().expression = a;
        RebuildParts();
        const std::array<uint32_t, kEquipSlots> equipment = GetCurrentEquipment();
        ApplyEquipment(equipment.data(), kEquipSlots, true, false, 0, false);
        return;
    }
    if (bodyCode_ < 0 || headId_ < 0) return;
    emotion_ = a;
    const std::string face = FaceNameOf(a);
    if (face.empty()) return;
    // headPartName_ is deliberately not changed: UpdateTimedExpression needs it to bring the
    // normal face back.
    SetPartName(kFacePartSlot, Printf("%02d_", bodyCode_) + face, true);
    ReloadModel(0xFFFFFFFFu);
}

void CNPC::StartEventMove(int16_t x, int16_t z, int32_t runSpeed, int16_t direction, int16_t moveKind,
                          int32_t action, bool keepDirection, float motionSpeed) {
    SetRunSpeed(runSpeed);
    MoveTo(x, z, direction, moveKind);
    // A scripted walk keeps its own pace however far it goes.
    SpeedFactor() = 1.0f;
    SetSpeedMultiplier(1.0f);
    // Only ids of the NPC kind get the forced motion; other ids using this class just move.
    const bool npcId = ObjectIdToKindMask(GetObjectIdSigned()) == kNpcKindFlag;
    if (npcId) {
        SetMoveMode(kRunning);
        SetForceMotion(true);
        PlayAction(action, 7, true, true, false);
    }
    SetKeepDirection(keepDirection);
    SetMotionSpeed(motionSpeed);
    // Clears an arrival left from an earlier move, which FrameUpdate would otherwise take for the
    // end of this one.
    SetArrived(false);
}

// The base update runs first, so an arrival it reports is handled in the same frame. The arrival
// action plays once: it is reset to -1, meaning none, while 0 is a valid action.
void CNPC::FrameUpdate(float seconds) {
    CClientBaseChara::FrameUpdate(seconds);
    if (!HasArrived()) return;
    if (arrivalAction_ >= 0) PlayAction(arrivalAction_, kIdleMotionId, true, false, false);
    SetArrived(false);
    arrivalAction_ = -1;
}

void CNPC::OnMotionFinished() {
    // Motion 621 leads into 622; when that one finishes, the idle action follows.
    if (GetMotionName() == "621") {
        PlayAction(622, kIdleMotionId, true, false, false);
        return;
    }
    PlayAction(idleAction_, kIdleMotionId, true, false, false);
}

void CNPC::UpdateTimedExpression(float seconds) {
    if (headPartName_.empty()) {
        CClientBaseChara::UpdateTimedExpression(seconds);
        return;
    }
    // Until the timed expression reports its end the face stays; then the original part name is
    // restored and the model reloaded.
    if (!RunTimedExpression(seconds)) return;
    emotion_ = 0;
    SetPartName(kFacePartSlot, headPartName_, true);
    ReloadModel(0xFFFFFFFFu);
}

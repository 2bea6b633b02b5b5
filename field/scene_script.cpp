/*
 * Reads a scene script from XML into a tree of objects and plays it as keyed tracks of position,
 * rotation, fade, effects and model motions. While parsing, the position, rotation, fade, anim,
 * effect and event elements are short-lived: the object above turns them into keys with absolute
 * times and they are destroyed, while models directly under the root stay as nodes. Tick or
 * SetTime then moves each node's clock, and Evaluate writes the track values into the node, from
 * which a model is placed. Draw sorts the models into the caller's lists by pass. The script list
 * owns the roots, and its create, clear, tick, draw and find calls hold a lock.
 */
#include "field/scene_script.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/text/xml_nesting.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_manager.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/math3d.h"
#include "engine3d/model_draw.h"
#include "engine3d/model_queries.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "platform/gfx/d3d_constants.h"

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Deeper documents are refused before the XML reader (which recurses per
// level) sees them.
constexpr int32_t kMaxNesting = 128;
// A spin never makes more quarter-turn keys than this.
constexpr int32_t kMaxSpinKeys = 1024;
// Share of the remaining turn a model makes per second: a tick of 0.1 s closes 40 percent of it,
// one of 0.25 s or more all of it.
constexpr float kTurnRate = 4.0f;
constexpr float kBlobHalfSize = 32.0f;
// Models below this fade count as translucent. It lies just under 1 so that rounding in the
// product of fades does not make a full one translucent.
constexpr float kOpaqueFade = 0.999f;

// The casts to unsigned char are needed because tolower is undefined for negative char values.
bool NameIs(std::string_view name, const char* wanted) {
    const size_t n = std::strlen(wanted);
    if (name.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(name[i]);
        const auto b = static_cast<unsigned char>(wanted[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

// A keyword value, compared without regard to case.
bool ValueIs(const char* value, const char* wanted) { return value && NameIs(value, wanted); }

// Missing or non-numeric text reads as 0, here and in ReadInt, so a mistyped number in a script
// raises no error.
float ReadFloat(const char* value) { return static_cast<float>(std::atof(value ? value : "")); }
int32_t ReadInt(const char* value) { return static_cast<int32_t>(std::atoi(value ? value : "")); }

// The integer part of a float, saturated to the int32 range (0 for NaN).
int32_t Truncate(float value) {
    // NaN alone differs from itself. All three tests have to come before the cast, which is
    // undefined for values outside the range.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// The result tells whether the name was one of the three, which lets the attribute setters be
// chained with ||.
bool SetXyzAttribute(std::string_view name, const char* value, float& x, float& y, float& z) {
    float* target = NameIs(name, "x") ? &x : NameIs(name, "y") ? &y : NameIs(name, "z") ? &z : nullptr;
    if (target) *target = ReadFloat(value);
    return target != nullptr;
}

bool SetPositionAttribute(std::string_view name, const char* value, float& x, float& y, float& z, int32_t& posType) {
    if (SetXyzAttribute(name, value, x, y, z)) return true;
    if (NameIs(name, "type")) {
        // A type that is neither global nor cell falls back to relative.
        posType = ValueIs(value, "global") ? CHscPositionObject::kGlobal
                  : ValueIs(value, "cell") ? CHscPositionObject::kCell
                                          : CHscPositionObject::kRelative;
    } else {
        return false;
    }
    return true;
}

// The end value is a length counted from start, not a point in time: the key builders place the
// last key at start + end.
bool SetTimingAttribute(std::string_view name, const char* value, float& start, float& end) {
    if (NameIs(name, "start")) {
        start = ReadFloat(value);
    } else if (NameIs(name, "end")) {
        end = ReadFloat(value);
    } else {
        return false;
    }
    return true;
}

HscScriptList& List() { return HscScriptList::Instance(); }

// ROOT, SCALE and unknown names have no object here, so BuildElement skips them together with
// their children.
std::unique_ptr<CHscBaseObject> MakeObject(HscElementType type) {
    switch (type) {
        case kHscEvent: return std::make_unique<CHscEventObject>();
        case kHscModel: return std::make_unique<CHscModelObject>();
        case kHscAnim: return std::make_unique<CHscAnimObject>();
        case kHscPos: return std::make_unique<CHscPositionObject>();
        case kHscRot: return std::make_unique<CHscRotationObject>();
        case kHscFade: return std::make_unique<CHscFadeObject>();
        case kHscEffect: return std::make_unique<CHscEffectObject>();
        default: return nullptr;
    }
}

void SetAttributes(CHscBaseObject& object, const TiXmlElement& element) {
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        object.SetAttribute(a->Name(), a->Value());
    }
}

void BuildChildren(CHscBaseObject& parent, const TiXmlElement& element);

// Attributes and children are filled in before the parent sees the object, because the parent may
// copy its contents into tracks at once. An event handed over without its children would add no
// keys. BuildElement and BuildChildren call each other once per level, which is why the nesting is
// limited.
void BuildElement(CHscBaseObject& parent, const TiXmlElement& element) {
    const HscElementType type = HscElementTypeOf(element.Value() ? element.Value() : "");
    std::unique_ptr<CHscBaseObject> object = MakeObject(type);
    if (!object) return;  // no element of the script, or one that is skipped with its subtree
    SetAttributes(*object, element);
    BuildChildren(*object, element);
    // A parent that keeps the object moves it out of the pointer, leaving it null. Otherwise the
    // object has served its purpose, so it is released here and destroyed at the end of the scope.
    if (!parent.AddChild(object) && object) object->Release();
}

void BuildChildren(CHscBaseObject& parent, const TiXmlElement& element) {
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        BuildElement(parent, *child);
    }
}

}  // namespace

// Element names have to match in exact case, unlike attribute names.
HscElementType HscElementTypeOf(std::string_view elementName) {
    static constexpr std::pair<std::string_view, HscElementType> kNames[] = {
        {"NONE", kHscNone},   {"ROOT", kHscRoot},   {"EVENT", kHscEvent}, {"MODEL", kHscModel}, {"ANIM", kHscAnim},
        {"POS", kHscPos},     {"ROT", kHscRot},     {"SCALE", kHscScale}, {"FADE", kHscFade},   {"EFFECT", kHscEffect},
    };
    for (const auto& [text, type] : kNames) {
        if (text == elementName) return type;
    }
    return kHscNone;
}

// ---- base and parse-time objects ----

bool CHscBaseObject::AddChild(std::unique_ptr<CHscBaseObject>&) { return false; }
// By default an object takes neither children nor attributes; the classes below override what they
// support.
bool CHscBaseObject::SetAttribute(std::string_view, const char*) { return false; }

bool CHscPositionObject::SetAttribute(std::string_view name, const char* value) {
    return SetPositionAttribute(name, value, x, y, z, posType) || SetTimingAttribute(name, value, start, end);
}

// The timing attributes go into effectStart and effectEnd. An effectEnd of 0 or less means that no
// stop key is made.
bool CHscEffectObject::SetAttribute(std::string_view attribute, const char* value) {
    if (NameIs(attribute, "effect")) {
        effect = ReadInt(value);
        return true;
    }
    if (NameIs(attribute, "name")) {
        name = value ? value : "";
        return true;
    }
    return SetTimingAttribute(attribute, value, effectStart, effectEnd) ||
           SetPositionAttribute(attribute, value, x, y, z, posType);
}

bool CHscRotationObject::SetAttribute(std::string_view name, const char* value) {
    if (SetXyzAttribute(name, value, x, y, z)) return true;
    if (NameIs(name, "w")) {
        w = ReadFloat(value);
    } else if (NameIs(name, "type")) {
        // An unknown type is read as plain angles, whereas an unknown flag below leaves the flag
        // as it was.
        rotType = ValueIs(value, "global") ? kGlobal
                  : ValueIs(value, "cell") ? kCell
                  : ValueIs(value, "pos")  ? kPoint
                  : ValueIs(value, "reg")  ? kSpin
                                          : kAngles;
    } else if (NameIs(name, "flag")) {
        if (ValueIs(value, "dir")) rotFlag = kFlagDir;
        if (ValueIs(value, "move")) rotFlag = kFlagMove;
    } else {
        return SetTimingAttribute(name, value, start, end);
    }
    return true;
}

bool CHscFadeObject::SetAttribute(std::string_view name, const char* value) {
    if (NameIs(name, "param")) {
        param = ReadFloat(value);
    } else if (NameIs(name, "type")) {
        fadeType = value ? value : "";
    } else {
        return SetTimingAttribute(name, value, start, end);
    }
    return true;
}

bool CHscAnimObject::SetAttribute(std::string_view attribute, const char* value) {
    if (NameIs(attribute, "anim")) {
        name = value ? value : "";
    } else if (NameIs(attribute, "itrp")) {
        blend = ReadFloat(value);
    } else if (NameIs(attribute, "pause")) {
        pause = ValueIs(value, "on") ? 1 : 0;
    } else {
        return false;
    }
    return true;
}

// The children are kept as parsed until the owner of the event hands them to AddEvent, which knows
// the track they belong to.
bool CHscEventObject::AddChild(std::unique_ptr<CHscBaseObject>& child) {
    if (!child || child->type == kHscRoot) return false;
    children.push_back(std::move(child));
    return true;
}

bool CHscEventObject::SetAttribute(std::string_view attribute, const char* value) {
    const std::string text = value ? value : "";
    if (NameIs(attribute, "time")) {
        time = ReadFloat(value);
    } else if (NameIs(attribute, "loop")) {
        loop = text;
    } else if (NameIs(attribute, "name")) {
        name = text;
    } else if (NameIs(attribute, "target")) {
        target = text;
    } else {
        return false;
    }
    return true;
}

void CHscEventObject::Release() {
    for (auto& child : children) child->Release();
    children.clear();
}

// ---- script objects ----

CHscObject::CHscObject(int32_t elementType) : CHscBaseObject(elementType) {
    SetOwned(false);  // owned by its parent or the script list, never by the device list
}

CHscObject::~CHscObject() = default;

// The child's values are copied into the tracks, so the result is false and the caller keeps and
// destroys the child.
bool CHscObject::AddChild(std::unique_ptr<CHscBaseObject>& child) {
    if (child) Dispatch(*child, 0.0f);
    return false;
}

void CHscObject::AppendChild(std::unique_ptr<CHscObject> child) {
    // A plain back pointer is enough, as the parent owns the child.
    child->parent_ = this;
    children_.push_back(std::move(child));
}

bool CHscObject::SetAttribute(std::string_view attribute, const char* value) {
    if (NameIs(attribute, "name")) {
        name = value ? value : "";
    } else if (NameIs(attribute, "loop")) {
        loop = ReadFloat(value);
    } else {
        return false;
    }
    return true;
}

void CHscObject::Release() {
    Clear();
    for (auto& child : children_) child->Release();
    children_.clear();
    events_.clear();
    // The slots hold the instance numbers that StopEffect needs, so the effects are stopped before
    // the slots are dropped.
    StopEffectSlots();
    defaultSlot_ = HscEffectSlot{};
    slots_.clear();
}

// Instance numbers above 0 stand for a started effect. The slot keeps its effect number and loses
// just the instance.
void CHscObject::StopEffectSlots() {
    CEffectManager* effects = List().EffectManager();
    if (!effects) return;
    if (defaultSlot_.instance > 0) effects->StopEffect(defaultSlot_.instance);
    for (auto& [slotName, slot] : slots_) {
        if (slot.instance > 0) effects->StopEffect(slot.instance);
    }
    defaultSlot_.instance = -1;
    for (auto& [slotName, slot] : slots_) slot.instance = -1;
}

// The casts rely on the type tag matching the class, which MakeObject ensures. The offset is the
// time of the enclosing event, or 0 for an element placed directly in the object. Models inside an
// event are ignored.
void CHscObject::Dispatch(const CHscBaseObject& child, float offset) {
    switch (child.type) {
        case kHscEvent: AddEvent(static_cast<const CHscEventObject&>(child)); break;
        case kHscAnim: AddAnimKey(static_cast<const CHscAnimObject&>(child), offset); break;
        case kHscPos: AddPositionKey(static_cast<const CHscPositionObject&>(child), offset); break;
        case kHscRot: AddRotationKey(static_cast<const CHscRotationObject&>(child), offset); break;
        case kHscFade: AddFadeKey(static_cast<const CHscFadeObject&>(child), offset); break;
        case kHscEffect: AddEffectKey(static_cast<const CHscEffectObject&>(child), offset); break;
        default: break;
    }
}

void CHscObject::FireEvent(const std::string& eventName) {
    // No operation fills the named events, so this only walks the tree.
    for (auto& child : children_) child->FireEvent(eventName);
}

// An event inside an event passes on its own time alone; the times of the two are not added.
void CHscObject::AddEvent(const CHscEventObject& event) {
    for (const auto& child : event.children) Dispatch(*child, event.time);
}

namespace {

// Inserts a copy of the key in force at s, with time s, so that the value
// holds still until a change that starts at s.
template <typename Array>
void InsertHoldKey(Array& keys, float s, float e) {
    // A change without length takes effect at once, so there is no earlier value to hold.
    if (e == 0.0f) return;
    if (const auto* held = keys.KeyInForce(s)) {
        // Works on a copy, because the key in force must keep its own time. Without this second
        // key the value would drift from the older key on instead of starting to change at s.
        auto copy = *held;
        copy.time = s;
        keys.Insert(copy);
    }
}

}  // namespace

// With start 1, end 2 and offset 5 the old value is held at 6 and the new one reached at 8.
void CHscObject::AddPositionKey(const CHscPositionObject& pos, float offset) {
    const float s = pos.start + offset;
    const float e = pos.end;
    InsertHoldKey(posKeys, s, e);
    // The flag belongs to the whole object: one global or cell key makes WorldPosition ignore the
    // parent for relative keys too.
    if (pos.posType != CHscPositionObject::kRelative) objFlags |= kAbsolutePosition;
    // For a cell, x and y are the column and row with fractions cut off, and z is not used, since
    // the height comes from the mesh.
    const Vector3 p = pos.posType == CHscPositionObject::kCell
                          ? List().CellPosition(Truncate(pos.x), Truncate(pos.y))
                          : Vector3{pos.x, pos.y, pos.z};
    posKeys.Insert(HscPosKey{s + e, p.x, p.y, p.z});
}

// Measured from the position the object has when the key is added, not when it plays. An offset of
// (1, 0, 1) gives a yaw of 45 degrees and no pitch; a point above gives a negative pitch. A point
// on the object itself has no direction and gives the default quaternion.
Quaternion CHscObject::RotationTowards(const Vector3& point) const {
    const Vector3 d = point - position;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat == 0.0f && d.y == 0.0f) return Quaternion{};
    return HscQuaternionYawPitchRoll(std::atan2(d.x, d.z), std::atan2(-d.y, flat), 0.0f);
}

void CHscObject::AddRotationKey(const CHscRotationObject& rot, float offset) {
    const float s = rot.start + offset;
    const float e = rot.end;
    int32_t flags = rot.rotFlag == CHscRotationObject::kFlagDir    ? HscRotKey::kDir
                    : rot.rotFlag == CHscRotationObject::kFlagMove ? HscRotKey::kMove
                                                                   : 0;
    // Must come before the spin below, which starts from the key in force at s.
    InsertHoldKey(rotKeys, s, e);
    Quaternion q;
    switch (rot.rotType) {
        case CHscRotationObject::kAngles:
        // Both types read the same angles; global differs just by the kGiven flag.
        case CHscRotationObject::kGlobal:
            q = HscQuaternionYawPitchRoll(rot.y * kDegrees, rot.x * kDegrees, rot.z * kDegrees);
            if (rot.rotType == CHscRotationObject::kGlobal) flags |= HscRotKey::kGiven;
            break;
        case CHscRotationObject::kCell:
            flags |= HscRotKey::kGiven;
            q = RotationTowards(List().CellPosition(Truncate(rot.x), Truncate(rot.y)));
            break;
        case CHscRotationObject::kPoint:
            flags |= HscRotKey::kGiven;
            q = RotationTowards({rot.x, rot.y, rot.z});
            break;
        default: {
            // A spin: quarter turns (or fewer) from the rotation in force.
            const HscRotKey* from = e != 0.0f ? rotKeys.KeyInForce(s) : nullptr;
            // A spin needs a length and an earlier key to turn from; lacking either it adds
            // nothing.
            if (!from) return;
            // Widened to 64 bits before abs, because the lowest int32 has no positive counterpart.
            // 450 degrees count as 5 quarters.
            const auto quarters = [](float degrees) { return std::abs(static_cast<int64_t>(Truncate(degrees))) / 90; };
            // A full turn ends at the rotation it began with, so one key for it would show no
            // movement. The spin is therefore cut by its largest angle: 360 degrees over 4 seconds
            // become 4 keys of 90 degrees, one second apart, and 200 degrees become 2 keys of 100.
            // Below the cap each angle per step stays under 180 degrees.
            const int64_t most = std::max({int64_t{1}, quarters(rot.x), quarters(rot.y), quarters(rot.z)});
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(most, kMaxSpinKeys));
            const float fn = static_cast<float>(n);
            const Quaternion step =
                HscQuaternionYawPitchRoll(rot.y / fn * kDegrees, rot.x / fn * kDegrees, rot.z / fn * kDegrees);
            // Taken as a value before the loop, since from points into the array that the inserts
            // change.
            Quaternion current = from->Rotation();
            for (int32_t i = 1; i <= n; ++i) {
                current = HscQuaternionThen(current, step);
                rotKeys.Insert(HscRotKey{s + static_cast<float>(i) * e / fn, current.x, current.y, current.z,
                                         current.w, flags});
            }
            return;
        }
    }
    rotKeys.Insert(HscRotKey{s + e, q.x, q.y, q.z, q.w, flags});
}

void CHscObject::AddFadeKey(const CHscFadeObject& fadeObject, float offset) {
    const float s = fadeObject.start + offset;
    InsertHoldKey(fadeKeys, s, fadeObject.end);
    fadeKeys.Insert(HscFadeKey{s + fadeObject.end, fadeObject.param});
}

// A positive end adds a second key with effect 0 under the same name, which PlayEffect takes as a
// stop. With start 2 and end 3 the effect begins at 2 and stops at 5.
void CHscObject::AddEffectKey(const CHscEffectObject& effect, float offset) {
    const float s = effect.effectStart + offset;
    HscEffectKey key{s, effect.x, effect.y, effect.z, effect.name, effect.effect, 0};
    if (effect.effectEnd > 0.0f) {
        // Copied before the flags and the cell position are filled in, as a stop needs neither.
        HscEffectKey stop = key;
        stop.time = s + effect.effectEnd;
        stop.effect = 0;
        effectKeys.Insert(stop);
    }
    if (effect.posType != CHscPositionObject::kRelative) key.flags |= HscEffectKey::kAbsolute;
    if (effect.posType == CHscPositionObject::kCell) {
        const Vector3 p = List().CellPosition(Truncate(effect.x), Truncate(effect.y));
        key.x = p.x;
        key.y = p.y;
        key.z = p.z;
    }
    effectKeys.Insert(key);
}

namespace {

// Keys passed since the last evaluation are triggered before the value is blended between keys i
// and j by the share u. A track where the lookup finds nothing leaves the target as it is.
template <typename Array>
void RunTrack(Array& keys, HscKeyTarget& target, float time) {
    const HscKeyLookup at = keys.Lookup(time);
    if (!at.found) return;
    keys.TriggerCrossed(target, time);
    keys.Interpolate(target, at.i, at.j, at.u);
}

}  // namespace

// Position runs before effects, because PlayEffect adds WorldPosition to a relative point and
// would otherwise use the place of the previous evaluation.
void CHscObject::EvaluateTracks() {
    RunTrack(posKeys, *this, time);
    RunTrack(rotKeys, *this, time);
    RunTrack(effectKeys, *this, time);
    RunTrack(fadeKeys, *this, time);
}

void CHscObject::Evaluate() { EvaluateTracks(); }

void CHscObject::Tick(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps. Nothing is
    // evaluated then, and the children are not ticked either.
    if (!(dt > 0.0f)) {
        delta = 0.0f;
        return;
    }
    // Later siblings, then the children, then the object itself.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->Tick(dt);
    // The children have already been evaluated at this point, so the parent values they read
    // through WorldPosition and the like date from the parent's previous evaluation.
    delta = dt;
    time += dt;
    // Takes off whole loops and keeps the rest, so a long step does not lose time: with a loop of
    // 3, a time of 7.5 becomes 1.5.
    if (loop > 0.0f && time >= loop) time -= std::trunc(time / loop) * loop;
    Evaluate();
}

void CHscObject::SetTime(int32_t seconds) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->SetTime(seconds);
    if (loop > 0.0f) {
        // Loops of a second or more wrap by their whole seconds, so at second 7 a loop of 2.5
        // counts as 2 and gives 1. A whole part of 0 has to be handled apart, as the remainder
        // would divide by zero.
        const int32_t whole = Truncate(loop);
        float t = static_cast<float>(seconds);
        if (whole == 0) {
            t = std::fmod(t, loop);  // a loop shorter than a second wraps by its own length
        } else if (seconds >= whole) {
            t = static_cast<float>(seconds % whole);
        }
        // delta takes the same value, so that a model's Update advances by the full time jumped
        // to.
        time = delta = t;
    } else {
        time = 0.0f;
    }
    Evaluate();
}

// Adds offsets up to the root or the first object with an absolute position. A parent's rotation
// does not turn the offset of its child.
Vector3 CHscObject::WorldPosition() const {
    if ((objFlags & kAbsolutePosition) || !parent_) return position;
    return parent_->WorldPosition() + position;
}

Quaternion CHscObject::WorldRotation() const {
    return parent_ ? HscQuaternionThen(rotation, parent_->WorldRotation()) : rotation;
}

float CHscObject::WorldFade() const {
    const float f = parent_ ? fade * parent_->WorldFade() : fade;
    return f == f ? f : 0.0f;  // an infinite fade times a hidden parent's is hidden
}

// The empty name stands for the default slot. Unlike PlayEffect, a lookup does not create a slot.
const HscEffectSlot* CHscObject::FindSlot(const std::string& slotName) const {
    if (slotName.empty()) return &defaultSlot_;
    const auto it = slots_.find(slotName);
    return it == slots_.end() ? nullptr : &it->second;
}

// A slot plays one effect at a time: a different number stops the old one, and the same number
// again restarts it. A number below 1 just stops. Without an effect manager the slot still records
// the number.
void CHscObject::PlayEffect(int32_t effect, int32_t flags, const std::string& slotName, const Vector3& point) {
    HscEffectSlot& slot = slotName.empty() ? defaultSlot_ : slots_[slotName];
    CEffectManager* effects = List().EffectManager();
    if (effect != slot.effect) {
        if (effects) effects->StopEffect(slot.instance);
        slot.instance = 0;
        slot.effect = effect;
    }
    if (effect < 1) return;
    const Vector3 at = (flags & HscEffectKey::kAbsolute) ? point : WorldPosition() + point;
    if (!effects) return;
    if (slot.instance > 0) effects->StopEffect(slot.instance);
    slot.instance = effects->PlayEffectWithTarget(effect, at, objectId, objectId, 0, -1.0f, true, nullptr);
}

void CHscObject::DrawChildren(int32_t pass, const Vector3& eye, const HscDrawLists& lists) {
    // A faded out object hides its whole subtree, as the walk does not go below it.
    if (fade == 0.0f) return;
    for (auto& child : children_) child->Draw(pass, eye, lists);
}

void CHscObject::Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists) {
    DrawChildren(pass, eye, lists);
}

CVyrBaseModel* CHscObject::FindModel(int32_t id) {
    for (auto& child : children_) {
        if (CVyrBaseModel* model = child->FindModel(id)) return model;
    }
    return nullptr;
}

bool CHscRootObject::AddChild(std::unique_ptr<CHscBaseObject>& child) {
    if (!child) return false;
    // Other elements directly under the root become keys of the root's own tracks, which move or
    // fade all models below it.
    if (child->type != kHscModel) {
        Dispatch(*child, 0.0f);
        return false;
    }
    // release() leaves child null, which tells BuildElement that the object was taken. The cast
    // holds because MakeObject gives this type to model objects alone.
    std::unique_ptr<CHscObject> model(static_cast<CHscModelObject*>(child.release()));
    AppendChild(std::move(model));
    return true;
}

// ---- models ----

CHscModelObject::CHscModelObject() : CHscObject(kHscModel) { objectId = List().NextObjectId(); }

CHscModelObject::~CHscModelObject() = default;

void CHscModelObject::Clear() {
    model_.reset();
    // A negative id makes EnsureModel ask for a new one when the model is built again.
    objectId = -1;
}

bool CHscModelObject::SetAttribute(std::string_view attribute, const char* value) {
    if (NameIs(attribute, "file")) {
        file = std::string(value ? value : "") + ".TXT";
    } else if (NameIs(attribute, "anim")) {
        anim = value ? value : "";
        // The starting motion is also a key at time 0, so a looped script returns to it after
        // later motions.
        animKeys.Insert(HscAnimKey{0.0f, anim, 0.0f, 0});
    } else if (NameIs(attribute, "render")) {
        if (ValueIs(value, "toon")) {
            renderFlags |= kRenderToon;
        } else {
            renderFlags &= ~kRenderToon;
        }
    } else {
        return CHscObject::SetAttribute(attribute, value);
    }
    return true;
}

bool CHscModelObject::AddAnimKey(const CHscAnimObject& animObject, float offset) {
    // An anim element has no start of its own; its key sits at the time of its event, or at 0
    // outside one.
    animKeys.Insert(HscAnimKey{offset, animObject.name, animObject.blend, animObject.pause});
    return true;
}

void CHscModelObject::Evaluate() {
    EvaluateTracks();
    RunTrack(animKeys, *this, time);
    // Comes last, because placing the model reads the position, rotation and fade that the tracks
    // have just written.
    if (model_) PlaceModel();
}

void CHscModelObject::PlaceModel() {
    const Quaternion world = WorldRotation();
    const Quaternion current = model_->local.rotation;
    // Compares the bytes to skip the blend when the model already stands at the wanted rotation.
    // Values that are equal but stored differently merely cost one more blend.
    if (std::memcmp(&current, &world, sizeof(Quaternion)) != 0) {
        // Turns toward the wanted rotation instead of jumping. The cap at 1 keeps a long step from
        // overshooting.
        model_->local.rotation = QuaternionSlerp(current, world, std::min(1.0f, delta * kTurnRate));
    }
    model_->local.position = WorldPosition();
    model_->local.scale = scale;
    const float f = WorldFade();
    for (auto& part : model_->parts) part->alpha = f;
    if (f != 0.0f) {
        model_->flags &= ~dxModel::kHidden;
    } else {
        model_->flags |= dxModel::kHidden;
    }
    // Has to follow the new position, scale and fade so that the update works with the values of
    // this step.
    model_->Update(delta, true, true);
}

// A motion that is already set is left running, so repeating its key does not restart it. An empty
// name is recorded but loads nothing.
void CHscModelObject::PlayAnim(const std::string& motion, float blend) {
    if (!model_ || motion == anim) return;
    anim = motion;
    HscModelLoader* loader = List().ModelLoader();
    if (!motion.empty() && loader) loader->LoadMotion(motion, *model_, blend);
}

void CHscModelObject::SetAnimFlags(int32_t value, int32_t mask) {
    if (!model_) return;
    const auto bits = static_cast<uint32_t>(mask);
    // Changes just the bits in the mask: flags 6 with mask 3 and value 1 become 5.
    for (auto& channel : model_->channels) channel.flags = (channel.flags & ~bits) | (static_cast<uint32_t>(value) & bits);
}

// SetTime calls this before evaluating, so that PlaceModel has a model to work on. While the model
// has no parts each call tries to load it again; once it has parts the call does nothing.
void CHscModelObject::EnsureModel() {
    if (!model_) {
        model_ = std::make_unique<CVyrBaseModel>();
        if (objectId < 0) objectId = List().NextObjectId();
        model_->ownerId = objectId;
    }
    HscModelLoader* loader = List().ModelLoader();
    if (!model_->parts.empty() || file.empty() || !loader) return;
    if (loader->LoadModel(*model_, file) && !anim.empty()) loader->LoadMotion(anim, *model_, 0.0f);
}

void CHscModelObject::SetTime(int32_t seconds) {
    EnsureModel();
    CHscObject::SetTime(seconds);
}

CVyrBaseModel* CHscModelObject::FindModel(int32_t id) {
    // A model without parts is not reported, so callers do not receive one that failed to load.
    if (model_ && !model_->parts.empty() && model_->ownerId == id) return model_.get();
    return CHscObject::FindModel(id);
}

void CHscModelObject::Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists) {
    if (model_) DrawModel(pass, eye, lists);
    DrawChildren(pass, eye, lists);
}

// Plain models are queued in pass 0 alone. Toon models use pass 1 for opaque drawing, 2 for the
// shadow and 3 for drawing whatever their fade.
void CHscModelObject::DrawModel(int32_t pass, const Vector3& eye, const HscDrawLists& lists) {
    const bool toon = (renderFlags & kRenderToon) != 0;
    if (!toon) {
        if (pass == 0 && lists.list) AddLodPartsToDrawList(*lists.list, eye, *model_, false);
        return;
    }
    if (pass == 2) {
        DrawBlobShadow();
        return;
    }
    if (pass != 1 && pass != 3) return;
    const float w = Parent() ? Parent()->WorldFade() : 1.0f;
    if (fade * w < kOpaqueFade && pass != 3) {
        // In pass 1 a translucent model is put on the depth list with its distance from the eye
        // instead of being drawn. Without that list, or with the no-sort flag, it is left to pass
        // 3.
        if (lists.depthList && !model_->parts.empty() && !(model_->flags & kModelNoSort)) {
            lists.depthList->Add(model_.get(), Length(model_->local.position - eye));
        }
        return;
    }
    if (lists.models) {
        lists.models->Add(model_.get(), Length(model_->local.position - eye));
    } else if (lists.list) {
        AddLodPartsToDrawList(*lists.list, eye, *model_, false);
    }
}

// Draws a flat square, 64 units wide, at the model's height. The vertex struct must keep three
// floats followed by the colour, as the vertex format set below describes just that.
void CHscModelObject::DrawBlobShadow() const {
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const Vector3 p = model_->local.position;
    // The clamp keeps the alpha within one byte, as a larger fade would spill out of the top bits.
    // A fade of 0.5 gives 127 and the colour 0x7FFFFFFF.
    const float alpha = std::clamp(WorldFade(), 0.0f, 1.0f) * 255.0f;
    const uint32_t colour = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    const float h = kBlobHalfSize;
    const Vertex fan[4] = {{p.x - h, p.y, p.z + h, colour},
                           {p.x + h, p.y, p.z + h, colour},
                           {p.x + h, p.y, p.z - h, colour},
                           {p.x - h, p.y, p.z - h, colour}};
    if (!GetEngineDevice()) return;
    SetVertexShaderCached(platform::gfx::D3DFVF_XYZ | platform::gfx::D3DFVF_DIFFUSE);
    DrawPrimitiveUPWrapped(platform::gfx::D3DPT_TRIANGLEFAN, 2, fan, sizeof(Vertex));
}

// Having no model counts as success, since there is nothing to restore.
bool CHscModelObject::RestoreDeviceObjects() { return !model_ || model_->RestoreContexts(); }

bool CHscModelObject::InvalidateDeviceObjects() {
    if (model_) model_->ReleaseContexts();
    return true;
}

// ---- the script list ----

HscScriptList& HscScriptList::Instance() {
    static HscScriptList list;
    return list;
}

// The list keeps ownership; the returned pointer stays valid until Clear.
CHscRootObject* HscScriptList::CreateRoot(const char* rootName) {
    LockKeeper_Container lock;
    auto root = std::make_unique<CHscRootObject>();
    if (rootName) root->name = rootName;
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

void HscScriptList::Clear() {
    LockKeeper_Container lock;
    for (auto& root : roots_) root->Release();
    roots_.clear();
    // Ids start over, so an id remembered from before Clear may match a model of the next script.
    nextObjectId_ = kFirstObjectId;
}

void HscScriptList::Tick(float dt) {
    LockKeeper_Container lock;
    for (auto& root : roots_) root->Tick(dt);
}

void HscScriptList::Draw(int32_t pass, const Vector3& eye, const HscDrawLists& lists) {
    LockKeeper_Container lock;
    for (auto& root : roots_) root->Draw(pass, eye, lists);
}

CVyrBaseModel* HscScriptList::FindModel(int32_t id) {
    LockKeeper_Container lock;
    for (auto& root : roots_) {
        if (CVyrBaseModel* model = root->FindModel(id)) return model;
    }
    return nullptr;
}

CHscRootObject* HscScriptList::Root(size_t index) const {
    if (index >= roots_.size()) return nullptr;
    return std::next(roots_.begin(), static_cast<std::ptrdiff_t>(index))->get();
}

// Cell keys are turned into coordinates while the script is parsed, so the ground and the mesh
// have to be set before that; later changes do not move existing keys. Without a mesh the height
// is 0.
Vector3 HscScriptList::CellPosition(int32_t column, int32_t row) const {
    Vector3 p;
    if (ground_) p = ground_->CellToWorld(column, row);
    p.y = navMesh_ ? navMesh_->GetHeightAt(p) : 0.0f;
    return p;
}

// ---- the reader ----

int32_t ParseSceneScript(CHscRootObject& root, const char* text, std::string* error) {
    // All refusals return the same code, so the error text, if the caller wants it, is what tells
    // them apart.
    const auto refuse = [error](std::string why) {
        if (error) *error = std::move(why);
        return kHscNoRoot;
    };
    if (!text) return refuse("no text");
    if (XmlNestingDepth(text) > kMaxNesting) {
        return refuse("elements nested deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    const std::string copy = XmlParserText(text);
    TiXmlDocument document;
    document.Parse(copy.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) {
        return refuse(std::string("XML error: ") + document.ErrorDesc() + " at row " +
                      std::to_string(document.ErrorRow()) + ", column " + std::to_string(document.ErrorCol()));
    }
    const TiXmlElement* element = document.FirstChildElement("ROOT");
    if (!element) return refuse("no ROOT element");
    // The root is first changed here, so a refused script leaves it as it was. Parsing a second
    // script into the same root adds to what it already holds.
    SetAttributes(root, *element);
    BuildChildren(root, *element);
    return kHscParsed;
}

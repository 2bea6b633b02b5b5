/*
 * Decides where the game's effects stand in the world and keeps the records of effects tied to
 * events. UpdatePlacement picks one place and heading for a whole effect and passes them to
 * UpdateTree, while PlaceNode and MoveNodeToTarget put single nodes on a body, box or bone named
 * by a track key. Owners and targets are ids looked up again at each use, so one that has gone
 * leads to a fallback place. The manager files event records by effect id and event key, and drops
 * a record when its instance is destroyed.
 */
#include "effect/vyr_effect.h"

#include <cmath>
#include <new>

#include "chara/chara_load_parser.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/math/heading.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "effect/effect_pack.h"
#include "effect/skill_records.h"
#include "engine3d/game_model.h"
#include "engine3d/math3d.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/ground_model.h"
#include "field/navigate_mesh.h"
#include "field/scene_script.h"

namespace {

// Null for a negative id (-1 stands for no owner or target) and while no character manager exists,
// so callers can go on to other kinds of owner.
CCharacter* FindCharacter(int32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && id >= 0 ? manager->FindChara(id) : nullptr;
}

// The sky's dome, when the map publishes it, owns the effect its description
// attaches and any effect whose owner is found nowhere else.
const CVyrBaseModel* DomeOwning(const CEffect& effect, int32_t owner) {
    const CVyrBaseModel* dome = CFieldMap::Instance().GetSky().GetPublishedDome();
    if (dome == nullptr) return nullptr;
    // An id of 0 or more is accepted without a check that anything has it, so callers must try
    // their other lookups first. With owner -1 only the dome's own effect matches; the test on
    // effect.id keeps two unset ids of -1 from counting as equal.
    return owner >= 0 || (effect.id >= 0 && effect.id == dome->effectInstanceId) ? dome : nullptr;
}

// The heading of a character's rotation quaternion about the vertical axis.
float CharacterHeading(const CCharacter& c) {
    Quaternion q = c.GetCurrentRotation();
    if (q.y < 0.0f) q.w = -q.w;
    // Rounding can leave w slightly outside -1..1, where acos gives no number.
    const float w = std::clamp(q.w, -1.0f, 1.0f);
    return 2.0f * std::acos(w) * (q.y < 0.0f ? -1.0f : 1.0f);
}

// A seated character faces as the furniture under it, a rider as its mount.
float PlacementHeading(const CCharacter& c) {
    if (c.IsSeated()) return c.GetSeatHeight();
    if (c.IsRiding()) return c.GetRideHeight();
    return CharacterHeading(c);
}

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The world box 0 of a model, false when it has none.
bool FirstBox(const dxModel* model, dxOrientedBox* box) {
    // Callers may read the box only after a true result.
    return model != nullptr && model->CollisionBoxCount() > 0 && model->GetCollisionBox(0, box);
}

// The model of a field object an effect names as its owner: a map object, a
// free display object, a scene-script object, a part of the ground model,
// and last the published sky dome.
const CVyrBaseModel* FieldObjectModel(const CEffect& effect, int32_t id) {
    CFieldMap& field = CFieldMap::Instance();
    // The order decides when several tables know the same id. A map object without a model does
    // not end the search.
    CMapObject* object = field.MapObjects().Find(id);
    if (object != nullptr && object->model) return object->model.get();
    if (CBaseFreeDispObject* display = field.FreeDisplay().Find(id)) return &display->model;
    if (CVyrBaseModel* model = HscScriptList::Instance().FindModel(id)) return model;
    if (CGroundModelForCli* ground = field.GetGroundModel()) {
        if (CVyrBaseModel* part = ground->GetPart(id)) return part;
    }
    // Must stay last: the dome takes every id from 0 up, so a lookup placed after it would not be
    // reached for those.
    return DomeOwning(effect, id);
}

// Writes a rotation into the node's attachment, keeping its point.
void SetAttachRotation(EffectNode& node, const Quaternion& q) {
    const Matrix4 turn = QuaternionToMatrix(q);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) node.attach.m[r][c] = turn.m[r][c];
}

}  // namespace

std::unique_ptr<CBaseModel> CVyrEffect::CreateModel() { return std::make_unique<CVyrBaseModel>(); }

bool CVyrEffect::LoadModel(CBaseModel& model, const std::string& fileName, int32_t) {
    return CCharaLoadParser::Client().LoadModel(&model, fileName, false, 0, 0, false);
}

float EffectGroundHeight(const Vector3& p) { return CNavigateMesh::Instance().GetHeightAt(p); }

bool CVyrEffect::WorldToCell(const Vector3& p, int32_t* x, int32_t* y) {
    CGroundAttribute::WorldToCell(p.x, p.y, p.z, x, y);
    return true;
}

Vector3 CVyrEffect::CellToWorld(int32_t x, int32_t y) {
    Vector3 out{};
    // A cell that cannot be converted gives the empty vector, not an error. On success y is still
    // unset by the conversion, so callers work out the height themselves.
    if (!CGroundAttribute::CellToWorld(x, y, &out.x, &out.z)) return {};
    return out;
}

void CVyrEffect::UpdatePlacement() {
    if (Root() == nullptr) return;
    // A screen-anchored effect follows the camera, so it skips the visibility test and ignores its
    // cell and target.
    if (screenAnchored) {
        UpdateScreenAnchor();
        UpdateTree(0, position, position, heading, 0.0f, Matrix4{}, Matrix4{}, -1);
        return;
    }
    UpdateVisibility(false);
    // The first frame is placed even when the effect is not drawable, so its nodes get a place
    // once.
    if (!drawable && !firstFrame) return;
    Vector3 at = position;
    float turn = heading;
    // Cell (-1, -1) sums to -2 and means no cell. A cell wins over a target, and the effect then
    // keeps its own heading.
    if (cellX + cellY != -2) {
        at = CellToWorld(cellX, cellY);
        at.y = EffectGroundHeight(at) + heightOffset;
    } else if (CCharacter* c = FindCharacter(target)) {
        at = c->IsSeated() ? c->GetAnchorPosition() : c->GetPosition();
        turn = PlacementHeading(*c);
        // With this bit the effect takes the character's scale on all axes, read again at each
        // call.
        if ((kindFlags & 0x40) != 0) {
            const float s = c->GetCurrentScale();
            scale = {s, s, s};
        }
    } else if (CMapObject* object = CFieldMap::Instance().MapObjects().Find(target); object && object->model) {
        // A map object stands on the ground, turned by its direction.
        at = object->model->local.position;
        at.y = EffectGroundHeight(at);
        // Directions count eighths of a turn: 2 gives 90 degrees, about 1.5708 radians.
        turn = static_cast<float>(object->direction) * 45.0f * kDegreesToRadians;
    } else if (CBaseFreeDispObject* display = CFieldMap::Instance().FreeDisplay().Find(target)) {
        at = display->position;
        turn = 0.0f;
    } else if (CVyrBaseModel* model = HscScriptList::Instance().FindModel(target)) {
        // A scene-script object: its model's position, heading 0.
        at = model->local.position;
        turn = 0.0f;
    } else if (const CVyrBaseModel* dome = DomeOwning(*this, target)) {
        // Only the place comes from the dome; the heading stays the effect's own. Target 4321,
        // unknown elsewhere, lands here, while an ordinary effect with target -1 stays where it
        // was played.
        at = dome->decomposed.position;
    }
    // The place and turn found above are locals. The position and heading fields keep their
    // values, so they serve again once the target is gone.
    UpdateTree(0, at, at, turn, 0.0f, Matrix4{}, Matrix4{}, -1);
}

// Without an owner character the last anchor stays in use. Only x and z of the position are
// written.
void CVyrEffect::UpdateScreenAnchor() {
    if (CCharacter* c = FindCharacter(owner)) {
        anchor = c->IsSeated() ? c->GetAnchorPosition() : c->GetPosition();
        anchor.y = EffectGroundHeight(anchor);
    }
    const EffectCamera& cam = GetEffectCamera();
    const float dx = cam.lookAt.x - cam.eye.x;
    const float dz = cam.lookAt.z - cam.eye.z;
    float a = dx != 0.0f ? std::atan(dz / dx) : 1.5707964f;
    // Turns the view direction by a quarter so that the offset runs sideways. Looking along +x
    // gives -1.5708 and shifts z by -anchorDistance; looking along -x gives +1.5708 and shifts it
    // by +anchorDistance, the same side of the view.
    a += dx < 0.0f ? 1.5707964f : -1.5707964f;
    position.x = std::cos(a) * anchorDistance + anchor.x;
    position.z = std::sin(a) * anchorDistance + anchor.z;
}

// The result tells whether the rotation was written, which only sub-kind 4 can do. The character's
// own point is stored first and remains when a box, bone or second character is missing. The first
// character must not be null; the other may be.
bool CVyrEffect::CharacterPoint(CCharacter* first, CCharacter* other, int32_t subKind, const std::string& bone,
                                Vector3* out, Quaternion* rotation) {
    *out = first->IsSeated() ? first->GetAnchorPosition() : first->GetPosition();
    dxOrientedBox box;
    const bool hasBox = FirstBox(first->GetModel(), &box);
    switch (subKind) {
    // A box centred at 70 and 140 high gives 70 + 70 = 140, or 70 + 21 = 91 for a rider.
    case 1:
        // The top of the body's box; a rider's point sits lower on it.
        if (hasBox) out->y = box.centre.y + box.size.y * 0.5f * (first->IsRiding() ? 0.3f : 1.0f);
        return false;
    case 2:
        if (hasBox) out->y = box.centre.y;
        return false;
    // A point 50 units from the first character towards the other: from x = 100 towards x = 300 it
    // is x = 150. The box's centre, if there is one, then replaces the height.
    case 3:
        if (other != nullptr) {
            const Vector3 to = Normalize(other->GetPosition() - first->GetPosition());
            *out = first->GetPosition() + to * 50.0f;
            if (hasBox) out->y = box.centre.y;
        }
        return false;
    case 4: return GetBonePosition(static_cast<int32_t>(first->GetObjectId()), bone, out, rotation);
    default: return false;
    }
}

void CVyrEffect::AttachToCharacter(int32_t kind, const EffectKey& key, EffectNode& node) {
    // Kind 2 starts from the owner and looks to the target; kind 3 swaps them.
    CCharacter* first = FindCharacter(kind == 2 ? owner : target);
    CCharacter* other = FindCharacter(kind == 2 ? target : owner);
    if (first == nullptr) return;
    Vector3 p;
    Quaternion q;
    const bool turned = CharacterPoint(first, other, key.i[3], key.Bone(), &p, &q);
    node.position = p;
    // Row 3 of the attachment holds the same point as the node's position, so the two are set
    // together.
    node.attach.m[3][0] = p.x, node.attach.m[3][1] = p.y, node.attach.m[3][2] = p.z;
    if (turned) SetAttachRotation(node, q);
}

void CVyrEffect::AttachToObject(const EffectKey& key, EffectNode& node) {
    if (noCull) return;
    const CVyrBaseModel* model = FieldObjectModel(*this, owner);
    if (model == nullptr) return;
    const int32_t subKind = key.i[3];
    if (subKind == 0) return;  // the node keeps its place
    // This point remains when the model has no box, the bone is unknown or the sub-kind is another
    // number.
    Vector3 p = model->decomposed.position;
    dxOrientedBox box;
    if (subKind == 1 && FirstBox(model, &box)) p.y = box.centre.y + box.size.y * 0.5f;
    if (subKind == 2 && FirstBox(model, &box)) p.y = box.centre.y;
    Quaternion q;
    bool turned = false;
    if (subKind == 4) {
        // The first word of the text names a bone of the object's model.
        const std::string text = key.Bone();
        // Without a space, find returns npos and substr keeps the whole text.
        turned = ModelBone(*model, text.substr(0, text.find(' ')), &p, &q);
    }
    node.position = p;
    node.attach.m[3][0] = p.x, node.attach.m[3][1] = p.y, node.attach.m[3][2] = p.z;
    if (turned) SetAttachRotation(node, q);
}

// Kind 1 reads the place from the key, 2 uses the owner and 3 the target. Only an owner may be a
// field object; a target that is no character leaves the node alone.
void CVyrEffect::PlaceNode(EffectNode& node, const EffectKey& key) {
    switch (key.i[0]) {
    case 1: node.position = {key.f[0], key.f[1], key.f[2]}; break;
    case 2:
    case 3:
        if (FindCharacter(key.i[0] == 2 ? owner : target) != nullptr) {
            AttachToCharacter(key.i[0], key, node);
            // Added to the position alone, not to the attachment, and only for characters; a point
            // on a field object gets no offset.
            node.position.y += heightOffset;
        } else if (key.i[0] == 2) {
            AttachToObject(key, node);
        }
        break;
    default: break;
    }
}

void CVyrEffect::MoveNodeToTarget(EffectNode& node, const EffectKey& key, float progress) {
    Vector3 destination = node.position;
    const int32_t kind = key.i[0];
    // The numbering differs from PlaceNode: here 0 is the target and 2 the owner, and the sub-kind
    // sits in i[1] instead of i[3].
    if (kind == 0 || kind == 2) {
        CCharacter* first = FindCharacter(kind == 0 ? target : owner);
        CCharacter* other = FindCharacter(kind == 0 ? owner : target);
        Quaternion q;
        if (first != nullptr) CharacterPoint(first, other, key.i[1], key.Bone(), &destination, &q);
    } else if (kind == 1 && cellX + cellY != -2) {
        destination = CellToWorld(cellX, cellY);
        destination.y = EffectGroundHeight(destination) + heightOffset;
    }
    // Added even when no destination was found, so the node then moves relative to its own place.
    destination = destination + Vector3{key.f[2], key.f[3], key.f[4]};
    progress = JitterDown(progress, key.f[1]);
    // Progress is a share of the distance still left from the node's present place: 0.5 with 100
    // to go moves it 50.
    const Vector3 move = (destination - node.position) * progress;
    node.position = node.position + move;
    node.attach.m[3][0] += move.x, node.attach.m[3][1] += move.y, node.attach.m[3][2] += move.z;
    node.heading2 = GetHeadingXZ(node.position, destination, 1);
    // A half sine lifts the node by the full f[5] at progress 0.5 and by almost nothing at 0 and
    // 1. It comes after the heading, which therefore ignores the lift.
    if (key.f[5] != 0.0f) node.position.y += std::sin(progress * 3.14159265f) * key.f[5];
}

bool CVyrEffect::ModelBone(const dxModel& model, const std::string& name, Vector3* position, Quaternion* rotation) {
    const int32_t bone = model.skeleton.FindBone(name);
    // Both outputs stay untouched on failure, so callers keep the point they had already stored.
    if (name.empty() || bone < 0) return false;
    const Matrix4& m = model.skeleton.WorldMatrix(static_cast<uint32_t>(bone));
    *position = {m.m[3][0], m.m[3][1], m.m[3][2]};
    // The translation is cleared in a copy so that only the turn goes into the quaternion.
    Matrix4 turn = m;
    turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0.0f;
    *rotation = MatrixToQuaternion(turn);
    return true;
}

bool CVyrEffect::GetBonePosition(int32_t id, const std::string& text, Vector3* position, Quaternion* rotation) {
    CCharacter* c = FindCharacter(id);
    if (c == nullptr || text.empty()) return false;
    // One word names a bone of the body model, two a part model (by its
    // file name) and a bone of it; at most 32 characters are read.
    const std::string words = text.substr(0, std::min<size_t>(text.size(), 32));
    const size_t space = words.find(' ');
    if (space == std::string::npos) {
        return c->GetModel() != nullptr && ModelBone(*c->GetModel(), words, position, rotation);
    }
    const std::string partFile = words.substr(0, space);
    // A third word is ignored: "hat.m tip x" has spaces at 5 and 9, so 9 - 5 - 1 = 3 letters give
    // "tip". Without a second space the length is huge and substr stops at the end.
    const std::string bone = words.substr(space + 1, words.find(' ', space + 1) - space - 1);
    for (int32_t part = 0; part < kCharaPartCount; ++part) {
        // The search goes on after a matching part that lacks the model or bone, since another
        // part may have the same file name.
        if (c->GetPartName(part) != partFile) continue;
        const CToonModel* model = c->GetPartModel(part);
        if (model != nullptr && ModelBone(*model, bone, position, rotation)) return true;
    }
    return false;
}

CVyrEffectManager::~CVyrEffectManager() {
    // A manager still holding instances (one never finalized) hands them back here.
    if (GetEFIManager() != nullptr || InstanceCount() > 0) Finalize();
}

bool CVyrEffectManager::Initialize(int32_t mode) {
    events_.clear();
    const bool ok = CEffectManager::Initialize(mode);
    // The skill table is loaded only once the pack index is. A failure of either does not change
    // the result, which speaks for the base manager alone.
    if (ok && LoadEffectPackIndex(GetEffectPackIndex())) LoadSkillEffectTable();
    return ok;
}

void CVyrEffectManager::Finalize() {
    // Cleared before the base class finishes, so an instance destroyed from there on finds no
    // record to remove.
    events_.clear();
    ClearSkillEffectTable();
    CEffectManager::Finalize();
}

void CVyrEffectManager::DestroyEffectObject(CEffect* instance) {
    if (instance == nullptr) return;
    for (auto outer = events_.begin(); outer != events_.end(); ++outer) {
        auto& inner = outer->second;
        // Records are keyed by effect and event, not by instance, so each inner map has to be
        // searched.
        auto it = std::find_if(inner.begin(), inner.end(),
                               [instance](const auto& entry) { return entry.second.instanceId == instance->id; });
        if (it == inner.end()) continue;
        inner.erase(it);
        // Erasing ends the life of the outer iterator; the break that follows keeps the loop from
        // advancing it.
        if (inner.empty()) events_.erase(outer);
        break;
    }
    delete instance;
}

void CVyrEffectManager::AddEventEffect(const EventEffectRecord& record) {
    // A second record for the same pair replaces the first, whose instance StopEventEffects then
    // no longer finds here.
    events_[record.effectId][record.eventKey] = record;
}

// A negative argument matches everything: (1001, -1) stops all events of effect 1001, and (-1, -1)
// stops every recorded one.
void CVyrEffectManager::StopEventEffects(int32_t effectId, int32_t eventKey) {
    // Ids are gathered first because destroying an instance erases from events_, which must not
    // happen while the loops walk it.
    std::vector<int32_t> ids;
    for (const auto& [effect, inner] : events_) {
        if (effectId >= 0 && effect != effectId) continue;
        for (const auto& [key, record] : inner) {
            if (eventKey >= 0 && key != eventKey) continue;
            ids.push_back(record.instanceId);
            if (effectId >= 0 && eventKey >= 0) break;
        }
        if (effectId >= 0 && eventKey >= 0 && !ids.empty()) break;
    }
    for (int32_t id : ids) StopEffect(id);
}

size_t CVyrEffectManager::EventEffectCount() const {
    // Counts records, not effect ids: two events under one effect and one under another give 3.
    size_t n = 0;
    for (const auto& [effect, inner] : events_) n += inner.size();
    return n;
}

CEffectManager& CEffectManager::Instance() {
    if (CEffectManager* global = Global()) return *global;
    static CVyrEffectManager fallback;
    // A static is initialised once, so the fallback is set up on the first call made without a
    // global manager and reused afterwards.
    static const bool initialised = fallback.Initialize(0);
    (void)initialised;
    return fallback;
}

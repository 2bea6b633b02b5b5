/*
 * Runs particle weather for two managers. A description is parsed into a free slot, activation
 * rolls ten waves of motion and sway and loads the texture, and from then on the slot is updated
 * and drawn. A slot's state goes from 0 to 1 to 2, and updating and drawing both skip slots that
 * are not at 2. A particle keeps its own start point, age and wave number, while the wave holds
 * the motion shared by the particles that drew it, so drawing goes wave by wave. Both managers
 * fill the same two draw lists.
 */
#include "field/weather.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/archive/data_archive.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_draw.h"
#include "engine3d/device_wrapper.h"
#include "field/camera.h"
#include "platform/gfx/d3d_constants.h"

namespace {

namespace gfx = platform::gfx;

constexpr ArchiveId kWeatherArchive = 110;
constexpr ArchiveId kWeatherTextureArchive = 113;
constexpr float kWeatherTwoPi = 6.2831855f;

std::unique_ptr<CWeatherManager> g_managers[2];
bool g_creationFails = false;

bool ValidIndex(int32_t index) { return index == 0 || index == 1; }
// Slot 0 is allocated but stays unused, because 0 is the "no slot" result of StartWeather and
// StoreWeatherData.
bool UsableSlot(int32_t slot) { return slot >= 1 && slot < CWeatherManager::kSlots; }

// The fixed seed repeats the same sequence for each new manager. The engine sits behind a shared
// pointer so that copies of the function continue one sequence instead of each replaying it. Draws
// run from 0 to 32767.
WeatherRandom DefaultRandom() {
    auto engine = std::make_shared<std::minstd_rand>(1u);
    return [engine] { return static_cast<int32_t>((*engine)() % 32768u); };
}

}  // namespace

dxPointList& GetWeatherPointList() {
    static dxPointList list;
    return list;
}

dxDrawList3D& GetWeatherQuadList() {
    static dxDrawList3D list;
    return list;
}

CWeatherManager::CWeatherManager() : random_(DefaultRandom()) {
    for (auto& slot : slots_) slot = std::make_unique<Slot>();
}

CWeatherManager::~CWeatherManager() = default;

// A source set through SetRandom may return negative numbers, which would break the remainders
// taken by the callers. Adding 1 before negating maps -1 to 0 and INT32_MIN to 2147483647, where
// plain negation would overflow.
int32_t CWeatherManager::Rand() {
    const int32_t value = random_();
    return value < 0 ? -(value + 1) : value;
}

float CWeatherManager::PickFloat(WeatherRange range) {
    // A reversed pair divides by a negative span: the remainder of the
    // non-negative draw is the one of the span's size, so the pick still
    // lies above the low value. Spans that are not a number or out of the
    // int range pick the low value.
    const float span = std::fabs(std::trunc(range.high - range.low));
    // The pick is the low value plus a whole number below the span, so 2.0 to 5.0 gives 2, 3 or 4,
    // and the reversed pair 5.0 to 2.0 gives 5, 6 or 7. A span under 1 leaves the divisor at 1 and
    // yields the low value, though a random number is still used up.
    int32_t d = 1;
    if (span >= 1.0f && span < 2147483647.0f) d = static_cast<int32_t>(span);
    return range.low + static_cast<float>(Rand() % d);
}

// The difference is taken in 64 bits because two int32 bounds can lie further apart than an int32
// holds. Equal bounds return early, which avoids a remainder by zero and uses no random number. A
// reversed pair counts upward from the first bound (10 and 4 give 10 to 15), so the sum can pass
// INT32_MAX and is clamped.
int32_t CWeatherManager::PickInt(int32_t low, int32_t high) {
    const int64_t d = static_cast<int64_t>(high) - low;
    if (d == 0) return low;
    const int64_t pick = Rand() % (d < 0 ? -d : d) + int64_t{low};
    return static_cast<int32_t>(std::clamp<int64_t>(pick, INT32_MIN, INT32_MAX));
}

void CWeatherManager::CreateLists() {
    GetWeatherPointList().Create(kListBytes, kListElements);
    GetWeatherQuadList().Create(kListBytes, kListElements);
}

void CWeatherManager::ReleaseLists() {
    GetWeatherPointList().Release();
    GetWeatherQuadList().Release();
}

// New slots drop the old descriptions, textures and particles together. The elapsed time, the draw
// count and the random source carry over.
void CWeatherManager::Reset(CCharaMngForCli* characters) {
    characters_ = characters;
    CreateLists();
    for (auto& slot : slots_) slot = std::make_unique<Slot>();
}

void CWeatherManager::Shutdown() {
    for (auto& slot : slots_) slot = std::make_unique<Slot>();
    ReleaseLists();
}

void CWeatherManager::RestoreDeviceObjects() {
    for (int32_t i = 1; i < kSlots; ++i) {
        // The texture is read again by the name kept in the description. Slots cleared by StopAll
        // still hold a description, so theirs is loaded too.
        if (slots_[static_cast<size_t>(i)]->description) LoadTexture(*slots_[static_cast<size_t>(i)]);
    }
    CreateLists();
}

// Only what depends on the device goes. Descriptions, particles and states stay, so active weather
// carries on after RestoreDeviceObjects.
void CWeatherManager::InvalidateDeviceObjects() {
    for (auto& slot : slots_) slot->texture.Release();
    ReleaseLists();
}

int32_t CWeatherManager::StartWeather(const std::string& name, const CCharacter* character) {
    if (character == nullptr) return 0;
    const int32_t index = LoadWeatherData(name);
    // These fields can be set only after the load, which puts a new Slot in place. The centre
    // taken here also serves as the fallback when the character cannot be found later.
    if (index != 0) {
        Slot& slot = GetSlot(index);
        slot.name = name;
        slot.objectId = character->GetObjectIdSigned();
        slot.centre = character->GetPosition();
        slot.follow = kFollowCharacter;
    }
    // A failed load passes 0, which Activate turns away, so no separate branch is needed.
    Activate(index);
    return index;
}

int32_t CWeatherManager::LoadWeatherData(const std::string& name) {
    // The lock lives until the return, because the parser reads straight from the read buffer that
    // the archive call has just filled.
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kWeatherArchive, name.c_str(), &size)) return 0;
    return StoreWeatherData(GetReadBuffer(), size);
}

int32_t CWeatherManager::StoreWeatherData(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size == 0) return 0;
    for (int32_t i = 1; i < kSlots; ++i) {
        Slot& slot = GetSlot(i);
        // The state alone tells whether a slot is free. One cleared by StopAll keeps its old
        // description and texture until it is reused here.
        if (slot.state != 0) continue;
        auto description = std::make_unique<WeatherDescription>();
        std::string error;
        // A damaged description fills no slot.
        if (!ParseWeatherDescription(data, size, description.get(), &error)) return 0;
        // A new Slot resets particles, waves, timer and follow mode at once. It also destroys the
        // object behind the reference above, so the next lines must fetch the slot again.
        slots_[static_cast<size_t>(i)] = std::make_unique<Slot>();
        GetSlot(i).description = std::move(description);
        GetSlot(i).state = 1;
        return i;
    }
    return 0;
}

// Each pick uses up random numbers in a fixed order, and version 2 takes two more per wave. Moving
// a line therefore changes every later value for a given source.
void CWeatherManager::PickWaves(Slot& slot) {
    const WeatherDescription& d = *slot.description;
    for (Wave& w : slot.waves) {
        w = Wave();
        w.velocity = {PickFloat(d.velocity[0]), PickFloat(d.velocity[1]), PickFloat(d.velocity[2])};
        w.curve = {PickFloat(d.curve[0]), PickFloat(d.curve[1]), PickFloat(d.curve[2])};
        w.pointSize = PickFloat(d.pointSize);
        if (d.IsVersion2()) {
            w.quadWidth = PickFloat(d.quadWidth);
            w.quadHeight = PickFloat(d.quadHeight);
        }
        w.amplitude = PickFloat(d.amplitude);
        w.speed = PickFloat(d.speed);
        const float dx = static_cast<float>(Rand() % 100 - 50);
        const float dz = static_cast<float>(Rand() % 100 - 50);
        const float length = std::sqrt(dx * dx + dz * dz);
        // The sway direction is a unit vector in the ground plane: draws of 30 and 40 have length
        // 50 and give 0.6 and 0.8. Two zero draws skip the division and leave the direction as
        // Wave() made it.
        if (length > 0) w.direction = {dx / length, 0, dz / length};
    }
}

// Needs a description in the slot. When the file cannot be read the texture stays released and the
// slot's state is not changed.
void CWeatherManager::LoadTexture(Slot& slot) {
    slot.texture.Release();
    LockKeeper_LoadAndContainer locks;
    uint32_t size = 0;
    if (!ReadArchiveFileToBuffer(kWeatherTextureArchive, slot.description->texture.c_str(), &size)) return;
    LoadTextureWithLoader(slot.texture, GetReadBuffer(), size, TextureLoaderAtlas);
}

void CWeatherManager::Activate(int32_t index) {
    // The range test must come first, since GetSlot indexes unchecked. Requiring state 1 keeps a
    // second call from rolling new waves under living particles.
    if (!UsableSlot(index) || GetSlot(index).state != 1) return;
    Slot& slot = GetSlot(index);
    slot.state = 2;
    PickWaves(slot);
    LoadTexture(slot);
}

void CWeatherManager::StopAll() {
    for (int32_t i = 1; i < kSlots; ++i) {
        Slot& slot = GetSlot(i);
        slot.state = 0;
        for (Particle& p : slot.particles) p.alive = false;
    }
}

// Any mode other than the two named ones leaves the centre where it is, as UpdateCentre then does
// nothing. A change to a free slot does not last, because loading replaces the slot.
void CWeatherManager::ReplaceFollowMode(int32_t from, int32_t to) {
    for (int32_t i = 1; i < kSlots; ++i) {
        if (GetSlot(i).follow == from) GetSlot(i).follow = to;
    }
}

bool CWeatherManager::IsWeatherActive(int32_t key) const {
    for (int32_t i = 1; i < kSlots; ++i) {
        const Slot& slot = GetSlot(i);
        if (slot.state != 2 || !slot.description) continue;
        if (static_cast<int32_t>(slot.description->version) >= 2 && slot.description->weatherKey == key) return true;
    }
    return false;
}

std::vector<std::string> CWeatherManager::GetRunning() const {
    std::vector<std::string> names;
    for (int32_t i = 1; i < kSlots; ++i) {
        if (GetSlot(i).state == 2) names.push_back(GetSlot(i).name);
    }
    return names;
}

// Without a character manager, or when the character is not found, the centre keeps its last
// position and the weather goes on there.
void CWeatherManager::UpdateCentre(Slot& slot) {
    if (slot.follow == kFollowCharacter) {
        if (characters_ == nullptr) return;
        if (const CCharacter* c = characters_->FindChara(slot.objectId)) slot.centre = c->GetPosition();
    } else if (slot.follow == kFollowCamera) {
        slot.centre = GetMainCamera().GetViewRecord().position;
    }
}

void CWeatherManager::Update(float seconds) {
    elapsed_ += seconds;
    for (int32_t i = 1; i < kSlots; ++i) {
        Slot& slot = GetSlot(i);
        if (slot.state == 2 && slot.description) UpdateSlot(slot, seconds);
    }
}

void CWeatherManager::UpdateSlot(Slot& slot, float dt) {
    const WeatherDescription& d = *slot.description;
    UpdateCentre(slot);
    slot.spawnTimer += dt;
    for (Wave& w : slot.waves) {
        w.phase += w.speed * dt;
        // At a full turn the phase restarts at 0 and drops the remainder, which keeps it small
        // however long the weather runs.
        if (w.phase >= kWeatherTwoPi) w.phase = 0;
        w.sine = std::sin(w.phase) * w.amplitude;
        w.offset = {w.direction.x * w.sine, w.direction.y * w.sine, w.direction.z * w.sine};
    }
    const float half = static_cast<float>(d.spawnSide) / 2.0f;
    for (Particle& p : slot.particles) {
        if (!p.alive) continue;
        // The stored offsets rebuild the start point on each update, so the whole spawn square
        // moves with the eye point instead of staying where the particle was born.
        if (slot.follow == kFollowCamera) {
            p.base.x = static_cast<float>(p.offsetX) - half + slot.centre.x;
            p.base.z = static_cast<float>(p.offsetZ) - half + slot.centre.z;
            p.base.y = static_cast<float>(d.heightLow) + slot.centre.y;
        }
        p.age += dt;
        const Wave& w = slot.waves[static_cast<size_t>(p.wave)];
        const float t = p.age;
        // The position is worked out from the age rather than added up per frame, so frame length
        // does not bend the path. The curve counts as a full t squared: velocity 2, curve 0.5 and
        // an age of 4 seconds give (2 + 0.5 * 4) * 4 = 16.
        p.position.x = p.base.x + (w.velocity.x + w.curve.x * t) * t + w.offset.x;
        p.position.y = p.base.y + (w.velocity.y + w.curve.y * t) * t + w.offset.y;
        p.position.z = p.base.z + (w.velocity.z + w.curve.z * t) * t + w.offset.z;
        if (p.age * 1000.0f > p.lifetimeMs) p.alive = false;
    }
    // Spawning after the loop leaves new particles at their start point with age 0 for the coming
    // draw. The timer restarts at 0, so a long frame yields one batch: at an interval of 100 ms, a
    // step of 0.25 s spawns once.
    if (slot.spawnTimer * 1000.0f > d.spawnIntervalMs) {
        slot.spawnTimer = 0;
        Spawn(slot);
    }
}

void CWeatherManager::Spawn(Slot& slot) {
    const WeatherDescription& d = *slot.description;
    const float half = static_cast<float>(d.spawnSide) / 2.0f;
    int32_t revived = 0;
    for (Particle& p : slot.particles) {
        if (!p.alive) {
            p.alive = true;
            p.wave = Rand() % kWaves;
            if (d.spawnSide != 0) {
                // Widening first lets INT32_MIN be negated. A side of 20 gives offsets 0 to 19,
                // which become -10 to 9 around the centre once half the side is taken off.
                const int64_t side = d.spawnSide < 0 ? -static_cast<int64_t>(d.spawnSide) : d.spawnSide;
                p.offsetX = static_cast<int32_t>(Rand() % side);
                p.offsetZ = static_cast<int32_t>(Rand() % side);
                p.base.x = static_cast<float>(p.offsetX) - half + slot.centre.x;
                p.base.z = static_cast<float>(p.offsetZ) - half + slot.centre.z;
            } else {
                // No spawn square: every particle starts at the centre.
                p.offsetX = p.offsetZ = 0;
                p.base.x = slot.centre.x;
                p.base.z = slot.centre.z;
            }
            p.base.y = static_cast<float>(PickInt(d.heightLow, d.heightHigh)) + slot.centre.y;
            p.age = 0;
            p.position = p.base;
            p.lifetimeMs = PickFloat(d.lifetimeMs);
            ++revived;
        }
        // The test follows each particle, living or dead, so a batch ends at perSpawn revivals or
        // at the end of the pool, whichever comes first.
        if (revived >= d.perSpawn) break;
    }
}

uint32_t CWeatherManager::Colour(const Slot& slot, const Particle& p) {
    int32_t percent = 0;
    if (p.lifetimeMs > 0) {
        const float share = p.age * 1000.0f / p.lifetimeMs * 100.0f;
        // Half a second into a 2000 ms life gives 25 percent. A very short life can push the share
        // beyond int32, where the cast would be undefined, so it is capped.
        percent = share >= 2147483647.0f ? 2147483647 : static_cast<int32_t>(share);
    }
    float alpha = WeatherAlphaAt(slot.description->alphaKeys, percent);
    // fmin returns the other operand when one is not a number, so such an alpha becomes 1 before
    // the cast. std::clamp would let it through.
    alpha = std::fmax(0.0f, std::fmin(1.0f, alpha));
    return (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0xFFFFFFu;
}

void CWeatherManager::DrawPoints(const Slot& slot, int32_t wave) {
    dxPointList& list = GetWeatherPointList();
    if (!list.IsCreated() || !list.Begin()) return;
    list.SetTexture(&slot.texture);
    const Wave& w = slot.waves[static_cast<size_t>(wave)];
    CCamera& camera = GetMainCamera();
    for (const Particle& p : slot.particles) {
        if (!p.alive || p.wave != wave || !camera.IsSphereVisible(p.position, w.pointSize)) continue;
        list.DrawPoint(p.position.x, p.position.y, p.position.z, Colour(slot, p));
    }
    // Point size is one device setting for the whole batch, which is why a list holds a single
    // wave. The render state takes the bits of the float, not its rounded value.
    SetRenderStateCached(gfx::D3DRS_POINTSIZE, std::bit_cast<uint32_t>(w.pointSize));
    SetEffectBlendMode(static_cast<int32_t>(slot.description->blendMode));
    list.End();
}

void CWeatherManager::DrawQuads(const Slot& slot, int32_t wave) {
    dxDrawList3D& list = GetWeatherQuadList();
    if (!list.IsCreated() || !list.Begin()) return;
    list.SetTexture(&slot.texture);
    list.SetFrameFlags(4);
    CCamera& camera = GetMainCamera();
    // Half the yaw gives a quaternion about the vertical axis, so the quads turn with the camera
    // but stay upright when it tilts.
    const float half = camera.GetYaw() / 2.0f;
    list.SetOrientation(0, std::sin(half), 0, std::cos(half));
    const Wave& w = slot.waves[static_cast<size_t>(wave)];
    // The mean of the two sizes is never less than half the diagonal, so no quad is culled too
    // early: 3 by 4 gives 3.5 against 2.5.
    const float radius = (w.quadWidth + w.quadHeight) / 2.0f;
    for (const Particle& p : slot.particles) {
        if (!p.alive || p.wave != wave || !camera.IsSphereVisible(p.position, radius)) continue;
        list.DrawQuad(p.position.x, p.position.y, p.position.z, w.quadWidth, w.quadHeight, Colour(slot, p));
    }
    SetEffectBlendMode(static_cast<int32_t>(slot.description->blendMode));
    list.End();
}

void CWeatherManager::Draw() {
    ++draws_;
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    // Particle positions are already in world space, so a world matrix left by earlier drawing
    // would shift them.
    device->SetTransform(gfx::D3DTS_WORLD, gfx::Matrix::Identity());
    for (int32_t i = 1; i < kSlots; ++i) {
        const Slot& slot = GetSlot(i);
        if (slot.state != 2 || !slot.description) continue;
        const WeatherDescription& d = *slot.description;
        const bool quads = d.IsVersion2() && d.drawMode == 1;
        const bool points = !d.IsVersion2() || d.drawMode == 0;
        if (!quads && !points) continue;
        for (int32_t wave = 0; wave < kWaves; ++wave) {
            if (quads) DrawQuads(slot, wave);
            else DrawPoints(slot, wave);
        }
    }
}

bool CreateWeatherManager(int32_t index) {
    if (!ValidIndex(index)) return false;
    if (!g_managers[index]) {
        // The flag matters only when a manager has to be made; an existing one is still reset.
        if (g_creationFails) return false;
        g_managers[index] = std::make_unique<CWeatherManager>();
    }
    g_managers[index]->Reset(CCharaMngForCli::Get());
    return true;
}

void DestroyWeatherManager(int32_t index) {
    if (!ValidIndex(index) || !g_managers[index]) return;
    // Shutdown releases the draw lists, which are static objects and would outlive the manager's
    // destructor.
    g_managers[index]->Shutdown();
    g_managers[index].reset();
}

// The pointer is borrowed and dangles after DestroyWeatherManager, so fetch it anew instead of
// keeping it.
CWeatherManager* GetWeatherManager() { return g_managers[0].get(); }
CWeatherManager* GetWeatherManager2() { return g_managers[1].get(); }
void SetWeatherCreationFails(bool fails) { g_creationFails = fails; }

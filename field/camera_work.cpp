/*
 * Plays timed moves of the main camera from a list of keys, read from comma-separated UTF-16 text
 * or built from one command. A key gives either the look-at side or the eye side of a view, and a
 * scratch camera works out the other. Load installs a list and Start takes over the main camera;
 * then each frame calls Advance to move the clock before Evaluate blends the two keys around it.
 * The camera task copies the result to the main camera until Stop gives the earlier view back. All
 * of this shares one static state, so only one move plays at a time.
 */
#include "field/camera_work.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/fs/base_directory.h"
#include "field/camera.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"

namespace {

constexpr float kDegToRad = 0.017453293f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kYawWrap = 0.017453292f;
constexpr float kCameraWorkPi = 3.14159265f;
const Vector3 kCameraLift{0.0f, 75.0f, 0.0f};

// Running means the clock still advances; active means the move still owns the view, which stays
// so after the last key. The segment being played goes from key index to key index + 1. A
// savedMode of -1 means that no earlier view is stored, and evaluated is the storage behind the
// pointer Evaluate returns, so the next call overwrites it.
struct PlayerState {
    int32_t running = 0;
    int32_t active = 0;
    uint32_t elapsedMs = 0;
    uint32_t segmentStart = 0;
    int32_t index = 0;
    int32_t savedMode = -1;
    int32_t substituteId = 0;
    CameraWorkKeys keys;
    CameraWorkKey saved;
    CameraWorkKey evaluated;
};

PlayerState& Player() {
    static PlayerState state;
    return state;
}

// The field as narrow text: characters outside ASCII end a number.
std::string Narrow(const std::u16string& field) {
    std::string out;
    for (char16_t c : field) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The caller checks that field i exists. Text that is not a number gives 0.
float Float(const std::vector<std::string>& f, size_t i) { return static_cast<float>(std::atof(f[i].c_str())); }
int32_t Int(const std::vector<std::string>& f, size_t i) {
    // Parses in 64 bits and then narrows, so unlike TruncatedInt it does not saturate.
    const long long v = std::strtoll(f[i].c_str(), nullptr, 10);
    return static_cast<int32_t>(v);
}
// The integer part of a decimal field, saturated to the int32 range (0 when it
// is not a number).
int32_t TruncatedInt(const std::vector<std::string>& f, size_t i) {
    const double v = std::trunc(std::atof(f[i].c_str()));
    // Only NaN differs from itself. It is caught here because the clamp below would let it through
    // to the integer cast; the clamp keeps that cast in range, so "1e10" gives 2147483647.
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Returns at least one field, even for an empty line, and keeps empty ones: "1,,3" gives "1", ""
// and "3". Quotes have no special meaning.
std::vector<std::string> SplitFields(const std::u16string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(u',', start);
        fields.push_back(Narrow(line.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start)));
        if (comma == std::u16string::npos) return fields;
        start = comma + 1;
    }
}

// Follow lines hold type, character, yaw, pitch, zoom, duration and flags; the others have x, y, z
// in place of the character. Angles come in degrees and zoom in percent, so 150 becomes 1.5. Only
// the given side of the view is filled, and Complete adds the rest. A line with too few fields
// returns false with the key partly written, so the caller must drop it.
bool ReadKey(const std::vector<std::string>& f, CameraWorkKey* key) {
    key->type = Int(f, 0);
    size_t at = 1;
    if (key->type == CameraWorkKey::kFollow) {
        if (f.size() < 7) return false;
        key->charaId = TruncatedInt(f, 1);
        key->yaw = Float(f, 2) * kDegToRad;
        key->pitch = Float(f, 3) * kDegToRad;
        key->zoom = Float(f, 4) * 0.01f;
        at = 5;
    } else {
        if (f.size() < 9) return false;
        const Vector3 point{Float(f, 1), Float(f, 2), Float(f, 3)};
        if (key->type == CameraWorkKey::kFixedEye) {
            key->eye = point;
            key->eyeYaw = Float(f, 4) * kDegToRad;
            key->eyePitch = Float(f, 5) * kDegToRad;
        } else {
            key->target = point;
            key->yaw = Float(f, 4) * kDegToRad;
            key->pitch = Float(f, 5) * kDegToRad;
        }
        key->zoom = Float(f, 6) * 0.01f;
        at = 7;
    }
    key->durationMs = Int(f, at);
    key->flags = Int(f, at + 1);
    return true;
}

// Turns the yaw by half a circle, since looking from the eye is opposite to looking from the
// target, and drops fractions of a degree: 1 radian is 57.3 degrees, plus 180 is 237.3, kept as
// 237, or 4.136 radians.
float WrappedYaw(float radians) {
    const int64_t degrees = static_cast<int64_t>(radians * kRadToDeg + 180.0f);
    return static_cast<float>(degrees % 360) * kYawWrap;
}

// A scratch camera in the camera-work mode round a target; its eye.
Vector3 OrbitEye(const Vector3& target, float yaw, float pitch, float zoom) {
    // A separate camera leaves the main camera's slots alone. Init comes first because it resets
    // every slot, and the eye is there only after Update. Update also sets this camera's matrices
    // on the device; the camera task evaluates the move before it updates the main camera.
    CCamera scratch;
    scratch.Init();
    scratch.SetMode(CameraWorkPlayer::kCameraWorkMode);
    scratch.SetTarget(target);
    scratch.SetYaw(yaw);
    scratch.SetPitch(pitch);
    scratch.SetZoom(zoom);
    scratch.Update();
    return scratch.GetViewRecord().position;
}

// The character a key follows, or null.
const CCharacter* KeyCharacter(const CameraWorkKey& key) {
    // The substitute flag overrides the key's own id. An id of -1 from either source means the own
    // player.
    const int32_t id = (key.flags & CameraWorkKey::kFlagSubstitute) != 0 ? Player().substituteId : key.charaId;
    if (id == -1) return CCharaMngForCli::GetMyPlayer();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->FindNpc(id) : nullptr;
}

const CCharacter* FindNpc(int32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->FindNpc(id) : nullptr;
}

// A follow key with its character's target (and facing); false without it.
bool Follow(CameraWorkKey* key) {
    const CCharacter* chara = KeyCharacter(*key);
    if (chara == nullptr) return false;
    key->target = chara->GetPosition() + kCameraLift;
    // Adds to the yaw in place, so Follow must work on a copy of a stored key; repeated on the
    // same key, the facing would pile up each frame.
    if ((key->flags & CameraWorkKey::kFlagAddFacing) != 0) key->yaw += chara->GetDirection() * kYawWrap;
    return true;
}

// Fills the side of the view that the text left out. A follow key gets the character's position at
// load time, and stays as it is when the character is not found; Evaluate looks the character up
// again during play.
void Complete(CameraWorkKey* key) {
    if (key->type == CameraWorkKey::kFollow) {
        if (const CCharacter* chara = FindNpc(key->charaId)) {
            key->target = chara->GetPosition() + kCameraLift;
            key->ComputeEye();
        }
    } else if (key->type == CameraWorkKey::kFixedEye) {
        key->ComputeTarget();
    } else {
        key->ComputeEye();
    }
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Blends along the shorter way round. From 6.0 to 0.2 the difference is -5.8, beyond pi, so the
// turn is 0.2 + 6.283 - 6.0 = 0.483 forwards. The result can pass 2 pi or fall below 0, and one
// full turn is the most it corrects.
float LerpYaw(float a, float b, float t) {
    const float d = b - a;
    if (std::fabs(d) > kCameraWorkPi) return b > a ? a + (b - (a + 2.0f * kCameraWorkPi)) * t : a + (b + 2.0f * kCameraWorkPi - a) * t;
    return a + d * t;
}

}  // namespace

void CameraWorkKey::ComputeEye() {
    eye = OrbitEye(target, yaw, pitch, zoom);
    eyeYaw = WrappedYaw(yaw);
    eyePitch = -pitch;
}

void CameraWorkKey::ComputeTarget() {
    yaw = WrappedYaw(eyeYaw);
    pitch = -eyePitch;
    const Vector3 orbit = OrbitEye(eye, yaw, pitch, zoom);
    // OrbitEye treated the eye as the target, so orbit minus eye is the offset from target to eye.
    // Mirroring through the eye gives the true target: eye height 100 and orbit height 150 put the
    // target at height 50.
    target = eye * 2.0f - orbit;
}

CameraWorkKeys ParseCameraWorkText(const uint8_t* data, size_t size) {
    CameraWorkKeys keys;
    if (data == nullptr) return keys;
    std::u16string line;
    // Blank lines, such as the gap between a carriage return and its line feed, add nothing, and a
    // line ReadKey refuses is skipped without ending the parse.
    const auto flush = [&] {
        if (line.empty()) return;
        CameraWorkKey key;
        if (ReadKey(SplitFields(line), &key)) keys.push_back(key);
        line.clear();
    };
    // Each unit is two bytes, low byte first; an odd byte at the end is ignored.
    for (size_t at = 2; at + 1 < size; at += 2) {  // the first unit is the byte-order mark
        const char16_t c = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
        if (c == u'\r' || c == u'\n') flush();
        else line.push_back(c);
    }
    // The last line may lack a line break.
    flush();
    return keys;
}

// Returns 0 and leaves the caller's list untouched on failure; otherwise replaces it and returns
// 1, even when the list is empty.
int32_t ReadCameraWorkFile(const std::string& path, CameraWorkKeys* keys) {
    std::string bytes;
    const platform::ReadStatus status = platform::ReadWholeFile(path, bytes);
    // A missing file reads as empty; one that exists but cannot be read is
    // refused.
    if (status == platform::ReadStatus::Failed) return 0;
    CameraWorkKeys read = ParseCameraWorkText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (CameraWorkKey& key : read) Complete(&key);
    *keys = std::move(read);
    return 1;
}

std::string CameraWorkFilePath(int32_t number) {
    return GetBaseDirectory() + "/" + std::to_string(number) + ".txt";
}

bool CameraWorkPlayer::IsActive() { return Player().active != 0; }
bool CameraWorkPlayer::IsRunning() { return Player().running != 0; }
int32_t CameraWorkPlayer::GetIndex() { return Player().index; }

void CameraWorkPlayer::Load(const CameraWorkKeys& list, bool addCurrent) {
    PlayerState& p = Player();
    // -2 means nothing to carry over, because -1 is already the own player's id. Evaluate must run
    // before the keys are replaced below.
    int32_t carry = -2;
    if (!p.keys.empty() && p.active != 0 && p.index >= static_cast<int32_t>(p.keys.size()) - 1) {
        const CameraWorkKey* state = Evaluate();
        if (state != nullptr && state->type == CameraWorkKey::kFollow) carry = state->charaId;
    }
    p.keys = list;
    if (!addCurrent) return;
    const CCamera& camera = GetMainCamera();
    CameraWorkKey current;
    current.eye = camera.GetViewRecord().position;
    current.yaw = camera.GetYaw();
    current.zoom = camera.GetZoom();
    current.pitch = camera.GetPitch();
    current.target = camera.GetTargetPtr();
    // If the old move ended on a followed character and the new one starts with a follow key, the
    // current view follows that character too, so the blend starts from where it is now and not
    // from a fixed point.
    if (carry >= -1 && !p.keys.empty() && p.keys.front().type == CameraWorkKey::kFollow) {
        current.type = CameraWorkKey::kFollow;
        current.charaId = carry;
    }
    p.keys.push_front(current);
}

// Only loads the move; Start must follow. With addCurrent the camera glides from its present view
// over the command's duration, without it the single key applies at once.
void CameraWorkPlayer::PlayCameraMove(const CameraMoveCommand& c, bool addCurrent) {
    CameraWorkKey k;
    k.type = c.type;
    if (c.type == CameraWorkKey::kFollow) {
        k.yaw = static_cast<float>(c.value4) * kDegToRad;
        k.pitch = static_cast<float>(c.value5) * kDegToRad;
        k.zoom = static_cast<float>(c.value6) * 0.01f;
        k.charaId = c.charaId;
        if (const CCharacter* chara = FindNpc(c.charaId)) {
            k.target = chara->GetPosition() + kCameraLift;
            k.ComputeEye();
        }
    } else if (c.type == CameraWorkKey::kFixedEye) {
        k.eye = {static_cast<float>(c.value1), static_cast<float>(c.value2), static_cast<float>(c.value3)};
        k.eyeYaw = static_cast<float>(c.value4) * kDegToRad;
        k.eyePitch = static_cast<float>(c.value5) * kDegToRad;
        // A fixed eye ignores value6; the zoom here only sets how far ahead the target lies.
        k.zoom = 1.0f;
        k.ComputeTarget();
    } else {
        k.target = {static_cast<float>(c.value1), static_cast<float>(c.value2), static_cast<float>(c.value3)};
        k.yaw = static_cast<float>(c.value4) * kDegToRad;
        k.pitch = static_cast<float>(c.value5) * kDegToRad;
        k.zoom = static_cast<float>(c.value6) * 0.01f;
        k.ComputeEye();
    }
    GetMainCamera().collisionOff = c.collisionOff;
    k.durationMs = c.durationMs;
    k.flags = c.flags;
    Load(CameraWorkKeys{k}, addCurrent);
}

void CameraWorkPlayer::Start(int32_t i) {
    PlayerState& p = Player();
    if (p.keys.empty() || i < 0 || i >= static_cast<int32_t>(p.keys.size())) return;
    CCamera& camera = GetMainCamera();
    // Only the first Start stores the view, so restarting during a move does not replace it with
    // the move's own. The mode is read before it is changed.
    if (p.savedMode < 0) {
        p.savedMode = camera.GetMode();
        camera.SetMode(kCameraWorkMode);
        p.saved.yaw = camera.GetYaw();
        p.saved.zoom = camera.GetZoom();
        p.saved.pitch = camera.GetPitch();
        p.saved.target = camera.GetTargetPtr();
    }
    p.running = 1;
    p.active = 1;
    p.segmentStart = platform::TimeGetTime();
    p.elapsedMs = 0;
    p.index = i;
}

void CameraWorkPlayer::Advance() {
    PlayerState& p = Player();
    if (p.running == 0) return;
    const uint32_t now = platform::TimeGetTime();
    // Unsigned subtraction stays right when the millisecond clock wraps.
    p.elapsedMs = now - p.segmentStart;
    const int32_t last = static_cast<int32_t>(p.keys.size()) - 1;
    // A segment lasts as long as the key it leads to, so the first key's duration is never used.
    // At most one key is passed per call and surplus time is dropped: 1016 ms into a 1000 ms
    // segment, the next starts at 0.
    if (p.index < last && p.elapsedMs >= static_cast<uint32_t>(std::max(p.keys[static_cast<size_t>(p.index) + 1].durationMs, 0))) {
        ++p.index;
        p.segmentStart = now;
        p.elapsedMs = 0;
    }
    if (p.index >= last) p.running = 0;
}

const CameraWorkKey* CameraWorkPlayer::Evaluate() {
    PlayerState& p = Player();
    const int32_t size = static_cast<int32_t>(p.keys.size());
    if (p.active == 0 || p.index < 0 || p.index >= size) return nullptr;
    CameraWorkKey& out = p.evaluated;
    // The last key is held, and a follow key keeps tracking its character.
    if (p.index == size - 1) {
        out = p.keys.back();
        if (out.type == CameraWorkKey::kFollow) Follow(&out);
        return &out;
    }
    CameraWorkKey a = p.keys[static_cast<size_t>(p.index)];
    CameraWorkKey b = p.keys[static_cast<size_t>(p.index) + 1];
    // At 500 of 2000 ms t is 0.25; a duration of zero or less jumps to the end.
    float t = b.durationMs > 0 ? static_cast<float>(p.elapsedMs) / static_cast<float>(b.durationMs) : 1.0f;
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    out = CameraWorkKey{};
    out.pitch = Lerp(a.pitch, b.pitch, t);
    out.zoom = Lerp(a.zoom, b.zoom, t);
    // In a blended result this is the time elapsed in the segment, not its length.
    out.durationMs = static_cast<int32_t>(p.elapsedMs);
    const CCamera& camera = GetMainCamera();
    if (a.type == CameraWorkKey::kFollow) {
        if (Follow(&a)) {
            a.ComputeEye();
        } else {
            a.target = camera.GetTargetPtr();
            a.eye = camera.GetViewRecord().position;
        }
    }
    if (b.type == CameraWorkKey::kFollow) {
        if (Follow(&b)) {
            b.ComputeEye();
        } else {
            // Without its character the end key borrows the start key's place, which is why that
            // one is resolved first; angles and zoom still blend.
            b.target = a.target;
            b.eye = a.eye;
        }
    }
    out.yaw = LerpYaw(a.yaw, b.yaw, t);
    // The end key's type decides what moves in a straight line: the eye, with the target derived
    // from it, or the target.
    if (b.type == CameraWorkKey::kFixedEye) {
        out.eye = a.eye + (b.eye - a.eye) * t;
        out.target = out.eye * 2.0f - OrbitEye(out.eye, out.yaw, out.pitch, out.zoom);
        out.type = CameraWorkKey::kFixedEye;
    } else {
        out.target = a.target + (b.target - a.target) * t;
        out.type = b.type;
    }
    return &out;
}

void CameraWorkPlayer::Stop() {
    PlayerState& p = Player();
    if (p.savedMode >= 0) {
        CCamera& camera = GetMainCamera();
        // The mode goes first so that the saved angles and zoom are written last. The keys stay
        // loaded, so Start can play them again.
        camera.SetMode(p.savedMode);
        p.savedMode = -1;
        camera.SetTarget(p.saved.target);
        camera.SetYaw(p.saved.yaw);
        camera.SetZoom(p.saved.zoom);
        camera.SetPitch(p.saved.pitch);
        camera.collisionOff = 0;
    }
    p.running = 0;
    p.active = 0;
}

// Forgets the stored view without restoring it; call Stop first if the main camera should get it
// back.
void CameraWorkPlayer::Reset() { Player() = PlayerState{}; }

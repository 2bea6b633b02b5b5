// Key arrays, key pairs and the rotation helpers of effect nodes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "effect/effect.h"
#include "effect/effect_context.h"

namespace {

// A path track makes one key a frame: a track longer than this is refused
// (no keys) rather than allocating without bound.
constexpr int64_t kMaxPathKeys = 30 * 60 * 10;

// The range test comes first, so a type number outside the known track types gets no keys instead
// of reaching the writers below.
bool TypeHasKeys(int32_t type) { return type >= 0 && type < kTrackTypeCount && type != TRACK_SOUND; }

// Both end frames count: a path from frame 10 to 12 makes 3 keys. The subtraction is widened to 64
// bits so extreme frame numbers can't overflow, and a path that ends before it starts or exceeds
// 18000 frames yields 0.
int64_t KeyCount(const EffectTrackRecord& t) {
    if (t.type != TRACK_PATH) return 2;
    const int64_t n = static_cast<int64_t>(t.endFrame) - t.startFrame + 1;
    return n < 1 || n > kMaxPathKeys ? 0 : n;
}

// No terminator is written; EffectKey::Bone ends the name at the first zero byte or at the end of
// the array.
void CopyBone(const EffectTrackRecord& t, size_t at, EffectKey* k) {
    const std::string bone = t.Text(at, 35);
    std::memcpy(k->bone.data(), bone.data(), bone.size());
}

// Samples a straight line from p0 to p1 once a frame and turns each point about the origin by the
// running angles. Nothing is written when KeyCount is 0.
void WritePathKeys(const EffectTrackRecord& t, const EffectTrackState& s, std::vector<EffectKey>& out) {
    const int64_t n = KeyCount(t);
    float param = t.F32(40);
    float angles[3] = {t.F32(80), t.F32(84), t.F32(88)};
    const Vector3 p0{t.F32(56), t.F32(60), t.F32(64)};
    const Vector3 p1{t.F32(68), t.F32(72), t.F32(76)};
    for (int64_t i = 0; i < n; ++i) {
        EffectKey k;
        k.time = static_cast<float>(t.startFrame + i) * kTickSeconds;
        // Zero on a record's last key, so the end of each path stays visible after BuildNodeKeys
        // joins several records in one array.
        k.continues = i + 1 < n ? 1 : 0;
        // param isn't clamped: 0 gives p0, 1 gives p1, and 1.5 lands half the distance beyond p1.
        const Vector3 p = p0 + (p1 - p0) * param;
        const Vector3 turned = TransformPoint(p, AnglesMatrix(angles));
        k.f[0] = turned.x;
        k.f[1] = turned.y;
        k.f[2] = turned.z;
        out.push_back(k);
        // The steps are added after the key is stored, so the first key holds the start values.
        // With a start of 0 and a step of 0.25, the third key uses 0.5.
        param += t.F32(52);
        for (int a = 0; a < 3; ++a) angles[a] += t.F32(104 + 4 * static_cast<size_t>(a));
    }
    (void)s;
}

// The two keys of every other type: start values in the first, end values
// in the second.
void WritePairKeys(const EffectTrackRecord& t, const EffectTrackState& s, std::vector<EffectKey>& out) {
    EffectKey a, b;
    a.time = static_cast<float>(t.startFrame) * kTickSeconds;
    b.time = static_cast<float>(t.endFrame) * kTickSeconds;
    a.continues = 1;
    // Values that don't change over the track go into both keys, so they read the same from either
    // end of a pair.
    auto both = [&](int value, float v) { a.f[value] = b.f[value] = v; };
    auto bothI = [&](int value, int32_t v) { a.i[value] = b.i[value] = v; };
    switch (t.type) {
    case TRACK_COLOR:
        a.f[0] = t.F32(40), b.f[0] = t.F32(44);
        both(1, t.F32(52));
        a.f[2] = t.F32(60), b.f[2] = t.F32(64);
        a.f[3] = t.F32(76), b.f[3] = t.F32(80);
        a.f[4] = t.F32(92), b.f[4] = t.F32(96);
        break;
    case TRACK_ROTATE:
        for (int i = 0; i < 3; ++i) {
            const size_t o = 4 * static_cast<size_t>(i);
            a.f[i] = t.F32(40 + o);
            // The record holds a rate per frame, not an end angle: a start of 10 and a rate of 2
            // over frames 0 to 30 end at 70.
            b.f[i] = t.F32(40 + o) + static_cast<float>(t.endFrame - t.startFrame) * t.F32(52 + o);
            both(3 + i, t.F32(64 + o));
        }
        break;
    case TRACK_SCALE:
        a.f[0] = t.F32(40), b.f[0] = t.F32(44);
        both(1, t.F32(52));
        for (int i = 0; i < 6; ++i) both(2 + i, t.F32(60 + 4 * static_cast<size_t>(i)));
        break;
    case TRACK_PARTICLE: bothI(0, t.I32(104)); break;
    case TRACK_SHAKE:
        bothI(0, t.I32(40));
        both(0, t.F32(44));
        bothI(1, t.I32(48));
        both(1, t.F32(52));
        bothI(2, t.I32(56));
        break;
    case TRACK_DEPTH:
        bothI(0, t.I32(40));
        both(0, t.F32(44));
        break;
    case TRACK_FLASH:
        a.f[0] = t.F32(40), b.f[0] = t.F32(44);
        both(1, t.F32(52));
        break;
    case TRACK_ANIMATE:
        bothI(0, t.I32(40));
        bothI(1, t.I32(44));
        bothI(2, t.I32(48));
        for (int i = 0; i < 3; ++i) both(i, t.F32(56 + 4 * static_cast<size_t>(i)));
        bothI(3, t.I32(108));
        CopyBone(t, 128, &a);
        b.bone = a.bone;
        break;
    case TRACK_MOVE:
        a.f[0] = t.F32(40), b.f[0] = t.F32(44);
        both(1, t.F32(52));
        bothI(0, t.I32(60));
        bothI(1, t.I32(128));
        // These four come from the track state, not the record, so they must be set before
        // BuildNodeKeys runs; later changes don't reach the finished keys.
        both(2, s.drawnOffset.x);
        both(3, s.drawnOffset.y);
        both(4, s.drawnOffset.z);
        both(5, s.drawnArc);
        CopyBone(t, 148, &a);
        b.bone = a.bone;
        break;
    case TRACK_PARTICLE_B: {
        const int32_t value = t.I32(108);
        const int64_t width = static_cast<int64_t>(value) - t.I32(112);
        int32_t drawn = value;
        if (t.U32(104) != 0 && width > 0) drawn = static_cast<int32_t>(EffectRandOf(width));
        bothI(0, drawn);
        break;
    }
    case TRACK_UVSCROLL:
        a.f[0] = t.F32(40), b.f[0] = t.F32(44);
        for (int i = 0; i < 4; ++i) both(1 + i, t.F32(60 + 4 * static_cast<size_t>(i)));
        break;
    case TRACK_FILTER: bothI(0, t.I32(40)); break;
    // A type without a case still gets its two timed keys, which keeps the count in step with
    // KeyCount.
    default: break;
    }
    out.push_back(a);
    out.push_back(b);
}

}  // namespace

std::string EffectKey::Bone() const { return std::string(bone.data(), strnlen(bone.data(), bone.size())); }

// Within 1 to 30 the exceptions are 8, 9, 10 and 16; anything outside that range is false too.
bool IsUnculledLayer(int32_t layer) {
    return (layer >= 1 && layer <= 7) || (layer >= 11 && layer <= 15) || (layer >= 17 && layer <= 30);
}

// Roll is about z, pitch about x and yaw about y. Rotations don't commute, so changing the nesting
// changes the result.
Matrix4 YawPitchRoll(float yaw, float pitch, float roll) {
    return Multiply(Multiply(RotationAbout(2, roll), RotationAbout(0, pitch)), RotationY(yaw));
}

// Only four cells are written, so this relies on a new Matrix4 being the identity. Through
// TransformPoint, a quarter turn takes +z to +x.
Matrix4 RotationY(float angle) {
    Matrix4 r;
    const float c = std::cos(angle), s = std::sin(angle);
    r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
    return r;
}

// a and b are the two axes that turn into each other: a quarter turn takes y to z for axis 0, and
// x to y for axis 2.
Matrix4 RotationAbout(int axis, float angle) {
    if (axis == 1) return RotationY(angle);
    Matrix4 r;
    const float c = std::cos(angle), s = std::sin(angle);
    const int a = axis == 0 ? 1 : 0, b = axis == 0 ? 2 : 1;
    r.m[a][a] = c, r.m[a][b] = s, r.m[b][a] = -s, r.m[b][b] = c;
    return r;
}

// Treats the point as a row vector with the translation in row 3. There is no divide by w, so it
// doesn't suit projection matrices.
Vector3 TransformPoint(const Vector3& p, const Matrix4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Joins all tracks of one type into the first of them, which then holds the keys and the combined
// window. node.tracks must run parallel to the records. Tracks that have keys or are marked merged
// are skipped, so a second call doesn't rebuild them.
void BuildNodeKeys(EffectNode& node) {
    std::vector<EffectTrackRecord>& records = node.record.tracks;
    for (size_t t = 0; t < records.size(); ++t) {
        EffectTrackState& first = node.tracks[t];
        const int32_t type = records[t].type;
        if (first.merged || !first.keys.empty() || !TypeHasKeys(type)) continue;
        std::vector<size_t> taken;
        int64_t sum = 0;
        int32_t lo = INT32_MAX, hi = 0;
        for (size_t o = t; o < records.size(); ++o) {
            if (records[o].type != type || node.tracks[o].merged) continue;
            taken.push_back(o);
            sum += KeyCount(records[o]);
            lo = std::min(lo, records[o].startFrame);
            hi = std::max(hi, records[o].endFrame);
        }
        // A refused group is left unmerged, so the next track of that type tries again without
        // this one. Five paths of 18000 keys exceed the limit of 72000, but the last four then
        // fit.
        if (sum == 0 || sum > kMaxPathKeys * 4) continue;
        // FindKeyPair scans forward for the first later key, so records must be laid out by start
        // frame, whatever their order in the node. Equal starts keep their record order.
        std::stable_sort(taken.begin(), taken.end(),
                         [&](size_t a, size_t b) { return records[a].startFrame < records[b].startFrame; });
        std::vector<EffectKey> keys;
        keys.reserve(static_cast<size_t>(sum));
        for (size_t o : taken) {
            if (type == TRACK_PATH)
                WritePathKeys(records[o], node.tracks[o], keys);
            else
                WritePairKeys(records[o], node.tracks[o], keys);
            if (o != t) node.tracks[o].merged = true;
        }
        first.keys = std::move(keys);
        // The record's own range may be widened only now, because the writers above read it.
        // Records 30 to 60 and 0 to 20 give keys at 0, 20, 30 and 60, and a range of 0 to 60.
        records[t].startFrame = lo;
        records[t].endFrame = hi;
        first.windowStart = static_cast<float>(lo) * kTickSeconds;
        first.windowEnd = static_cast<float>(hi) * kTickSeconds;
    }
}

// Finds the keys around time t and how far t lies between them; outside the window both pointers
// name the nearest end key with fraction 0. The pointers lead into state.keys, so they last only
// until that array changes.
EffectKeyPair FindKeyPair(const EffectTrackState& state, float t) {
    // Static, so the pointers returned for a track without keys stay valid after the call.
    static const EffectKey kNone;
    EffectKeyPair pair{&kNone, &kNone, 0.0f};
    const std::vector<EffectKey>& k = state.keys;
    if (k.empty()) return pair;
    pair.first = pair.second = &k[0];
    if (k.size() < 2 || t < state.windowStart) return pair;
    if (t >= state.windowEnd) {
        pair.first = pair.second = &k.back();
        return pair;
    }
    for (size_t i = 1; i < k.size(); ++i) {
        // The comparison is strict, so a time exactly on a key starts the pair there with fraction
        // 0. With keys at 1.0 and 3.0, t = 1.5 gives 0.25. In a gap between joined records, the
        // pair spans the gap.
        if (k[i].time > t) {
            pair.first = &k[i - 1];
            pair.second = &k[i];
            const float span = k[i].time - k[i - 1].time;
            pair.fraction = span > 0.0f ? (t - k[i - 1].time) / span : 0.0f;
            return pair;
        }
    }
    // Reached when no key is later than t although the window is still open, as when a refused
    // path widened the window without adding keys.
    pair.first = pair.second = &k.back();
    return pair;
}

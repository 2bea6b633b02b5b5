/*
 * Reads a map's environment file and carries out what it asks for in two stages. Load parses the
 * bytes into chunks, turns them into a MapEnvContent, stores the fog and music request and leaves
 * the rest in pending_, all under mutex_. Tick later takes that work out, once loading is complete
 * and no map change runs, then requests the music and updates the ambient sounds round the player.
 * The ambient list and the sound controller are used without the lock, so they belong to the
 * thread that calls Tick.
 */
#include "field/map_env_record.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "services/loading_state.h"
#include "field/map_change_request.h"
#include "media/bgm_requests.h"
#include "services/util/option_accessors.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "effect/lens_flare.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/le_read.h"
#include "field/field_map.h"
#include "field/map_services.h"
#include "field/ground_attribute.h"
#include "field/scene_script.h"
#include "field/scene_script_file.h"
#include "field/weather.h"
#include "media/sound_manager.h"
#include "platform/gfx/d3d_constants.h"

namespace {

// The sun's glare and flare sprites of the sky's table, shown at once (the
// table comes from the table archive, not a loose file).
void LoadGlareTable(const std::string& name) {
    // A map without a glare table passes an empty name; nothing is loaded or switched on then.
    if (name.empty()) return;
    LoadLensFlare(name.c_str(), false);
    SetLensFlareEnabled(true);
}

// A version 1 chunk header holds type and size; later versions put an item count between them,
// which makes 12 bytes.
constexpr size_t kVersion1Header = 8;
constexpr size_t kLaterHeader = 12;
constexpr size_t kAmbientHeader = 36;
// ReadAmbient uses the first 34 bytes of each entry; the stride still has to be the full 58 to
// reach the next one.
constexpr size_t kAmbientStride = 58;
constexpr size_t kFogBytes = 14;
constexpr size_t kNameListStart = 16;
constexpr size_t kScriptStride = 72;
constexpr size_t kWeatherStride = 84;
constexpr int32_t kTickMs = 30;
constexpr const char* kSnow = "snow.wcd";

using Bytes = std::span<const uint8_t>;

using le::I32;

// The height is 0, so the distance measured in UpdateAmbient also counts how far the listener is
// above or below that level.
Vector3 CellCentre(int32_t column, int32_t row) {
    float x = 0, z = 0;
    CGroundAttribute::CellToWorld(column, row, &x, &z);
    return {x, 0.0f, z};
}

// A first or next repeat interval: shortest plus a random share of the span.
int32_t PickInterval(int32_t shortest, int32_t longest) {
    // The upper end is not reached: 2000 and 5000 give 2000 to 4999. Equal bounds give 0, not the
    // shared value.
    const int32_t span = longest - shortest;
    return span > 0 ? shortest + std::rand() % span : 0;
}

AmbientSound ReadAmbient(Bytes e) {
    AmbientSound s;
    s.soundId = I32(e, 0);
    s.volume = le::F32(e, 4);
    s.minDistance = le::F32(e, 8);
    s.maxDistance = le::F32(e, 12);
    s.radius = le::F32(e, 16);
    s.position = CellCentre(e[20], e[21]);
    s.shortestMs = I32(e, 22);
    s.longestMs = I32(e, 26);
    s.flags = le::U32(e, 30);
    // A reversed range becomes 0 and 0, the pair that StartAmbient and RepeatAmbient take as a
    // request to loop a sound started without 3D.
    if (s.longestMs < s.shortestMs) s.shortestMs = s.longestMs = 0;
    // The first wait is drawn from 0 up to just below the longest, not from the shortest, so the
    // first repeat check may come sooner than later ones. Equal bounds give no wait.
    s.intervalMs = (s.longestMs != s.shortestMs && s.longestMs > 0) ? std::rand() % s.longestMs : 0;
    return s;
}

// The ambient chunk; false when it is too short for its header or for the
// entries it counts.
bool ReadAmbientChunk(Bytes d, MapEnvContent& out) {
    if (d.size() < kAmbientHeader) return false;
    const uint32_t count = le::U32(d, 4);
    // Dividing the room that is left, instead of multiplying the count, keeps a huge count from
    // overflowing past the check. A chunk of 152 bytes has room for (152 - 36) / 58 = 2 entries.
    if (count > (d.size() - kAmbientHeader) / kAmbientStride) return false;
    out.bgmNumber = le::U32(d, 8);
    for (uint32_t i = 0; i < count; ++i) {
        out.ambient.push_back(ReadAmbient(d.subspan(kAmbientHeader + kAmbientStride * i, kAmbientStride)));
    }
    return true;
}

bool ReadFogChunk(Bytes d, FogBlock& fog) {
    if (d.size() < kFogBytes) return false;
    // The file packs the fields with no padding, the colour at offset 2, so they are read one by
    // one and not copied over the struct, whose members are aligned.
    fog.weatherFlag = d[0];
    fog.fogOn = d[1];
    fog.colour = le::U32(d, 2);
    fog.start = le::F32(d, 6);
    fog.end = le::F32(d, 10);
    return true;
}

// Names at a fixed stride after the count; false when the chunk is too
// short for the names it counts. A name ends at a zero byte or its slot.
bool ReadNameList(Bytes d, size_t stride, std::vector<std::string>& names) {
    if (d.size() < kNameListStart) return false;
    const uint32_t count = le::U32(d, 4);
    // The whole list is checked before the first name is read, so a failing chunk adds no names.
    // The subspan calls below rely on this bound.
    if (count > (d.size() - kNameListStart) / stride) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const Bytes slot = d.subspan(kNameListStart + stride * i, stride);
        std::string name;
        for (uint8_t c : slot) {
            if (c == 0) break;
            name.push_back(static_cast<char>(c));
        }
        names.push_back(std::move(name));
    }
    return true;
}

// Built on first use, so a hold can be registered before this file's own globals are set up.
std::map<int32_t, std::function<bool()>>& MapMusicHolds() {
    static std::map<int32_t, std::function<bool()>> holds;
    return holds;
}

bool MapMusicHeld() {
    const auto& holds = MapMusicHolds();
    const auto it = holds.find(GetMapKind(GetCurrentMapId()));
    // A kind with no registered hold lets the music play.
    return it != holds.end() && it->second && it->second();
}

}  // namespace

void SetMapMusicHold(int32_t mapKind, std::function<bool()> holds) {
    if (holds) {
        MapMusicHolds()[mapKind] = std::move(holds);
    } else {
        MapMusicHolds().erase(mapKind);
    }
}

// Each call starts from an empty list, and fewer than 8 bytes leave it empty with version 0. A
// negative count reads no chunks.
bool EseChunkList::Parse(Bytes data) {
    chunks_.clear();
    version_ = 0;
    if (data.size() < 8) return true;
    version_ = le::U32(data, 0);
    const int32_t count = I32(data, 4);
    const size_t header = version_ == 1 ? kVersion1Header : kLaterHeader;
    size_t at = 8;
    for (int32_t i = 0; i < count; ++i) {
        // The subtraction cannot wrap: at starts at 8 in data of at least 8 bytes, and it moves on
        // only after the header and the data have been found to fit.
        if (data.size() - at < header) break;
        EseChunk chunk;
        chunk.type = le::U32(data, at);
        chunk.itemCount = version_ == 1 ? 1 : le::U32(data, at + 4);
        // The size is the header's last field in both layouts: offset 4 of 8 bytes in version 1,
        // offset 8 of 12 in later ones.
        const uint32_t size = le::U32(data, at + header - 4);
        at += header;
        if (size > data.size() - at) break;
        chunk.data.assign(data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
        chunks_.push_back(std::move(chunk));
    }
    return true;
}

const EseChunk* EseChunkList::Find(uint32_t type) const {
    for (const EseChunk& chunk : chunks_) {
        if (chunk.type == type) return &chunk;
    }
    return nullptr;
}

MapEnvContent ReadMapEnvContent(const EseChunkList& list) {
    MapEnvContent c;
    // Runs a reader on the first chunk of a type. A missing chunk and a failed read both give
    // false, but only the failed read counts as dropped.
    auto take = [&](uint32_t type, auto&& read) {
        const EseChunk* chunk = list.Find(type);
        if (chunk == nullptr) return false;
        if (read(Bytes(chunk->data))) return true;
        ++c.droppedChunks;
        return false;
    };
    c.hasAmbient = take(EseChunkList::kAmbient, [&](Bytes d) {
        MapEnvContent partial;
        if (!ReadAmbientChunk(d, partial)) return false;
        c.bgmNumber = partial.bgmNumber;
        c.ambient = std::move(partial.ambient);
        return true;
    });
    c.hasFog = take(EseChunkList::kFog, [&](Bytes d) { return ReadFogChunk(d, c.fog); });
    take(EseChunkList::kSceneScripts, [&](Bytes d) {
        std::vector<std::string> names;
        if (!ReadNameList(d, kScriptStride, names)) return false;
        c.sceneScripts = std::move(names);
        return true;
    });
    c.hasWeather = take(EseChunkList::kWeather, [&](Bytes d) {
        std::vector<std::string> names;
        if (!ReadNameList(d, kWeatherStride, names)) return false;
        c.weather = std::move(names);
        return true;
    });
    c.hasSkyFlag = take(EseChunkList::kSkyFlag, [&](Bytes d) {
        if (d.empty()) return false;
        c.skyFlag = (d[0] & 1) != 0;
        return true;
    });
    const EseChunk* sky = list.Find(EseChunkList::kSkyRecord);
    // A sky record with an item count of 1 is passed over without counting as dropped. Parse gives
    // every version 1 chunk that count, so version 1 files never supply a sky record.
    if (sky != nullptr && sky->itemCount != 1) {
        c.hasSkyRecord = take(EseChunkList::kSkyRecord, [&](Bytes d) { return c.sky.Read(d); });
        if (c.hasSkyRecord && (c.sky.flags & SkyRecord::kGlareGiven) != 0 && !c.sky.glare.empty()) {
            c.glareTable = c.sky.glare + ".csv";
        }
    }
    return c;
}

MapEnvRecord& MapEnvRecord::Instance() {
    static MapEnvRecord record;
    return record;
}

bool MapEnvRecord::Load(Bytes data) {
    EseChunkList list;
    list.Parse(data);
    MapEnvContent c = ReadMapEnvContent(list);
    CFieldMap& field = CFieldMap::Instance();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces all work not yet applied: if two files load before a tick, only the second
        // one's sounds, scripts and weather remain. The music request is kept outside pending_, so
        // it survives a second file that has no ambient chunk.
        pending_ = Pending{};
        pending_.active = true;
        // Set even without an ambient chunk, so that the previous map's sounds are released and
        // replaced by an empty list. The music number, by contrast, changes only when the chunk is
        // there.
        pending_.hasAmbient = true;
        if (c.hasAmbient) {
            bgmNumber_ = c.bgmNumber;
            bgmPending_ = true;
            pending_.ambient = std::move(c.ambient);
        }
        if (c.hasFog) {
            fog_ = c.fog;
            if (c.fog.weatherFlag == 1) pending_.snow = kSnow;
        } else {
            // Only the switch is cleared; the old colour and distances stay but have no effect
            // while it is 0.
            fog_.fogOn = 0;
        }
        pending_.sceneScripts = std::move(c.sceneScripts);
        pending_.stopWeather = true;
        for (const std::string& name : c.weather) pending_.weather.push_back(name + ".wcd");
        pending_.clearGlare = true;
        pending_.glareTable = c.glareTable;
    }
    if (c.hasSkyFlag) field.SetSkyFlag(c.skyFlag);
    SkyMgr& sky = field.GetSky();
    sky.Clear();
    if (c.hasSkyRecord) sky.Setup(c.sky);
    return true;
}

// Acts at once instead of through pending_, and leaves fog, music, ambient sounds and scene
// scripts alone. A part other than 0 or 1 changes nothing.
bool MapEnvRecord::Reload(Bytes data, int32_t part) {
    EseChunkList list;
    list.Parse(data);
    const MapEnvContent c = ReadMapEnvContent(list);
    if (part == 0) {
        if (CWeatherManager* weather = GetWeatherManager()) {
            weather->StopAll();
            for (const std::string& name : c.weather) weather->StartWeather(name + ".wcd", CCharaMngForCli::GetMyPlayer());
        }
    } else if (part == 1) {
        SkyMgr& sky = CFieldMap::Instance().GetSky();
        sky.Clear();
        FreeLensFlare();
        // The sky was cleared above, so a record without kSkyGiven leaves it cleared. Load does
        // not ask for this flag.
        if (c.hasSkyRecord && (c.sky.flags & SkyRecord::kSkyGiven) != 0) sky.Setup(c.sky);
        LoadGlareTable(c.glareTable);
        if (CWeatherManager* weather = GetWeatherManager2()) {
            if (!c.hasWeather) weather->StopAll();
            for (const std::string& name : c.weather) weather->StartWeather(name + ".wcd", CCharaMngForCli::GetMyPlayer());
        }
    }
    return true;
}

// The controller, unless the sound manager that made it has let it go (its
// release at shutdown or a sound device change).
CCtrl_SndSE* MapEnvRecord::LiveControl() {
    // A controller given through SetSoundControl is returned unchecked, so its owner must withdraw
    // it before destroying it. One made by the manager is looked up by address alone, which never
    // touches an object that may be gone.
    if (seControl_ == nullptr || !fromManager_) return seControl_;
    for (const auto& [number, control] : CMgr_3DSound::GetInstance().GetControllers()) {
        if (control.get() == seControl_) return seControl_;
    }
    seControl_ = nullptr;
    fromManager_ = false;
    return nullptr;
}

void MapEnvRecord::ReleaseAmbient() {
    if (CCtrl_SndSE* control = LiveControl()) control->ReleaseAll();
    // Handles are zeroed even when the controller is gone, since they mean nothing to the next
    // one.
    for (AmbientSound& s : ambient_) s.handle = 0;
}

void MapEnvRecord::Reset() {
    ReleaseAmbient();
    ambient_.clear();
    if (CWeatherManager* weather = GetWeatherManager()) weather->StopAll();
    if (CWeatherManager* weather = GetWeatherManager2()) weather->StopAll();
    // Locked only for the shared fields. Dropping pending_ here means that a file loaded but not
    // yet ticked will not start its sounds or scripts after the reset.
    std::lock_guard<std::mutex> lock(mutex_);
    fog_ = FogBlock{};
    pending_ = Pending{};
    bgmPending_ = false;
}

void MapEnvRecord::CreateSoundControl() {
    // Repeated calls keep the live controller, and with it the handles in ambient_; a new one is
    // made only after the old one has gone.
    if (LiveControl() != nullptr) return;
    seControl_ = CMgr_3DSound::GetInstance().CreateSEControl();
    fromManager_ = seControl_ != nullptr;
}

void MapEnvRecord::SetSoundControl(CCtrl_SndSE* control) {
    seControl_ = control;
    fromManager_ = false;
}

// The main thread's share of the last load: the old ambient instances go and
// the new list takes their place; the weather and scene scripts start.
void MapEnvRecord::ApplyPending() {
    Pending p;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!pending_.active) return;
        // The work is moved out so that loading scripts and effects below does not hold up a
        // thread waiting for the lock. The fresh Pending is needed because a move leaves active
        // true, which would apply the same load again on the next tick.
        p = std::move(pending_);
        pending_ = Pending{};
    }
    if (p.hasAmbient) {
        // Must come before the list is replaced, because the handles of the playing sounds exist
        // only in the old entries.
        ReleaseAmbient();
        ambient_ = std::move(p.ambient);
    }
    CWeatherManager* weather = GetWeatherManager();
    if (weather != nullptr && !p.snow.empty()) weather->StartWeather(p.snow, CCharaMngForCli::GetMyPlayer());
    HscScriptList::Instance().Clear();
    for (const std::string& name : p.sceneScripts) LoadSceneScriptFile(name + ".xml");
    if (weather != nullptr && p.stopWeather) weather->StopAll();
    if (weather != nullptr) {
        for (const std::string& name : p.weather) weather->StartWeather(name, CCharaMngForCli::GetMyPlayer());
    }
    if (p.clearGlare) FreeLensFlare();
    LoadGlareTable(p.glareTable);
}

void MapEnvRecord::Tick(float) {
    // Pending work and music wait here, not lost, and the ambient sounds are not updated
    // meanwhile.
    if (!IsLoadingComplete() || IsMapChangeInProgress()) return;
    ApplyPending();
    bool startMusic = false;
    uint32_t music = 0;
    {
        // The request is taken and cleared in one locked step, so each one is acted on once; the
        // hold callback and the player then run without the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (bgmPending_) {
            startMusic = true;
            music = bgmNumber_;
            bgmPending_ = false;
        }
    }
    if (startMusic && !MapMusicHeld()) PlayBgm(static_cast<int32_t>(music));
    if (const CCharacter* player = CCharaMngForCli::GetMyPlayer()) UpdateAmbient(player->GetPosition());
}

// Needs a live controller, which UpdateAmbient has checked. Only kRepeat sounds store a handle,
// and both the release outside the radius and RepeatAmbient work through it.
void MapEnvRecord::StartAmbient(AmbientSound& s) {
    const uint32_t mode = (s.flags & AmbientSound::kSecondKind) != 0 ? 13 : 5;
    const bool keep = (s.flags & AmbientSound::kRepeat) != 0;
    const bool no3D = (s.flags & AmbientSound::kNo3DStart) != 0;
    const Vector3& p = s.position;
    if (keep && no3D) {
        s.handle = seControl_->Create(s.soundId, mode, s.volume);
        if (s.handle == 0) return;
        // With equal distances the radius stands in for both: 10, 10 and radius 50 are passed as
        // 50, 50, 50.
        const bool same = s.minDistance == s.maxDistance;
        seControl_->SetAttenuation(s.handle, 4, same ? s.radius : s.minDistance, same ? s.radius : s.maxDistance,
                                   s.radius);
        seControl_->SetPosition(s.handle, p.x, p.y, p.z);
        seControl_->Play(s.handle, s.shortestMs == 0 && s.longestMs == 0 ? CCtrl_SndSE::kLoop : 0);
    } else if (no3D) {
        seControl_->CreateAndPlay(s.soundId, (s.flags & AmbientSound::kSecondKind) != 0 ? 8 : 0, s.volume, 0.0f);
    } else if (keep) {
        s.handle = seControl_->Create3D(s.soundId, mode, p.x, p.y, p.z, s.minDistance, s.maxDistance, s.radius,
                                        s.volume);
        if (s.handle != 0) seControl_->PlayPositional(s.handle, 0);
    } else {
        seControl_->Create3DAndPlay(s.soundId, mode, p.x, p.y, p.z, s.minDistance, s.maxDistance, s.radius, s.volume);
    }
}

void MapEnvRecord::RepeatAmbient(AmbientSound& s) {
    if ((s.flags & AmbientSound::kRepeat) == 0) return;
    // Counts a fixed 30 ms per call, whatever time has really passed. An interval of 100 runs out
    // on the fourth call, at 120.
    s.elapsedMs += kTickMs;
    if (s.elapsedMs <= s.intervalMs) return;
    s.elapsedMs = 0;
    // With the interval at 0, a sound still playing is asked again on every call until it
    // finishes. The next interval is picked as it restarts, so waiting time counts from the start
    // of play, not from its end.
    s.intervalMs = 0;
    if (!seControl_->IsFinished(s.handle)) return;
    s.intervalMs = PickInterval(s.shortestMs, s.longestMs);
    if ((s.flags & AmbientSound::kNo3DStart) != 0) {
        seControl_->Play(s.handle, s.shortestMs == 0 && s.longestMs == 0 ? CCtrl_SndSE::kLoop : 0);
    } else {
        seControl_->PlayPositional(s.handle, 0);
    }
}

void MapEnvRecord::UpdateAmbient(const Vector3& listener) {
    if (LiveControl() == nullptr) {
        // Zeroed handles let sounds within range start afresh once there is a controller again.
        for (AmbientSound& s : ambient_) s.handle = 0;
        return;
    }
    const bool soundOn = IsSoundEffectOn();
    for (AmbientSound& s : ambient_) {
        const float d = Length(s.position - listener);
        if (s.handle != 0) {
            // A listener exactly at the radius counts as outside, here and in the start test
            // below, so a sound cannot be released and started in turn while the listener stands
            // still. Switching sound effects off releases the kept sounds too.
            if (d >= s.radius || !soundOn) {
                seControl_->Release(s.handle);
                s.handle = 0;
            } else {
                RepeatAmbient(s);
            }
        } else if (d < s.radius && soundOn) {
            StartAmbient(s);
        }
    }
}

// Returns a copy, so the caller sees one consistent block even if a load replaces it straight
// afterwards.
FogBlock MapEnvRecord::GetFogBlock() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fog_;
}

void MapEnvRecord::SetFogSwitch(uint8_t on) {
    std::lock_guard<std::mutex> lock(mutex_);
    fog_.fogOn = on;
}

uint32_t MapEnvRecord::GetBgmNumber() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bgmNumber_;
}

bool MapEnvRecord::IsBgmPending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bgmPending_;
}

std::vector<AmbientSound> MapEnvRecord::GetAmbientSounds() const { return ambient_; }

bool MapEnvRecord::HasPendingWork() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Music is not covered: IsBgmPending can still be true when this is false.
    return pending_.active;
}

void ApplyMapFog() {
    const FogBlock fog = MapEnvRecord::Instance().GetFogBlock();
    if (fog.fogOn == 0) {
        SetRenderStateCached(platform::gfx::D3DRS_FOGENABLE, 0);
        return;
    }
    uint32_t start = 0, end = 0;
    // Direct3D takes these two states as the bit pattern of a float in a 32-bit word, so 1.0f must
    // go in as 0x3F800000; a numeric cast would pass 1.
    std::memcpy(&start, &fog.start, 4);
    std::memcpy(&end, &fog.end, 4);
    SetRenderStateCached(platform::gfx::D3DRS_FOGENABLE, 1);
    SetRenderStateCached(platform::gfx::D3DRS_FOGVERTEXMODE, 3);
    SetRenderStateCached(platform::gfx::D3DRS_FOGCOLOR, fog.colour);
    SetRenderStateCached(platform::gfx::D3DRS_FOGSTART, start);
    SetRenderStateCached(platform::gfx::D3DRS_FOGEND, end);
}

#pragma once
// The map environment file (".ese"): a list of typed chunks that carry the
// map's music and ambient sounds, its fog, the weather and scene scripts to
// start, the sky flag and the sky record. MapEnvRecord keeps what lasts from
// one file: the music to start, the ambient sounds with their controller and
// the fog block that ApplyMapFog sets on the device.
//
// The map load parses the file on the loading job's worker. What belongs to
// the main thread (the sound controller, the weather, the scene scripts, the
// glare table) is kept as the record's pending work and applied by the first
// environment tick after the load, before the map is shown; the fog block,
// the sky flag and the sky set-up are done on the worker, under the record's
// own lock where the main thread reads them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/math/vector_types.h"
#include "field/sky.h"

class CCtrl_SndSE;

struct EseChunk {
    uint32_t type = 0;
    uint32_t itemCount = 1;
    std::vector<uint8_t> data;  // the chunk's own copy
};

class EseChunkList {
public:
    enum Type : uint32_t { kAmbient = 1, kFog = 2, kSceneScripts = 3, kWeather = 4, kSkyFlag = 5, kSkyRecord = 6 };

    // Reads the version, the count and the chunks in file order; always
    // true. A chunk whose header or data runs past the end ends the list
    // there (what came before is kept).
    bool Parse(std::span<const uint8_t> data);
    // The first chunk of the type, or null.
    const EseChunk* Find(uint32_t type) const;
    void Clear() { chunks_.clear(); }
    size_t Count() const { return chunks_.size(); }
    uint32_t Version() const { return version_; }

private:
    uint32_t version_ = 0;
    std::vector<EseChunk> chunks_;
};

// One ambient entry of the file, 58 bytes.
struct AmbientSound {
    static constexpr uint32_t kRepeat = 0x1;
    static constexpr uint32_t kNo3DStart = 0x2;
    static constexpr uint32_t kSecondKind = 0x4;

    int32_t handle = 0;  // 0: not playing
    int32_t soundId = 0;
    Vector3 position;
    float volume = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float radius = 0.0f;
    uint32_t flags = 0;
    int32_t elapsedMs = 0;
    int32_t intervalMs = 0;
    int32_t shortestMs = 0;
    int32_t longestMs = 0;
};

// The 14 bytes of the fog chunk.
struct FogBlock {
    uint8_t weatherFlag = 0;
    uint8_t fogOn = 0;
    uint32_t colour = 0;
    float start = 0.0f;
    float end = 0.0f;
};

// Everything a parsed file asks for, each member present only when its chunk
// was there and whole.
struct MapEnvContent {
    bool hasAmbient = false;
    uint32_t bgmNumber = 0;
    std::vector<AmbientSound> ambient;
    bool hasFog = false;
    FogBlock fog;
    std::vector<std::string> sceneScripts;
    bool hasWeather = false;
    std::vector<std::string> weather;
    bool hasSkyFlag = false;
    bool skyFlag = false;
    bool hasSkyRecord = false;
    SkyRecord sky;
    std::string glareTable;  // set when the sky record gives one (flag bit 1)
    int32_t droppedChunks = 0;
};

// Turns a parsed list into its content; chunks too short for what they
// declare are dropped (counted in droppedChunks). Ambient positions are the
// centres of their cells on the current ground grid.
MapEnvContent ReadMapEnvContent(const EseChunkList& list);

class MapEnvRecord {
public:
    static MapEnvRecord& Instance();

    // Parses and applies a whole file; always true.
    bool Load(std::span<const uint8_t> data);
    // Applies the weather (part 0) or the sky and second weather (part 1) of
    // a file again; main thread; always true.
    bool Reload(std::span<const uint8_t> data, int32_t part);
    // Releases the ambient sounds, stops both weathers, zeroes the fog.
    void Reset();
    void CreateSoundControl();
    void SetSoundControl(CCtrl_SndSE* control);
    CCtrl_SndSE* GetSoundControl() { return LiveControl(); }

    // Per frame on the main thread: the pending work of the last load, the
    // music once loading is over, then the ambient sounds round the player.
    void Tick(float seconds);
    void UpdateAmbient(const Vector3& listener);

    FogBlock GetFogBlock() const;
    // The fog block's switch alone (the stage camera's free views turn it
    // off and back); the next map's file sets it again.
    void SetFogSwitch(uint8_t on);
    uint32_t GetBgmNumber() const;
    bool IsBgmPending() const;
    // A copy of the ambient list (main thread).
    std::vector<AmbientSound> GetAmbientSounds() const;
    bool HasPendingWork() const;

private:
    struct Pending {
        bool active = false;
        bool hasAmbient = false;
        std::vector<AmbientSound> ambient;
        bool stopWeather = false;
        std::string snow;  // "snow.wcd" when the fog chunk asks for it
        std::vector<std::string> weather;
        std::vector<std::string> sceneScripts;
        bool clearGlare = false;
        std::string glareTable;
    };
    CCtrl_SndSE* LiveControl();
    void ApplyPending();
    void ReleaseAmbient();
    void StartAmbient(AmbientSound& sound);
    void RepeatAmbient(AmbientSound& sound);

    mutable std::mutex mutex_;  // guards fog_, bgm and pending_
    FogBlock fog_;
    uint32_t bgmNumber_ = 0;
    bool bgmPending_ = false;
    Pending pending_;
    CCtrl_SndSE* seControl_ = nullptr;
    bool fromManager_ = false;  // made by the sound manager, which owns it
    std::vector<AmbientSound> ambient_;  // main thread only
};

// Sets the device fog from the map's fog block (fog off without one).
void ApplyMapFog();

// Whether the state of a map kind holds the map's own music back (it plays
// music of its own). The map's request is then dropped, not deferred. The
// game layer registers one per kind at start-up; null removes it.
void SetMapMusicHold(int32_t mapKind, std::function<bool()> holds);

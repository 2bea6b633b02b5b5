#pragma once
// The field's two weather managers, each owned by its weather task: up to
// nine weather descriptions at once, drawn as particles around a followed
// character or the camera's eye point.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine3d/draw_list.h"
#include "engine3d/math3d.h"
#include "engine3d/texture.h"
#include "field/weather_file.h"

class CCharacter;
class CCharaMngForCli;

// Whole numbers from 0 up, as the C library's rand gives them.
using WeatherRandom = std::function<int32_t()>;

class CWeatherManager {
public:
    static constexpr int32_t kSlots = 10;  // 1..9 used
    static constexpr int32_t kParticles = 1024;
    static constexpr int32_t kWaves = 10;
    static constexpr uint32_t kListBytes = 10000;
    static constexpr uint32_t kListElements = 1024;
    enum Follow : int32_t { kFollowCharacter = 0, kFollowCamera = 2 };

    struct Particle {
        bool alive = false;
        Vector3 base, position;
        int32_t wave = 0;
        float lifetimeMs = 0;
        float age = 0;
        int32_t offsetX = 0, offsetZ = 0;
    };
    struct Wave {
        Vector3 velocity, curve;
        float pointSize = 0, quadWidth = 0, quadHeight = 0, amplitude = 0, speed = 0;
        Vector3 direction, offset;
        float phase = 0, sine = 0;
    };
    struct Slot {
        std::string name;
        std::unique_ptr<WeatherDescription> description;
        dxTexture texture;
        std::array<Particle, kParticles> particles{};
        std::array<Wave, kWaves> waves{};
        int32_t state = 0;  // 0 free, 1 loaded, 2 active
        float spawnTimer = 0;
        int32_t follow = kFollowCharacter;
        Vector3 centre;
        int32_t objectId = 0;
    };

    CWeatherManager();
    ~CWeatherManager();
    CWeatherManager(const CWeatherManager&) = delete;
    CWeatherManager& operator=(const CWeatherManager&) = delete;

    // Keeps the character manager, makes the draw lists and frees every slot.
    void Reset(CCharaMngForCli* characters);
    // Frees the descriptions, the textures and the draw lists.
    void Shutdown();
    // Clears the running weather for a map change.
    void ResetForMapChange() { StopAll(); }
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();

    // Loads the description and starts it following the character; the slot
    // (1..9) or 0 (no character, no file, no free slot).
    int32_t StartWeather(const std::string& name, const CCharacter* character);
    int32_t LoadWeatherData(const std::string& name);
    int32_t StoreWeatherData(const uint8_t* data, uint32_t size);
    void Activate(int32_t slot);
    void StopAll();
    void ReplaceFollowMode(int32_t from, int32_t to);
    bool IsWeatherActive(int32_t key) const;

    void Update(float seconds);
    // Render pass 7.
    void Draw();

    // The source of random numbers (tests give their own).
    void SetRandom(WeatherRandom random) { random_ = std::move(random); }
    const Slot& GetSlot(int32_t slot) const { return *slots_[static_cast<size_t>(slot)]; }
    Slot& GetSlot(int32_t slot) { return *slots_[static_cast<size_t>(slot)]; }
    // Time updated and draws made since the manager was made (the tasks' view).
    float GetElapsed() const { return elapsed_; }
    int32_t GetDraws() const { return draws_; }
    // The file names of the active slots, in slot order.
    std::vector<std::string> GetRunning() const;

private:
    int32_t Rand();
    float PickFloat(WeatherRange range);
    int32_t PickInt(int32_t low, int32_t high);
    void PickWaves(Slot& slot);
    void LoadTexture(Slot& slot);
    void UpdateCentre(Slot& slot);
    void UpdateSlot(Slot& slot, float seconds);
    void Spawn(Slot& slot);
    void DrawPoints(const Slot& slot, int32_t wave);
    void DrawQuads(const Slot& slot, int32_t wave);
    void CreateLists();
    void ReleaseLists();
    static uint32_t Colour(const Slot& slot, const Particle& p);

    std::array<std::unique_ptr<Slot>, kSlots> slots_;
    CCharaMngForCli* characters_ = nullptr;
    WeatherRandom random_;
    float elapsed_ = 0;
    int32_t draws_ = 0;
};

// The two draw lists the managers share.
dxPointList& GetWeatherPointList();
dxDrawList3D& GetWeatherQuadList();

// Creates manager A (index 0) or B (index 1) when absent and resets it;
// false when it cannot be made.
bool CreateWeatherManager(int32_t index);
// Shuts the manager down and deletes it.
void DestroyWeatherManager(int32_t index);
// Manager A or null; manager B or null.
CWeatherManager* GetWeatherManager();
CWeatherManager* GetWeatherManager2();
// Makes the next creations fail (a manager that cannot be made; tests).
void SetWeatherCreationFails(bool fails);

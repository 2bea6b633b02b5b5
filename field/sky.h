#pragma once
// The sky of a map: a dome model and up to three cloud layers that turn
// slowly about the vertical axis, named by the sky record of the map's
// environment file. Set up on the loading worker, updated and drawn on the
// main thread once the load is over.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine3d/draw_object.h"
#include "engine3d/game_model.h"

// The 344-byte sky record of the environment file.
struct SkyRecord {
    static constexpr size_t kSize = 344;
    static constexpr size_t kNameBytes = 64;
    static constexpr uint8_t kSkyGiven = 0x1;
    static constexpr uint8_t kGlareGiven = 0x2;

    std::string dome;
    std::array<std::string, 3> layers;
    std::array<float, 3> speeds{};  // degrees per second
    std::string glare;
    uint8_t flags = 0;

    // From the record's bytes; false (nothing changed) when fewer than 344.
    bool Read(std::span<const uint8_t> bytes);
    // Dome "dome_sky00", layers "dome_cloud00_01".."_03" at 0.1, 0.3 and 0.5.
    static SkyRecord Default();
};

class SkyMgr : public CDrawObject {
public:
    SkyMgr();
    ~SkyMgr() override;

    // Loads the models the record names (the default sky for an empty dome
    // name); a record without flag bit 0 is only stored. False when the dome
    // cannot be loaded.
    bool Setup(const SkyRecord& record);
    void Clear();
    void Update(float seconds);
    void Draw();

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override;
    bool InvalidateDeviceObjects() override;
    bool DeleteDeviceObjects() override;

    SkyRecord GetRecord() const;
    bool HasDome() const;
    int32_t LayerCount() const;
    // The dome on maps of kind 9 and 12 (effects without another owner),
    // else null.
    CVyrBaseModel* GetPublishedDome() const;
    // The effect instance the dome's description attached, or -1.
    int32_t GetDomeEffectInstance() const;
    // The turn of a layer about the vertical axis (tests).
    Quaternion GetLayerRotation(int32_t layer) const;

private:
    bool LoadModels(const SkyRecord& source);
    bool LoadAndStore(const SkyRecord& record);
    void ReleaseModels();

    mutable std::recursive_mutex mutex_;
    SkyRecord record_;
    std::unique_ptr<CVyrBaseModel> dome_;
    CVyrBaseModel* published_ = nullptr;
    std::array<std::unique_ptr<CVyrBaseModel>, 3> layers_;
};

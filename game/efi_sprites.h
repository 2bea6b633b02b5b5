#pragma once
// The in-game interface's small draw objects whose only device resources
// are the textures of their effect definitions: the charge gauge of a long
// (charged) attack and the sprite of furniture that cannot be set. The
// shell keeps one instance of each for the whole run; the player-action code
// loads and draws them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "effect/base_efi.h"
#include "engine3d/draw_object.h"
#include "platform/gfx/direct3d.h"

template <size_t N>
class CEfiDrawObject : public CDrawObject {
public:
    CEfiDrawObject() { SetOwned(false); }  // instances live for the run, never deleted by the device list
    ~CEfiDrawObject() override {
        for (CBaseEFI& efi : efi_) efi.Release();
    }

    bool InitDeviceObjects() override { return true; }
    bool RestoreDeviceObjects() override {
        for (CBaseEFI& efi : efi_) efi.LoadTextures();
        return true;
    }
    bool InvalidateDeviceObjects() override {
        for (CBaseEFI& efi : efi_) efi.ReleaseTextures();
        return true;
    }
    bool DeleteDeviceObjects() override { return true; }

    CBaseEFI& Efi(size_t index) { return efi_.at(index); }
    static constexpr size_t kEfiCount = N;

private:
    std::array<CBaseEFI, N> efi_;
};

class CLongAtkGauge : public CEfiDrawObject<2> {
public:
    std::shared_ptr<platform::gfx::Texture> texture;  // null until loaded
    int32_t id = -1;
    // The charge of the own player's long-range attack: the target, how long
    // it charges (milliseconds) and when it started.
    bool active = false;
    int32_t targetId = 0;
    uint32_t durationMs = 0;
    uint32_t startMs = 0;
    uint32_t elapsedMs = 0;
    void Start(uint32_t duration, uint32_t now) {
        active = true;
        durationMs = duration;
        startMs = now;
        elapsedMs = 0;
    }
    void RestartClock(uint32_t now) {
        startMs = now;
        elapsedMs = 0;
    }
};

class CNotSetFurnitureSprt : public CEfiDrawObject<1> {};

// The one long-attack gauge and the one furniture sprite of the process.
CLongAtkGauge& GetLongAtkGauge();
CNotSetFurnitureSprt& GetNotSetFurnitureSprt();

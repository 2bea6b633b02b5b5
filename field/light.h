#pragma once
// The scene's one directional light: each frame it points along the current
// map's light direction (from the light direction table) and sets the
// device's ambient colour. Previews are lit from the default direction.
#include <cstdint>

#include "core/math/vector_types.h"
#include "core/task/task.h"
#include "platform/gfx/direct3d.h"

constexpr int32_t kLightTaskId = 4;

class CLight {
public:
    static constexpr uint32_t kAmbientColour = 0xFF4C4C4C;

    CLight() { SetDefault(); }
    virtual ~CLight() = default;

    // Directional light: diffuse 0.65, specular 1, ambient 0.3, the default
    // direction; ambient colour 0xFF4C4C4C.
    void SetDefault();
    // Points light 0 along the current map's direction (the default one with
    // reset set), sets and enables it on the device and sets the ambient
    // render state.
    void Apply(int32_t reset);

    const platform::gfx::Light& GetLight() const { return light_; }
    uint32_t GetAmbientColour() const { return ambient_; }

private:
    platform::gfx::Light light_;
    uint32_t ambient_ = kAmbientColour;
};

// The scene light.
CLight& GetLight();

// The normalised (0.5, -0.5, 1.0).
Vector3 DefaultLightDirection();
// The light direction of a map: by its display map id (else its id), then
// the thousand base, then id 0 of the light direction table; the last map's
// answer is kept. With reset set, the default direction.
Vector3 GetMapLightDirection(int32_t mapId, int32_t reset);
// Forgets the kept answer (the table was reloaded; tests).
void ResetLightDirectionCache();

// The light task ("PELD", 4) below parent: CLight::Apply(0) every frame.
TaskNode* CreateLightTask(TaskNode* parent);

#pragma once
// An effect a window plays as a flourish over one of its controls: started
// at a point relative to the window, drawn into the 2D draw list by the
// window's own drawing while the window moves, and stopped after an
// optional time.
#include <cstdint>

namespace vanta {
class CCtrlBase;
}
class dxDrawList;

// Appends a texture-stage-state command while the list records.
void AddDrawListStageState(dxDrawList& list, uint32_t stage, uint32_t state, uint32_t value);

class CPictEffectData {
public:
    CPictEffectData() = default;
    virtual ~CPictEffectData();
    CPictEffectData(const CPictEffectData&) = delete;
    CPictEffectData& operator=(const CPictEffectData&) = delete;

    // Stops what plays, then starts the effect at (x, y) relative to the
    // anchor's top-left corner; endMs of 0 or less plays without an end.
    void Start(int32_t effectId, const vanta::CCtrlBase* anchor, int32_t x, int32_t y, float endMs);
    // Once a frame from the owner window's drawing.
    void Draw();
    void Stop();

    int32_t GetInstanceId() const { return instance_; }
    bool IsPlaying() const { return playing_; }
    float GetElapsed() const { return elapsed_; }

private:
    int32_t instance_ = 0;
    const vanta::CCtrlBase* anchor_ = nullptr;
    bool playing_ = false;
    int32_t x_ = 0;
    int32_t y_ = 0;
    float elapsed_ = 0;
    float end_ = 0;
};

#pragma once
// The flying garden's part models as the shell drives them: the server
// change's camera flight sets them moving.
#include <cstdint>

class CGardenModels {
public:
    // Plays the motion on every part model.
    void PlayMotion(int32_t motion, bool loop);
    int32_t GetMotion() const { return motion_; }  // 0 before any
    bool IsMotionLooping() const { return loop_; }

private:
    int32_t motion_ = 0;
    bool loop_ = false;
};

// The current map's garden models, null on a map without a garden.
CGardenModels* GetGardenModels();
void SetGardenModels(CGardenModels* models);

// Plays the motion on the garden models (nothing without them); loop 1 loops.
void PlayGardenModelMotion(CGardenModels* models, int32_t loop, int32_t motion);

#include "field/garden_models.h"

namespace {
CGardenModels* g_gardenModels = nullptr;
}  // namespace

// The part models themselves come with the castle and garden models; until
// then the set keeps the motion its parts are to play.
void CGardenModels::PlayMotion(int32_t motion, bool loop) {
    motion_ = motion;
    loop_ = loop;
}

CGardenModels* GetGardenModels() { return g_gardenModels; }
void SetGardenModels(CGardenModels* models) { g_gardenModels = models; }

void PlayGardenModelMotion(CGardenModels* models, int32_t loop, int32_t motion) {
    if (models) models->PlayMotion(motion, loop != 0);
}

#include "field/weather.h"

#include <memory>

namespace {

std::unique_ptr<CWeatherManager> g_managers[2];
bool g_creationFails = false;

bool ValidIndex(int32_t index) { return index == 0 || index == 1; }

}  // namespace

bool CreateWeatherManager(int32_t index) {
    if (!ValidIndex(index)) return false;
    if (g_managers[index]) return true;
    if (g_creationFails) return false;
    g_managers[index] = std::make_unique<CWeatherManager>();
    return true;
}

void DestroyWeatherManager(int32_t index) {
    if (!ValidIndex(index) || !g_managers[index]) return;
    g_managers[index]->Shutdown();
    g_managers[index].reset();
}

CWeatherManager* GetWeatherManager() { return g_managers[0].get(); }
CWeatherManager* GetWeatherManager2() { return g_managers[1].get(); }
void SetWeatherCreationFails(bool fails) { g_creationFails = fails; }

// Weather descriptions (".wcd") fed arbitrary bytes: the description is
// stored, activated and run for a few steps, following a character and then
// the camera.
// fuzz-deps: -Wl,--start-group session tools app app_desktop ui_framework windows_login chara $<TARGET_NAME_IF_EXISTS:engine3d> $<TARGET_NAME_IF_EXISTS:ui_toolkit> $<TARGET_NAME_IF_EXISTS:data> $<TARGET_NAME_IF_EXISTS:field> $<TARGET_NAME_IF_EXISTS:game> $<TARGET_NAME_IF_EXISTS:effect> $<TARGET_NAME_IF_EXISTS:protocol> $<TARGET_NAME_IF_EXISTS:media> $<TARGET_NAME_IF_EXISTS:windows_golem> $<TARGET_NAME_IF_EXISTS:windows_item> $<TARGET_NAME_IF_EXISTS:windows_partner> $<TARGET_NAME_IF_EXISTS:windows_social>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes are copied so that a read past their end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    WeatherDescription description;
    ParseWeatherDescription(bytes.data(), bytes.size(), &description, nullptr);
    volatile float sum = WeatherAlphaAt(description.alphaKeys, 50);
    CWeatherManager manager;
    const int32_t slot = manager.StoreWeatherData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    manager.Activate(slot);
    for (int step = 0; step < 4; ++step) {
        if (step == 2) manager.ReplaceFollowMode(CWeatherManager::kFollowCharacter, CWeatherManager::kFollowCamera);
        manager.Update(0.25f);
    }
    sum = sum + static_cast<float>(manager.IsWeatherActive(description.weatherKey));
    manager.Shutdown();
    return 0;
}

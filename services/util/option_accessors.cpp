/*
 * Tests single option bits in the shared client settings on every call, so a changed option shows
 * in the next answer. The voice bit lives in the second flag word, apart from music and effects.
 */
#include "services/util/option_accessors.h"

#include "services/settings/client_settings.h"

namespace {

const SettingsBlock& Settings() { return GetClientSettings().block; }

}  // namespace

bool IsBgmOn() { return Settings().SettingsFlags & kSettingsBGMOn; }
bool IsSoundEffectOn() { return Settings().SettingsFlags & kSettingsSEOn; }
bool IsVoiceOn() { return Settings().SettingsFlags2 & kSettings2VCOn; }

int32_t GetBalloonCharTime() {
    const uint32_t flags = Settings().SettingsFlags;
    // Tested from short to long, so the shortest time wins if several bits are set.
    if (flags & kSettingsBalloonShort) return 150;
    if (flags & kSettingsBalloonNormal) return 300;
    if (flags & kSettingsBalloonLong) return 500;
    return 0;
}

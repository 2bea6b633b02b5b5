#include "windows/war/castle_war_windows.h"

CastleWarRegistration& GetCastleWarRegistration() {
    static CastleWarRegistration registration;
    return registration;
}

MilitaryGaugeData& GetMilitaryGaugeData() {
    static MilitaryGaugeData data;
    return data;
}

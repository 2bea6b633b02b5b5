/*
 * Holds the military gauge's values in one shared object, built on first use.
 */
#include "windows/war/castle_war_windows.h"

MilitaryGaugeData& GetMilitaryGaugeData() {
    static MilitaryGaugeData data;
    return data;
}

/*
 * Hands out one shared, writable record, built with defaults on first use.
 */
#include "chara/own_player_stats.h"

OwnPlayerStats& GetOwnPlayerStats() {
    static OwnPlayerStats stats;
    return stats;
}

/*
 * Holds the one shared GameEntryState, built with its defaults on first use.
 */
#include "services/game_entry_state.h"

GameEntryState& GetGameEntryState() {
    static GameEntryState state;
    return state;
}

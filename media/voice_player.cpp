/*
 * Holds the one shared voice player, built on first use.
 */
#include "media/voice_player.h"

VoicePlayer& GetVoicePlayer() {
    static VoicePlayer player;
    return player;
}

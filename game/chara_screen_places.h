#pragma once
// Where the field's characters (furniture and farm beds too) can be clicked on the screen, written to the
// client log once each has stood still on the screen for a moment:
//   "chara on screen: <object id> <x> <y>"
// in client pixels, the middle of the body's first collision box (what the
// mouse's pick rays test), when no window covers that point. Scripts that drive the client read these lines to
// find a character wherever the camera and the realm put it. A character is
// written again only after its place has moved and settled again, so a still
// view writes nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CharaScreenPlaceLog {
public:
    // How long a place must stay put before it is written.
    static constexpr uint32_t kSettleMs = 500;
    // Moves this small (pixels, either axis) count as standing still.
    static constexpr int32_t kStillPixels = 2;

    struct Sighting {
        int32_t id = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    // One frame's sightings; returns the lines due now (without line ends).
    // A character missing from a frame is forgotten, so it is written again
    // once it is back and settled.
    std::vector<std::string> Observe(const std::vector<Sighting>& seen, uint32_t nowMs);

private:
    struct Track {
        int32_t x = 0, y = 0;
        uint32_t sinceMs = 0;
        bool written = false;
        int32_t writtenX = 0, writtenY = 0;
    };
    std::unordered_map<int32_t, Track> tracks_;
};

// The scripts that drive the client turn the log on with the environment
// variable "VYR_CHARA_PLACES" (any value but "" and "0"); a player's client
// does none of this work.
inline constexpr const char* kCharaPlacesSwitch = "VYR_CHARA_PLACES";

// Once a frame from the input task, when the switch is on: the own player and
// the live, drawn players, NPCs, monsters, pets, golems and combat NPCs that
// have a collision box, through the main camera, inside the viewport; the
// settled ones go to the client log.
void LogSettledCharaScreenPlaces(uint32_t nowMs);
// Forgets what was written and reads the switch again (the input task's start
// and end).
void ResetCharaScreenPlaceLog();
bool CharaScreenPlaceLogOn();

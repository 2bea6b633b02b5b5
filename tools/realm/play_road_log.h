#pragma once
// Lines the realm prints for the records of a player's road through the
// field that a person (or a display test) follows in its output: the leave
// (logout request, its cancel, the end of the countdown, the game logout)
// and the answers to the party invitation's box.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// The line for one record the client sent to the game server; empty for
// records this printout leaves to others (and for short or damaged ones).
std::string PlayRoadLine(const std::vector<uint8_t>& record);

}  // namespace realm

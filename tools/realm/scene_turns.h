// Scene turns: one realm run plays several window scenes to one client, a
// scene each time the client enters the field. The list names the scene
// options of each turn, turns separated by '/', options by ',':
//
//   card-select=1/card-holder=1/dem-parts=1,dem-cost=1
//
// A turn "none" plays no scene of its own: the field as the realm's command
// line has it.
//
// The first turn plays after the scripted map change (the second map
// entry), each further turn after the next map entry (the character taken
// in again from the selection).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace realm {

// One scene option of a turn: its name without the dashes and its value.
using SceneOption = std::pair<std::string, std::string>;
using SceneTurn = std::vector<SceneOption>;

// The turn that sets no scene option.
inline constexpr const char* kPlainTurn = "none";

class SceneTurns {
public:
    // Reads the list; empty when it is malformed (an empty turn, an option
    // without its value, an option outside the scene options).
    static std::optional<SceneTurns> Parse(const std::string& list);

    // The scene options each turn may set.
    static const std::vector<std::string>& SceneOptionNames();

    // The turn the client's map entries start, once: the turn's index and
    // its options when a new turn is due, nothing otherwise (before the
    // second entry, past the last turn, or the turn already given).
    std::optional<std::pair<size_t, SceneTurn>> Due(int mapEntries);

    size_t Count() const { return turns_.size(); }

private:
    std::vector<SceneTurn> turns_;
    int given_ = -1;  // the index of the last turn given
};

}  // namespace realm

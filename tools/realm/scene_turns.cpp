/*
 * Parse checks the whole list up front and gives either a complete set of turns or nothing. Due
 * then hands the turns out by the client's map entry count, with given_ remembering how far it has
 * come.
 */
#include "tools/realm/scene_turns.h"

#include <algorithm>

namespace realm {

namespace {

// Empty parts are kept: "a//b" gives three parts and an empty text gives one. Parse depends on
// this to notice an empty turn.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

const std::vector<std::string>& SceneTurns::SceneOptionNames() {
    static const std::vector<std::string> names = {
        // the card family's windows
        "demic-scene", "card-holder", "card-select", "chip-warehouse", "chip-shop", "dem-parts", "dem-cost",
        "material-scene",
        // the character windows' offers
        "job-switch", "transmigration", "motion-try",
        // the shop family's previews and shops, the stylist's windows
        "cash-shop", "hair-try-on", "face-change", "look-shop", "iris-lottery", "look-change",
        // the item windows' scenes
        "item-scene", "timed-item", "set-expansion", "item-exchange",
        // the another-world windows
        "adventure", "another-talk", "another-group",
        // the war windows
        "abyss", "knight-war", "war-result"};
    return names;
}

std::optional<SceneTurns> SceneTurns::Parse(const std::string& list) {
    SceneTurns turns;
    for (const std::string& turnText : Split(list, '/')) {
        SceneTurn turn;
        // Matches the whole turn, so "none" beside another option is refused for lacking a value.
        // The empty turn is still stored, to hold its place in the count.
        if (turnText == kPlainTurn) {
            turns.turns_.push_back(std::move(turn));
            continue;
        }
        for (const std::string& optionText : Split(turnText, ',')) {
            const size_t equals = optionText.find('=');
            // The first '=' divides name from value, so a value may contain further ones.
            if (equals == std::string::npos || equals == 0 || equals + 1 == optionText.size()) return std::nullopt;
            SceneOption option{optionText.substr(0, equals), optionText.substr(equals + 1)};
            const auto& names = SceneOptionNames();
            if (std::find(names.begin(), names.end(), option.first) == names.end()) return std::nullopt;
            turn.push_back(std::move(option));
        }
        turns.turns_.push_back(std::move(turn));
    }
    return turns;
}

std::optional<std::pair<size_t, SceneTurn>> SceneTurns::Due(int mapEntries) {
    const int index = mapEntries - 2;
    // Entry 2 gives index 0. The negative test comes before the cast to size_t. If the count jumps
    // from 2 to 4, turn 2 is given and turn 1 is passed over for good.
    if (index < 0 || index <= given_ || static_cast<size_t>(index) >= turns_.size()) return std::nullopt;
    given_ = index;
    return std::make_pair(static_cast<size_t>(index), turns_[static_cast<size_t>(index)]);
}

}  // namespace realm

#pragma once
// The set expansion window's side of the realm: with --set-expansion 1 the
// list of expansions that may be set (8362: the stall awning and the lantern
// hall) goes out after the map change; asking for an expansion's details
// (8364) answers its functions (8365), setting one (8366) is granted (8367).
#include <cstdint>
#include <vector>

namespace realm {

std::vector<uint8_t> SetExpansionListRecord();
// The answer to 8364, 8366 or 8363 (nothing for 8363); false for other
// records.
bool AnswerSetExpansion(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out);

}  // namespace realm

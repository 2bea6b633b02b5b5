#pragma once
// The prefix of a part model's motion files, shared by the part motion play
// and the reload job's read-ahead.
#include <cstdint>
#include <string>

// By the part's name: a name whose first underscore comes after its fourth
// character keeps itself up to its third underscore (or all of it and one
// underscore); without a race (0xFF) the name up to its third underscore,
// which it must have; otherwise the type number and the name up to its
// second underscore. Empty when the part has no motion files.
std::string PartMotionPrefix(const std::string& partName, uint8_t race, int32_t typeId);

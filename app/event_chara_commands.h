#pragma once
// The server event commands that act on characters and the theater list:
// a motion played on a character (29), the own player and its pet hidden
// for a scene (35), a player's face changed (39), an expression shown with
// its emotion motion (51), a line of speech over a character a little later
// (52), a character turned (55) and the theater schedule shown (25). The
// values are the command's data words in order, as the command run hands
// them on. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

// False when the code is not one of these commands.
bool RunEventCharaCommand(int32_t code, const std::vector<int64_t>& values, const std::u16string& text);

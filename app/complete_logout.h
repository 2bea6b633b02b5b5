#pragma once
// The end of a logout: the game server's logout answer, the logout countdown
// and the in-game scene tasks call it.

// Tells the account server (message 47, when its connection has room),
// returns to the start-up, clears the logout state, fades the desktop in
// over 1 s, ends the character selection's sub-task, lets the logout golem
// go and disconnects from the game and lobby servers.
void CompleteLogout();

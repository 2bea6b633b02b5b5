#pragma once
// The stamp cards' request to the game server.
#include <cstdint>

// The daily stamp icon's double click (8051, no fields): the server answers
// with the card's state (8053).
int32_t SendEveryDayIconClick();

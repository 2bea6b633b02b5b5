#pragma once
// The theater screen standing in the current field, when the field has one.
// The field that builds the screen model registers it and clears it again
// before the screen goes; the screen command handler drives it.
class CTheaterScreen;

CTheaterScreen* GetFieldTheaterScreen();
void SetFieldTheaterScreen(CTheaterScreen* screen);

#pragma once
// Registers the windows' parts of the story field state (the unit and
// information windows, the minimap markers, the character information
// windows of casts, the item windows' marks), at start-up.
void InstallStoryFieldWindowHooks();

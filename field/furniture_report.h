#pragma once
// The note to the castle's ring that some of its furniture is taken up.

// On a castle map (kinds 12 and 13) of the own ring's castle: logs
// "GAME_FURNITURELIST_HIDE_MSG" when any furniture of the character manager
// is not shown; otherwise nothing.
void ReportHiddenFurniture();

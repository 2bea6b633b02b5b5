#pragma once
// What the route windows hear of the own player's routes: the confirmation
// of a planned walk (the minimap's OK/Cancel box) and every new or cleared
// world route (the auto-run window mirrors it). The map windows install
// them; without one nothing is asked or shown.
void SetRouteConfirmHook(void (*hook)());
void RunRouteConfirmHook();
void SetRouteDisplayHook(void (*hook)());
void RunRouteDisplayHook();

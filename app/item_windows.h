#pragma once
// The windows the item manager tells of its changes, as the shell has them:
// the shortcut bars refresh their item slots when a place changed.
void InstallItemWindowHooks();

// The own player's rules that the item manager asks before it equips, drops
// or moves an item: a state that forbids the action refuses it, the item the
// player is using now stays put, an equipment item waits as the reserved item
// while an attack or a cast runs, and the drop setting skips the question.
void InstallItemActionRules();

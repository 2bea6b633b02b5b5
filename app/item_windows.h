#pragma once
// The windows the item manager tells of its changes, as the shell has them:
// the shortcut bars refresh their item slots when a place changed.
void InstallItemWindowHooks();

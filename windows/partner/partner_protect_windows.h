#pragma once
// Hooks the partner-protect windows into the manager, the close-all and map
// change routines and the device set-up. Called once at start-up.
void RegisterPartnerProtectWindows();

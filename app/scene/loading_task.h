#pragma once
// What the loading task and the logout countdown offer the device set-up
// and the input routing.

// Whether the map loading has finished (true outside a map change).
bool IsLoadingComplete();
void SetLoadingComplete(bool complete);

// The logout countdown's golem model lets go of its device objects before a
// device rebuild and builds them again after it.
void ReleaseLogoutGolemModel();
void RebuildLogoutGolemModel();
bool IsLogoutGolemModelReleased();

#pragma once
// The camera shake that effect keys set each frame and the camera task reads
// and clears: offsets along the camera's up and right axes in world units.

void SetCameraShake(float up, float right);
void GetCameraShake(float* up, float* right);
void ClearCameraShake();
// The shake track's start and end.
inline void ResetCameraShake() { ClearCameraShake(); }

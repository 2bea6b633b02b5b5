#pragma once
// Whether a model part can be seen by the current camera.
#include "core/math/vector_types.h"
#include "engine3d/model.h"

// The six planes of the current camera's view frustum, each with its
// positive side towards the inside.
void SetViewFrustum(const Plane (&planes)[6]);
// No camera: every part counts as visible.
void ClearViewFrustum();

// True when the part's world bounding box lies at least partly inside the
// current camera's frustum.
bool IsModelPartVisible(const dxModelPart& part);

#pragma once
// The field-camera visibility tests of model parts and collision boxes.
#include <array>

#include "engine3d/math3d.h"
#include "engine3d/model.h"

// True when the part's bounding box lies at least partly inside the view
// frustum of the field camera's current slot.
bool IsModelPartInView(const dxModelPart& part);

// True when at least one of the model's collision boxes, in world space, is
// not outside any of the six planes; a model without boxes never is.
bool IsAnyCollisionBoxInFrustum(const std::array<dxPlane, 6>& planes, const dxModel& model);

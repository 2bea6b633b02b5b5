#pragma once
// Model queries shared by the field, character and camera code: the world
// pose of a bone and the queuing of a model's parts at the level of detail
// their distance calls for.
#include "core/math/vector_types.h"

struct dxModel;
struct dxModelPart;
class dxRenderQueue;

// The camera's test of a model part against its view; the game installs it
// at start-up. Without one (null), every part counts as visible.
using ModelPartVisibilityTest = bool (*)(const dxModelPart& part);
void SetModelPartVisibilityTest(ModelPartVisibilityTest test);

// The world pose of the named bone; the identity pose (position 0, rotation
// (0, 0, 0, 1), scale 1) for a null or unknown name.
void GetModelBoneTransform(BoneTransform& out, const dxModel& model, const char* boneName);

// Queues, for every shown part of a shown model, the mesh of the level of
// detail chosen by the viewer's distance to the model; with onlyVisible,
// parts that the installed visibility test rejects are left out.
void AddLodPartsToDrawList(dxRenderQueue& queue, const Vector3& viewer, const dxModel& model, bool onlyVisible);

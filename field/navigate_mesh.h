#pragma once
// The navigation mesh as the field's placements ask it: the height of the
// walkable ground under a point.
#include "core/math/vector_types.h"

class CNavigateMesh {
public:
    // The client's mesh.
    static CNavigateMesh& Instance();
    // The ground height under the point; 0 outside the map and while no mesh
    // is built (this build builds none yet).
    float GetHeightAt(const Vector3& position) const;
};

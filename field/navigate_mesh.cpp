#include "field/navigate_mesh.h"

CNavigateMesh& CNavigateMesh::Instance() {
    static CNavigateMesh mesh;
    return mesh;
}

float CNavigateMesh::GetHeightAt(const Vector3&) const { return 0.0f; }

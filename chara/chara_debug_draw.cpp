// The collision boxes of the field characters as a debugging view.
#include "chara/chara_manager.h"
#include "engine3d/math3d.h"

// The engine's solid debug box (engine3d/primitives.h, which cannot be
// included beside the octree geometry the manager's headers bring in).
int32_t DrawSolidBox(const Vector3 corners[8], uint32_t colour);

void CCharacterManager::DrawCollisionBoxes(uint32_t colour) const {
    for (int32_t i = 0; i <= kCombatNpcs; ++i) {
        for (const auto& [id, chara] : maps_[static_cast<size_t>(i)]) {
            const CToonModel* body = chara->GetModel();
            for (uint32_t b = 0; b < body->CollisionBoxCount(); ++b) {
                dxAABox box;
                if (!body->GetCollisionBoxBounds(b, &box)) continue;
                Vector3 corners[8];
                for (int32_t c = 0; c < 8; ++c)
                    corners[c] = {(c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                                  (c & 4) ? box.max.z : box.min.z};
                DrawSolidBox(corners, colour);
            }
        }
    }
}


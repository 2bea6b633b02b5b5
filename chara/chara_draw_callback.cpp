/*
 * Queues a single character's model in a draw list by way of an installed lookup, adding nothing
 * while there is no lookup, no model or a model without parts, and hands the characters' own list
 * to a callback.
 */
#include "chara/chara_draw_callback.h"

#include "engine3d/model.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"

namespace {
CharaModelLookup g_modelLookup = nullptr;
}  // namespace

void SetCharaModelLookup(CharaModelLookup lookup) { g_modelLookup = lookup; }

bool AddCharaToDrawList(const CCharacter& chara, dxModelDrawList& list) {
    dxModel* model = g_modelLookup ? g_modelLookup(chara) : nullptr;
    if (!model || model->parts.empty()) return false;
    Vector3 at;
    chara.GetPosition(&at.x, &at.y, &at.z);
    list.Add(model, Length(at - GetMainCamera().GetViewRecord().position));
    return true;
}

void CharaMngDrawWithCallback(CharaDrawCallback callback, void* data) {
    if (callback) callback(CharaModelDrawList(), data);
}

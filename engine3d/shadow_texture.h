#pragma once
// The texture the shadowed models take their shadows from, as the owner of
// the shadow map set it (CShadowedModel::SetShadowTexture); null when none.
class dxTexture;

dxTexture* GetModelShadowTexture();

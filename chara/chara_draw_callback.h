#pragma once
// Drawing a character that lives outside the character manager (the golem of
// the logout countdown) through the characters' draw list.
#include "chara/chara_manager.h"

struct dxModel;
class dxModelDrawList;

// The model a character shows, or null while it has none; the character
// code installs the lookup.
using CharaModelLookup = dxModel* (*)(const CCharacter& chara);
void SetCharaModelLookup(CharaModelLookup lookup);

// Adds the character's model to the list at its distance from the current
// camera slot's eye point; false when the character has no model to show.
bool AddCharaToDrawList(const CCharacter& chara, dxModelDrawList& list);

// Calls the callback with the characters' draw list, which the character
// pass then draws.
using CharaDrawCallback = void (*)(dxModelDrawList& list, void* data);
void CharaMngDrawWithCallback(CharaDrawCallback callback, void* data);

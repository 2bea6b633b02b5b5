#pragma once
// The look of a mannequin put on a character the way every mannequin figure
// and preview wears it. Main thread only.
#include "game/mannequin_store.h"

class CClientBaseChara;

// Race, sex, face, emotion, hair (both colour fields), scale and privileges;
// then the parts rebuilt.
void DressMannequinLook(CClientBaseChara& chara, const MannequinLook& look);
// The first 14 models of the look and both weapons.
void DressMannequinEquipment(CClientBaseChara& chara, const MannequinLook& look);

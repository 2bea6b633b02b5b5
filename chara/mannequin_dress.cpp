/*
 * Copies a stored mannequin look onto a character in two separate steps. The first writes the base
 * info and scale and then rebuilds the parts, so the rebuild comes after the new values are in;
 * the second applies the equipment models and both weapons.
 */
#include "chara/mannequin_dress.h"

#include "chara/client_chara.h"
#include "chara/own_player_info.h"

void DressMannequinLook(CClientBaseChara& chara, const MannequinLook& look) {
    chara.SetDead(false);
    CharaBaseInfo& info = chara.GetBaseInfo();
    info.race = static_cast<uint8_t>(look.race);
    info.form = 0;
    info.sex = static_cast<uint8_t>(look.sex);
    info.face = look.face;
    info.expression = static_cast<uint8_t>(look.emotion);
    info.hairStyle = look.hairStyle;
    info.secondHairStyle = look.hairVariant;
    info.hairColour = look.hairColour;
    info.secondHairColour = static_cast<uint8_t>(look.hairColour);
    // The look keeps its scale in thousandths: 1250 becomes 1.25.
    chara.StartScaleChange(static_cast<float>(look.scale) * 0.001f, 0);
    for (size_t i = 0; i < 3; ++i) info.privileges[i] = static_cast<uint8_t>(look.privileges[i]);
    const float scale = chara.GetCurrentScale();
    chara.SetScaleVec(scale, scale, scale);
    chara.RebuildParts();
}

void DressMannequinEquipment(CClientBaseChara& chara, const MannequinLook& look) {
    chara.ApplyEquipment(look.models.data(), MannequinStore::kPlaces, false, true, 0, false);
    // Element 2 of a weapon triple is its type; elements 0 and 1 are its two graphics.
    chara.SetLeftWeaponType(look.leftWeapon[2]);
    chara.SetLeftWeaponGraphic(0, look.leftWeapon[0]);
    chara.SetLeftWeaponGraphic(1, look.leftWeapon[1]);
    chara.SetRightWeaponType(look.rightWeapon[2]);
    chara.SetRightWeaponGraphic(0, look.rightWeapon[0]);
    chara.SetRightWeaponGraphic(1, look.rightWeapon[1]);
}

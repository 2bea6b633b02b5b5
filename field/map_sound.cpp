/*
 * Forwards reading and setting the sound-effect controller to the MapEnvRecord singleton.
 */
#include "field/map_sound.h"

#include "field/map_env_record.h"

CCtrl_SndSE* GetMapSEControl() { return MapEnvRecord::Instance().GetSoundControl(); }
void SetMapSEControl(CCtrl_SndSE* control) { MapEnvRecord::Instance().SetSoundControl(control); }

#include "game/efi_sprites.h"

namespace {
// Built by static initialisation: both take part in every device event.
CLongAtkGauge g_longAtkGauge;
CNotSetFurnitureSprt g_notSetFurnitureSprt;
}  // namespace

CLongAtkGauge& GetLongAtkGauge() { return g_longAtkGauge; }
CNotSetFurnitureSprt& GetNotSetFurnitureSprt() { return g_notSetFurnitureSprt; }

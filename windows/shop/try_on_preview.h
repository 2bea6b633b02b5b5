#pragma once
// The try-on windows' side of trying items on: which window an item's
// preview opens, dressing the outfit character from a look set, and the
// furniture seat with what sits on it.
#include <cstdint>

#include "game/try_on.h"

class CTryOnPreviewWindow;

// The outfit character (310000) dressed from a look set: the drawn items'
// weapon look and pictures, the hair colours, the model reloaded and the
// try-on window's motion played.
void DressTryOnCharacter(const LookSet& outfit, const ItemMasterRecord* tried);
// Opens the preview the item's kind asks for (closing the other try-on
// windows first) and puts the item on it; requester is the asking window's kind.
void PreviewItem(const ItemMasterRecord* item, int32_t requester);
// The equipment try-on window opened in a mode (4: beside the shop browser)
// with the item put on its outfit character, the other try-on windows
// closed first; nothing for an item the item table lacks.
void OpenTryOnWindow(int32_t mode, int32_t itemId);
// The furniture seat (310001) showing the furniture alone, or what sits on
// it (the own figure, the own partner or a monster) for an occupant id.
void SetupFurniturePreview(int32_t furnitureItemId, int32_t occupantId);
// The try-on pair shows the outfit character (selector 0) or the furniture
// seat (1), the other one hidden.
void ShowPreviewPair(CTryOnPreviewWindow& window, uint8_t selector);
// A shop's try-on of one of its goods (the NPC shop, a stall, a golem's
// shop), opened for the requester: hair goods in the hair try-on window when
// the shop offers hair (withHair), appearance items in the appearance try-on
// window, others in the equipment try-on window; furniture stands on the
// seat with what sits on it (linkedId), other goods are put on the outfit
// character unless they are a motion.
void TryOnShopGoods(const ItemMasterRecord& item, int32_t linkedId, int32_t requester, bool withHair);
// Whether the hair table lets the own player wear the hair item; false
// without the own player.
bool OwnPlayerMayWearHair(int32_t itemId);
// The item whose face change the face-change view shows (kinds 5 and 7).
int32_t GetFaceChangePreviewItem();
// Gives the item manager's try-on the windows: whether the part try-on is
// open, the open window's look set, the outfit character's dressing and the
// equipment try-on window's opening.
void InstallTryOnWindowHooks();

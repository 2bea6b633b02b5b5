#pragma once
// Texts of the map objects the player can write on. The map object manager
// finds an object by its id; a text reaches only an object that exists.
#include <cstdint>
#include <string>

// Gives the object its new text; false when no map object has that id.
bool SetMapObjectText(uint32_t mapObjectId, const std::u16string& text);
// Registers an object that takes texts (null text for none yet) and forgets it.
void AddTextMapObject(uint32_t mapObjectId);
void RemoveTextMapObject(uint32_t mapObjectId);
// The object's text; null when it does not exist.
const std::u16string* GetMapObjectText(uint32_t mapObjectId);

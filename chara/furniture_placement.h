#pragma once
// A furniture placement as the castle and garden messages and the field
// give it to the character manager.
#include <cstdint>
#include <string>

struct FurniturePlacement {
    int32_t objectId = 0;         // the castle's centre piece is always 69999
    int32_t furnitureItemId = 0;  // key of the furniture table and the item table
    int32_t cardOrMonsterId = 0;  // 0: none
    int32_t colour = 0;
    int16_t x = 0, y = 0, z = 0;  // world position, y on the ground
    int16_t angleX = 0;
    int16_t direction = 0;  // degrees about the vertical axis
    int16_t angleZ = 0;
    int16_t motionId = 0;
    std::u16string name;
    int32_t ownerValue = 0;
    int32_t placed = 1;  // 0 while the piece is being moved
};

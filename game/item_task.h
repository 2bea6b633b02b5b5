#pragma once
// The item task ("PELD", 7): each frame it lets fresh drops on the ground
// show once their dropper's motion is over; it draws the ground items in the
// map-object pass and the hovered item's label in the late 2D pass.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kItemTaskId = 7;

// Creates and starts the task under the parent; null without one.
TaskNode* CreateItemTask(TaskNode* parent);

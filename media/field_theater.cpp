/*
 * Keeps one unowned pointer to the current theater screen, null until set.
 */
#include "media/field_theater.h"

namespace {
CTheaterScreen* g_fieldTheater = nullptr;
}  // namespace

CTheaterScreen* GetFieldTheaterScreen() { return g_fieldTheater; }
void SetFieldTheaterScreen(CTheaterScreen* screen) { g_fieldTheater = screen; }

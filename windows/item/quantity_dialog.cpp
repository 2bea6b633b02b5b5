#include "windows/item/quantity_dialog.h"

namespace {
bool g_open = false;
}

bool IsItemQuantityDialogOpen() { return g_open; }
void SetItemQuantityDialogOpen(bool open) { g_open = open; }

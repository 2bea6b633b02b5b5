#pragma once
// The item quantity dialog (number entry for splitting and dropping items).

bool IsItemQuantityDialogOpen();
void SetItemQuantityDialogOpen(bool open);

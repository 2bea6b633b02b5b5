#pragma once
// The system windows of the login subsystem as the shell's window registry
// knows them: the privilege notice, the net-cafe windows, the pictures, the
// tutorial guide and the status-icon editor, with their close routines and
// the routines the shell runs by name.
#include <cstdint>
#include <functional>

// Their place in the close-all order (after the heads-up windows).
constexpr int32_t kSystemWindowsCloseOrder = 300;

void RegisterLoginSystemWindows();
// Registers one of them at its place after kSystemWindowsCloseOrder.
void RegisterSystemWindowEntry(const char* name, std::function<void()> close, std::function<bool()> isOpen,
                               int32_t place);

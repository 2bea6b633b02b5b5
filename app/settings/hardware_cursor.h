#pragma once
// The hardware-cursor flag of the render device services: the settings
// loader switches it to the opposite of the "SoftWareCursor" setting.
// (A stand-in until the device services own it.)
void SetHardwareCursor(bool on);
bool IsHardwareCursor();

#pragma once
// The screenshot command's copy of the back buffer, from the engine's device.
// Installs the copy as the screenshot command's picture source.
void InstallScreenshotCapture();

#pragma once
// The partner-protect stage, during which typed characters do not start chat lines.

bool IsPartnerProtectStageRunning();
void SetPartnerProtectStageRunning(bool running);

#include "field/camera_work.h"

// No camera work is ever started yet: the key files and the server's camera
// commands that start them come with the event scripts.
bool CameraWorkPlayer::IsActive() { return false; }
void CameraWorkPlayer::Advance() {}
const CameraWorkKey* CameraWorkPlayer::Evaluate() { return nullptr; }
void CameraWorkPlayer::Stop() {}

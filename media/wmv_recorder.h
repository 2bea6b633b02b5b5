#pragma once
// The gameplay video recorder as the shell uses it.

class CWMVRecorder {
public:
    bool IsRecording() const { return recording_; }
    // Takes the finished frame into the recording.
    void CaptureFrame();

private:
    bool recording_ = false;
};

// The recorder, or null when none exists.
CWMVRecorder* GetWMVRecorder();

// Path of the sound-effect pack, relative to the base directory.
void SetSoundEffectPackPath(const char* path);
const char* GetSoundEffectPackPath();

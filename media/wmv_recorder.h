#pragma once
// The gameplay video recorder and the Windows Media audio player, as the shell uses them.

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

// Creates the audio player bound to the music channel; false leaves no player.
bool CreateAudioPlayer();
void ReleaseAudioPlayer();
bool HasAudioPlayer();

// Path of the sound-effect pack, relative to the base directory.
void SetSoundEffectPackPath(const char* path);
const char* GetSoundEffectPackPath();

#pragma once
// What the NPC talk windows share besides their text: the speaker's portrait
// (a picture of the NPC picture archive, drawn at the bottom of the screen
// behind the window), the look settings that choose portraits and the
// picture frame, and the speaker's motions when a talk starts and ends.
#include <cstdint>
#include <memory>

class CTextureFile;

// Portraits may be drawn: the local switch allows them and the "NpcGrp"
// option does not hide them.
bool NpcTalkPortraitsOn();
// The decorated picture frame: the local switch allows portraits and the
// "TalkWndFrame" option does not ask for the plain frame.
bool NpcTalkPictureFrame();

class NpcTalkPortrait {
public:
    NpcTalkPortrait();
    ~NpcTalkPortrait();
    NpcTalkPortrait(const NpcTalkPortrait&) = delete;
    NpcTalkPortrait& operator=(const NpcTalkPortrait&) = delete;

    // The picture of a portrait group ("<file>.png" of archive 16) with its
    // place code and vertical offset; a missing row, an empty file name or
    // an unreadable picture leave none.
    void Load(int32_t group);
    // Device loss: the texture goes, the group stays for Reload.
    void Release();
    void Reload();
    void Clear();
    bool Loaded() const;
    int32_t Group() const { return group_; }
    // Unscaled, centred at a quarter, half or three quarters of the desktop
    // width (place code 0, 1, 2; any other code at the left edge), its bottom
    // edge on the desktop's bottom moved down by the offset.
    void Draw() const;

private:
    std::unique_ptr<CTextureFile> texture_;
    int32_t group_ = -1;
    int32_t place_ = 0;
    int32_t offset_ = 0;
};

// The speaker's start motion (below 0x8000; looping when an end motion
// follows), once the talk shows.
void PlayNpcTalkStartMotion(int32_t speaker, uint16_t startMotion, uint16_t endMotion);
// After the last page: the NPC's standard motion (end motion 0x8000 or
// more) or the end motion when it differs from the start motion; nothing
// for end motion 0 or an absent speaker. The talk window loops it.
void PlayNpcTalkEndMotion(int32_t speaker, uint16_t startMotion, uint16_t endMotion, bool loop);

#pragma once
// The chat balloons of the minigame room: the last chat line of each player,
// shown over their seat at the card table for a while (3 seconds and the
// balloon time per character). One balloon per name, in arrival order.
#include <cstdint>
#include <list>
#include <string>

struct MinigameChatBalloon {
    std::u16string name;
    std::u16string text;
    float remainingMs = 0.0f;
};

// A new line replaces the text and restarts the time of the speaker's balloon.
void SetChatBalloon(const std::u16string& name, const std::u16string& text);
// Takes the frame time from every balloon; the first one run out is removed
// (at most one a frame).
void AgeChatBalloons(float ms);
const MinigameChatBalloon* FindChatBalloon(const std::u16string& name);
const std::list<MinigameChatBalloon>& MinigameChatBalloons();
void ClearMinigameChatBalloons();
// Draws the speaker's balloon centred on x with its top at y (screen).
void DrawChatBalloon(const std::u16string& name, int32_t centreX, int32_t topY);

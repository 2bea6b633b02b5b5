#pragma once
// The world of the server event commands as the shell has it: the desktop's
// fades and colour overlay, music, the server-stop acknowledgement and the
// server change, event effects, camera works, voice clips, scale changes,
// motion flags and the guide marker; the NPC and event-window commands run
// through the event command messages' executors.
#include "game/server_events.h"

class ShellEventWorld : public EventWorld {
public:
    int32_t FadeMode() override;
    // The NPC talk, choice and text input windows.
    bool TalkWindowExists() override;
    bool AdventureActive() override;
    bool AdventureShown() override;
    void SetAdventureFace(uint32_t face) override;
    bool ChoiceWindowExists() override;
    bool InputWindowExists() override;
    void OpenTalkWindow(const std::u16string& speaker) override;
    void TalkLine(const ReservedMessage& line) override;
    void OpenChoiceWindow(int32_t timeoutMs) override;
    void OpenInputWindow(int32_t kind, const std::u16string& prompt) override;
    void StartFade(int32_t mode, float seconds, bool white, int32_t pattern) override;
    void SetMapChangeHold(int32_t value) override;
    void PlaySoundEffect(int32_t id, float volume) override;
    void Music(int32_t mode, int32_t value) override;
    // Sound effects on the interface's sound player; the jingle is the
    // special music that pauses the streamed one.
    void Sound(int32_t mode, int32_t soundId, const std::array<int32_t, 4>& values) override;
    void PlayJingle(int32_t soundId) override;
    void StopJingle() override;
    bool JingleFinished() override;
    // The server's map change: the warp record becomes the pending map change.
    void Warp(const WarpRecord& record) override;
    void ServerChange(uint8_t kind, int32_t a, int32_t b) override;
    void SendServerStopAck() override;
    void ResetEventView() override;
    // Event effects are kept by the game effect manager under their event
    // key, so that the removal command finds them.
    void PlayEffect(int32_t owner, int32_t effect, int32_t cellX, int32_t cellY, float height, float opacity,
                    float speed, int32_t repeat, int32_t eventKey, bool eventMark) override;
    void RemoveOwnerEffects(int32_t effect, int32_t eventKey) override;
    void Command(int32_t code, const std::vector<int64_t>& values, const std::u16string& text) override;
    // The own player's skill result and details that waited for their turn
    // in the event.
    void CommandRecord(int32_t code, const uint8_t* bytes, size_t size) override;
};

// Installs the shell's world as the event commands' world.
void InstallShellEventWorld();

#pragma once
// Adventure mode and its talk window: while the mode is on, the other game
// windows are hidden and the server event's talk lines are shown in
// `CAdventureWnd`, a wide window along the bottom of the screen with the
// speaker's name and face, an optional NPC portrait above it, and the text
// revealed one character every 50 ms in pages of seven lines. Next (or a
// click on a complete page) turns the page, back goes back; after the last
// page the window hides until the next talk. One global object, main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/guide/npc_talk_picture.h"
#include "windows/minigame/adventure_pages.h"

inline constexpr int32_t kAdventureWndId = 51;
inline constexpr int32_t kAdventureBackId = 7;
inline constexpr int32_t kAdventureNextId = 8;
inline constexpr int32_t kAdventureWidth = 900;
inline constexpr int32_t kAdventureHeight = 276;
inline constexpr int32_t kAdventureRevealMs = 50;

class CAdventureWnd : public CCtrlDialog {
public:
    static CAdventureWnd& Instance();
    // The adventure window exists and is on screen.
    static bool IsShown();
    // Adventure mode runs (the window may be hidden meanwhile).
    static bool IsActive();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    // One talk record: -1 shows the pages, 0 starts a talk, others append.
    void Talk(const AdventureTalk& record);
    // The face picture of the face picture table's row (texture pack 12).
    void SetFace(int32_t id);
    void ReleaseImages();
    void RestoreImages();

    // What the window shows, for tests and the gallery.
    const AdventurePages& Pages() const { return pages_; }
    const std::u16string& SpeakerName() const { return speaker_; }
    bool PageComplete() const { return pageComplete_; }
    // Code units of the current page drawn so far.
    size_t Revealed() const { return revealed_; }
    bool PortraitLoaded() const { return portrait_.Loaded(); }
    bool FaceLoaded() const { return face_ != nullptr; }
    vanta::CButton& BackButton() { return back_; }
    vanta::CButton& NextButton() { return next_; }

private:
    void UpdateButtons();
    void Advance();
    void PlaySpeakerMotion(bool end) const;
    void DrawPage(const vanta::Rect& abs);

    AdventurePages pages_;
    std::u16string speaker_;
    vanta::CButton back_, next_;
    vanta::CPicBox continue_;
    std::unique_ptr<CTextureFile> background_, face_;
    NpcTalkPortrait portrait_;
    int32_t faceId_ = 0;
    int32_t savedHidden_ = 0;
    bool visibleAndActive_ = false;
    bool pressed_ = false;
    uint32_t textStart_ = 0;
    bool revealAll_ = false;
    bool pageComplete_ = true;
    size_t revealed_ = 0;
};

// Switches adventure mode; switching it off destroys the window.
void SetAdventureMode(bool on);
void OpenAdventureWnd();
void CloseAdventureWnd();
// The talk lines of the server event while adventure mode runs.
AdventureTalk AdventureTalkOf(int32_t index, int32_t speaker, int32_t portraitGroup, uint16_t startMotion,
                              uint16_t endMotion, std::u16string name, std::u16string text);
// Menu window 0 (open: mode on and the window; close: mode off), the
// close-all entry and the device hooks.
void RegisterAdventureWindow();

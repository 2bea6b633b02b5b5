#pragma once
// The ring information window (CRingInfoWnd): the own ring's emblem, name
// and member numbers; a member with emblem rights (1 or 2) also steps
// through the local emblem files and uploads the chosen one (or removes the
// ring's emblem with the first entry). The last choice is kept under
// "RingInfoWin" "lastsel". Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CRingInfoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 1010;
    static constexpr int32_t kOkId = 1011;
    static constexpr int32_t kPreviousId = 1012;
    static constexpr int32_t kNextId = 1013;
    static constexpr int32_t kWidth = 248;
    static constexpr int32_t kHeight = 128;
    static constexpr int32_t kHeightWithRights = 208;

    struct Emblem {
        std::u16string name;
        std::unique_ptr<CTextureFile> texture;  // none for the first entry
    };

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void Draw() override;
    void OnClose() override;

    void BuildEmblemList();
    void Step(int32_t delta);
    // OK: uploads the chosen file (the first entry removes the emblem);
    // false when nothing went out.
    bool UploadChoice();
    void ReleaseTextures();
    void ReloadTextures();

    int32_t Selected() const { return selected_; }
    int32_t Count() const { return static_cast<int32_t>(emblems_.size()); }
    const std::u16string& SelectedName() const { return emblems_[static_cast<size_t>(selected_)].name; }
    bool HasRights() const { return rights_; }

    vanta::CButton okButton, previousButton, nextButton;
    vanta::CStatic nameStatic;

    // The ring's own emblem as drawn (once the lobby handed it over).
    const CTextureFile* OwnEmblem() const { return ownEmblem_.get(); }

private:
    void ShowSelected();
    // Opens the ring's emblem file of the version the name plates hold, once
    // per ring and version.
    void TakeOwnEmblem();
    std::vector<Emblem> emblems_;
    std::unique_ptr<CTextureFile> ownEmblem_;
    int32_t ownEmblemRing_ = 0;
    int32_t ownEmblemVersion_ = -1;
    int32_t selected_ = 0;
    bool rights_ = false;
};

// Opens the window centred on x with its top at y; nothing while it is open.
void OpenRingInfoWnd(int32_t x, int32_t y);
void CloseRingInfoWnd();
CRingInfoWnd* GetRingInfoWnd();
void ReleaseRingEmblemTextures();
void ReloadRingEmblemTextures();
// The two above as the display device's hooks.
void RegisterRingInfoWnd();

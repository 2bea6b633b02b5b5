#pragma once
// The dialog base of every game window: the OK / Cancel / result protocol
// reported to an owner task as message 273, the data exchange hook, and the
// decoration images drawn over the client area.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/toolkit/ctrl_window.h"

// The answer a dialog reports to its owner task: message 273 with the code and the dialog id.
constexpr uint32_t kDialogResultMessage = 273;
constexpr int32_t kIdOk = 1;
constexpr int32_t kIdCancel = 2;

// Installed by the application: delivers message to the task with that tag and
// id when it exists (the toolkit knows no tasks).
using OwnerTaskMessenger = void (*)(uint32_t tag, int32_t id, uint32_t message, intptr_t a, intptr_t b);
void SetOwnerTaskMessenger(OwnerTaskMessenger messenger);
// Installed by the windows: closes the embedded web page before a modal dialog opens.
void SetModalDialogOpeningHook(void (*hook)());

class CCtrlDialog : public vanta::CCtrlWindow {
public:
    struct Decoration {
        std::unique_ptr<CTextureFile> texture;
        vanta::Rect rect{};
        uint32_t align = 0;
        uint32_t clip = 0;
    };
    static constexpr const char* kOrnamentPath = "data/sprite/interface/UI/tiny.png";

    ~CCtrlDialog() override;

    int32_t Create(const char16_t* text, uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent,
                   int32_t id, const vanta::WindowCreateParams* params = nullptr);
    // The same with an extended style (vanta::kExStyleTopmost: above every
    // window that is not topmost, whichever of those is clicked).
    int32_t CreateEx(uint32_t exStyle, const char16_t* text, uint32_t style, const vanta::Rect& rect,
                     vanta::CCtrlBase* parent, int32_t id, const vanta::WindowCreateParams* params = nullptr);
    void EndDialog(int32_t code);
    int32_t ContainsPoint(int32_t x, int32_t y) const;
    void SetIconImage(int32_t imageId);

    virtual void OnOK();
    virtual void OnCancel();
    virtual int32_t OnCreate();
    virtual int32_t UpdateData(int32_t) { return 1; }
    virtual void DrawImages();

    int32_t GetScreenRect(vanta::Rect* out) const override;
    void Draw() override;
    void DrawAlt() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    const std::vector<Decoration>& Decorations() const { return decorations_; }

    int32_t resultCode = 0;
    uint32_t decorationFlags = 1;

protected:
    void LoadDecorations();

private:
    void ReportToOwner(int32_t code);
    // The destination and source of one decoration for a window of W x H.
    static void PlaceDecoration(const Decoration& d, int32_t windowW, int32_t windowH, bool captioned,
                                vanta::Rect* source, vanta::Rect* destination);
    friend class CtrlDialogTestAccess;

    std::vector<Decoration> decorations_;
};

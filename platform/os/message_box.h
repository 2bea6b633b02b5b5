#pragma once
// Modal message boxes. The headless backend, installed by default, writes
// "title: text" to standard error and answers as if OK had been pressed; a
// windowing backend replaces it to show a real dialog.
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

// Style bits of a message box.
inline constexpr uint32_t MB_OK = 0x00000000;
inline constexpr uint32_t MB_ICONERROR = 0x00000010;
inline constexpr uint32_t MB_ICONINFORMATION = 0x00000040;
inline constexpr uint32_t MB_TOPMOST = 0x00040000;

// Answers of a message box.
inline constexpr int IDOK = 1;

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    // Shows the box and returns the button pressed.
    virtual int Show(std::u16string_view text, std::u16string_view title, uint32_t style) = 0;
};

// Writes "title: text" and a line end, in UTF-8, to a stream; answers IDOK.
class HeadlessMessageBox final : public MessageBoxBackend {
public:
    explicit HeadlessMessageBox(std::FILE* out = stderr) : out_(out) {}
    int Show(std::u16string_view text, std::u16string_view title, uint32_t style) override;

private:
    std::FILE* out_;
};

// Shows a box through the installed backend and returns its answer.
int MessageBox(std::u16string_view text, std::u16string_view title, uint32_t style);

// Installs a backend (nullptr restores the headless one). The caller keeps
// ownership and keeps it alive while installed.
void SetMessageBoxBackend(MessageBoxBackend* backend);

}  // namespace platform

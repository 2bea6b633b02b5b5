#pragma once
// The shortcut tool bar and its notices as the shell uses them.
#include <cstdint>

class ShortcutToolNotice {
public:
    static constexpr int32_t kCount = 15;
    static void Set(int32_t index, int32_t value);
    static int32_t Get(int32_t index);
};

class ShortcutToolBar {
public:
    // The bar once it is created, null before.
    static ShortcutToolBar* GetInstance();
    static void Create();
    static void Destroy();

    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    void SetFolded(bool folded) { folded_ = folded; }
    bool IsFolded() const { return folded_; }

private:
    bool open_ = false;
    bool folded_ = false;
};

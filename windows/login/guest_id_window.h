#pragma once
// The guest-id window as the account session sees it.
#include <cstdint>
#include <string>

class CGuestIDCreateWnd {
public:
    // The server's answer: the new guest id and password (at most 32
    // characters each); the window is done (state 4).
    void SetResult(const char16_t* guestId, const char16_t* password);
    // Back to the input form (state 0).
    void ResetToInput();
    int32_t State() const { return state_; }
    const std::u16string& GuestId() const { return guestId_; }
    const std::u16string& Password() const { return password_; }

private:
    int32_t state_ = 0;
    std::u16string guestId_;
    std::u16string password_;
};

CGuestIDCreateWnd& GetGuestIdWindow();

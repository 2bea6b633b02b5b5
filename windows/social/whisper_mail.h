#pragma once
// Whisper windows and the received mail as the lobby hands them over.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WhisperLine {
    std::u16string speaker;  // empty for a notice line
    std::u16string text;
};

class CWhisperMng {
public:
    static CWhisperMng& GetInstance();
    // The line goes into the sender's open window; without one, a window
    // opens for the sender when open_new is set (the caller plays its
    // sound), else the caller puts the line into the chat log.
    enum class Delivery { ToWindow, NewWindow, ToChatLog };
    Delivery ReceiveWhisper(const std::u16string& sender, const std::u16string& text, bool open_new);
    // A notice line in the window of `name`; false when none is open.
    bool ShowUndelivered(const std::u16string& name, const std::u16string& text);
    bool IsOpen(const std::u16string& name) const { return windows_.count(name) != 0; }
    void Open(const std::u16string& name) { windows_[name]; }
    const std::vector<WhisperLine>* Lines(const std::u16string& name) const;
    void CloseAll() { windows_.clear(); }

private:
    std::map<std::u16string, std::vector<WhisperLine>> windows_;
};

struct ReceivedMail {
    uint32_t mailId = 0;
    int64_t time = 0;  // seconds since 1970
    uint32_t value = 0;
    std::u16string sender;
    std::u16string title;
    std::u16string body;
    bool read = false;
};

class CMailMng {
public:
    static CMailMng& GetInstance();
    // Ignores a mail id it holds already.
    void AddReceivedMail(const ReceivedMail& mail);
    const std::vector<ReceivedMail>& Received() const { return received_; }
    void Clear() { received_.clear(); }

private:
    std::vector<ReceivedMail> received_;
};

#pragma once
// The received mail as the lobby hands it over, and the whisper windows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "windows/social/whisper_windows.h"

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

#include "windows/social/whisper_mail.h"

CWhisperMng& CWhisperMng::GetInstance() {
    static CWhisperMng mng;
    return mng;
}

CWhisperMng::Delivery CWhisperMng::ReceiveWhisper(const std::u16string& sender, const std::u16string& text,
                                                  bool open_new) {
    auto it = windows_.find(sender);
    if (it != windows_.end()) {
        it->second.push_back({sender, text});
        return Delivery::ToWindow;
    }
    if (!open_new) return Delivery::ToChatLog;
    windows_[sender].push_back({sender, text});
    return Delivery::NewWindow;
}

bool CWhisperMng::ShowUndelivered(const std::u16string& name, const std::u16string& text) {
    auto it = windows_.find(name);
    if (it == windows_.end()) return false;
    it->second.push_back({u"", text});
    return true;
}

const std::vector<WhisperLine>* CWhisperMng::Lines(const std::u16string& name) const {
    auto it = windows_.find(name);
    return it != windows_.end() ? &it->second : nullptr;
}

CMailMng& CMailMng::GetInstance() {
    static CMailMng mng;
    return mng;
}

void CMailMng::AddReceivedMail(const ReceivedMail& mail) {
    for (const ReceivedMail& m : received_) {
        if (m.mailId == mail.mailId) return;
    }
    received_.push_back(mail);
}

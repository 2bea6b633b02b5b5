/*
 * Keeps the received mails in one shared list and drops a repeated mail id.
 */
#include "windows/social/whisper_mail.h"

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

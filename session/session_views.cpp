/*
 * Forwards session events to callbacks held in one static SessionViews, which SetSessionViews
 * replaces as a whole. Every forwarder tests its pointer first, so a callback that is not
 * installed makes the call do nothing or answer false.
 */
#include "session/session_views.h"

namespace {

SessionViews& Views() {
    static SessionViews views;
    return views;
}

}  // namespace

void SetSessionViews(const SessionViews& views) { Views() = views; }

void CreateCharaSelect() {
    if (Views().createCharaSelect) Views().createCharaSelect();
}

bool IsCharaSelectRunning() { return Views().charaSelectRunning && Views().charaSelectRunning(); }

bool NotifyCharaSelect(int32_t message) {
    // A running selection without a notify callback also gives false, so ReportLinkClosed goes on
    // to its own checks as if none ran.
    if (!IsCharaSelectRunning() || !Views().notifyCharaSelect) return false;
    Views().notifyCharaSelect(message);
    return true;
}

bool IsLoginDialogOpen() { return Views().loginDialogOpen && Views().loginDialogOpen(); }

void RefreshLoginServerList() {
    if (Views().refreshServerList) Views().refreshServerList();
}

void LoadLoginTitleImages() {
    if (Views().loadTitleImages) Views().loadTitleImages();
}

void ShowGuestIdIssued(const std::u16string& id, const std::u16string& password) {
    if (Views().guestIdIssued) Views().guestIdIssued(id, password);
}

void ShowGuestIdInput() {
    if (Views().guestIdInput) Views().guestIdInput();
}

void ShowSessionMsgBox(const std::u16string& text, bool modal, uint32_t lifeMs) {
    if (Views().showBox) Views().showBox(text, modal, lifeMs);
}

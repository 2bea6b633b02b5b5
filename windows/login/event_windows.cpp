#include "windows/login/event_windows.h"

CTutorialGuideWnd& CTutorialGuideWnd::Instance() {
    static CTutorialGuideWnd window;
    return window;
}

void CTutorialGuideWnd::SetGuide(uint32_t v1, uint32_t v2, uint8_t m) {
    value1 = v1;
    value2 = v2;
    mode = m;
}

void CTutorialGuideWnd::AddGuideId(uint32_t id) {
    if (id > 0) guideIds.push_back(id);
}

CEventImageWindow& CEventImageWindow::Instance() {
    static CEventImageWindow window;
    return window;
}

void CEventImageWindow::Open(const std::u16string& t1, const std::u16string& t2, uint32_t v1, uint32_t v2) {
    open = true;
    text1 = t1;
    text2 = t2;
    value1 = v1;
    value2 = v2;
}

std::u16string& EventWebPageAddress() {
    static std::u16string address;
    return address;
}

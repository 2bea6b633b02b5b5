#include "windows/partner/partner_proof.h"

CPartnerProofWnd& CPartnerProofWnd::Instance() {
    static CPartnerProofWnd window;
    return window;
}

void CPartnerProofWnd::Open(const std::u16string& playerName, const std::u16string& t) {
    open = true;
    name = playerName;
    text = t;
}

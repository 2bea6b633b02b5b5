#include "windows/partner/partner_talk_preview.h"

WindowPreviewView& CPartnerTalkWnd::PreviewView() {
    static WindowPreviewView view(18);
    return view;
}

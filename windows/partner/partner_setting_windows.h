#pragma once
// The partner detail window and the two AI setting windows (custom,
// "AICustomSetWin", and simple). Least versions: they keep whether they are
// open; their contents come with the partner windows. Main thread only.

#include "ui/framework/window_record.h"

class CPartnerDetailWnd : public WindowRecord {
public:
    static CPartnerDetailWnd& Instance();
};

class CAICustomSettingWnd : public WindowRecord {
public:
    static CAICustomSettingWnd& Instance();
};

class CAISimpleSettingWnd : public WindowRecord {
public:
    static CAISimpleSettingWnd& Instance();
};

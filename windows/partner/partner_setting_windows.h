#pragma once
// The partner detail window and the two AI setting windows (custom,
// "AICustomSetWin", and simple). Least versions: they keep whether they are
// open; their contents come with the partner windows. Main thread only.

class PartnerSettingWindow {
public:
    void Open() { open_ = true; }
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

class CPartnerDetailWnd : public PartnerSettingWindow {
public:
    static CPartnerDetailWnd& Instance();
};

class CAICustomSettingWnd : public PartnerSettingWindow {
public:
    static CAICustomSettingWnd& Instance();
};

class CAISimpleSettingWnd : public PartnerSettingWindow {
public:
    static CAISimpleSettingWnd& Instance();
};

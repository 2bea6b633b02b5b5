#pragma once
// The windows the server's event commands open (least versions): the
// tutorial guide with its marks and the picture window with its two texts,
// and the web page an event hands over before it opens. Each records what
// it was given. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTutorialGuideWnd {
public:
    static CTutorialGuideWnd& Instance();
    void Open() { open = true; }
    // The tutorial manager's values and mode, and the guide list.
    void SetGuide(uint32_t value1, uint32_t value2, uint8_t mode);
    void AddGuideId(uint32_t id);
    void SetMark(uint8_t markId, const std::array<uint32_t, 5>& values) { marks[markId] = values; }
    void RemoveMark(uint8_t markId) { marks.erase(markId); }
    void Reset() { *this = CTutorialGuideWnd{}; }

    bool open = false;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint8_t mode = 0;
    std::vector<uint32_t> guideIds;
    std::map<uint8_t, std::array<uint32_t, 5>> marks;
};

// The picture window of the events (two texts and two values); the
// picture windows of the login screens are info_images.h.
class CEventImageWindow {
public:
    static CEventImageWindow& Instance();
    void Open(const std::u16string& text1, const std::u16string& text2, uint32_t value1, uint32_t value2);
    void Close() { open = false; }
    void Reset() { *this = CEventImageWindow{}; }

    bool open = false;
    std::u16string text1;
    std::u16string text2;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

// The address an event hands to the web page window before its deferred
// open (size and place travel in the event).
std::u16string& EventWebPageAddress();

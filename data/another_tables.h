#pragma once
// Another-world book pages, talk lines and skill tables.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct AnotherPageEntry {
    int32_t page = -1;
    std::u16string text;
    int32_t group = -1;
    int32_t number = -1;
    int32_t value4 = -1;
    int32_t listA[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t listB[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t placement = -1;
    int32_t value22 = -1, value23 = -1, value24 = -1;
    int32_t pairs[5][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    int32_t value35 = -1, value38 = -1, value40 = -1, value37 = -1, value39 = -1, value36 = -1;
    int32_t values[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t autoRow = 0;
    int32_t autoColumn = 0;
};

class CAnotherPageContainer {
public:
    bool Load(const char* text, size_t size);
    void Clear() { pages_.clear(); }
    // A copy of entry (page, number), number 0 read as 1; the empty entry
    // (numbers -1) when absent.
    AnotherPageEntry GetText(int32_t page, int32_t number) const;
    // Entry 5 of the first page whose entry 5 lists the value in listA or listB.
    AnotherPageEntry FindEntry5ByValue(int32_t value) const;
    // Some page's entry 5 lists the value as the first of one of its
    // pairs, and the page value is below 1 or that entry's page.
    bool HasPairValue(int32_t page, int32_t value) const;
    bool HasValue23(int32_t page, int32_t value) const;
    static CAnotherPageContainer& Instance();

private:
    std::map<int32_t, std::map<int32_t, AnotherPageEntry>> pages_;
};

struct AnotherTalkLine {
    int32_t talkId = 0;
    int32_t value1 = 0, value2 = 0, value4 = 0, value6 = 0, value7 = 0, value8 = 0;
    std::u16string label;
    std::u16string text;
};

struct AnotherTalk {
    int32_t talkId = 0;
    std::vector<AnotherTalkLine> lines;
};

// Talk lines by talk id: the another-world talk table and the story field
// talk table share the form (the story field lines have no value 8).
class CAnotherTalkContainer {
public:
    explicit CAnotherTalkContainer(const char* file = "another_aa_talk.csv", bool readsValue8 = true)
        : file_(file), readsValue8_(readsValue8) {}
    bool Load(const char* text, size_t size);
    const AnotherTalk* Find(int32_t talkId) const;
    static CAnotherTalkContainer& Instance();

private:
    const char* file_;
    bool readsValue8_;
    std::map<int32_t, AnotherTalk> talks_;
};

struct AnotherSkillExpRecord {
    int32_t key0 = -1, key1 = -1, key2 = -1;
    int64_t value = 0;
    int64_t step = 0;  // value minus the previous value of its run
};

class CAnotherSkillExpContainer {
public:
    bool Load(const char* text, size_t size);
    // A copy; keys -1 and value and step 0 when any key is absent.
    AnotherSkillExpRecord GetRecord(int32_t key0, int32_t key1, int32_t key2) const;
    static CAnotherSkillExpContainer& Instance();

private:
    std::map<int32_t, std::map<int32_t, std::map<int32_t, AnotherSkillExpRecord>>> rows_;
};

struct AnotherSkillInfoRecord {
    int32_t id = 0;
    int32_t values[5] = {-1, -1, -1, -1, -1};
    std::u16string texts[5];
};

class CAnotherSkillInfoContainer {
public:
    bool Load(const char* text, size_t size);
    const AnotherSkillInfoRecord* Find(int32_t id) const;
    static CAnotherSkillInfoContainer& Instance();

private:
    std::map<int32_t, AnotherSkillInfoRecord> rows_;
};

struct AnotherTransSkillSlot {
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

struct AnotherTransSkillRecord {
    int32_t id = -1;
    int32_t subId = -1;
    int32_t value3 = -1;
    AnotherTransSkillSlot slots[2];
    int32_t lists[2][15] = {};
};

class CAnotherTransSkillContainer {
public:
    bool Load(const char* text, size_t size);
    const AnotherTransSkillRecord* Find(int32_t id, int32_t subId) const;
    static CAnotherTransSkillContainer& Instance();

private:
    std::map<int32_t, std::map<int32_t, AnotherTransSkillRecord>> rows_;
};

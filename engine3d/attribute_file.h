#pragma once
// Description text held in memory: "[name]" lines open groups, "key=value"
// lines add attributes to the current group. Leading blanks and tabs are
// skipped; the first occurrence of a key in a group wins. An attribute's
// value is an integer when it reads as one (optional sign and decimal
// digits), else a text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dxAttribute {
public:
    dxAttribute(std::string key, std::string text);
    const std::string& GetKey() const { return key_; }
    bool IsInteger() const { return isInteger_; }
    // The value as written (an integer's decimal text).
    const std::string& GetText() const { return text_; }
    // The integer value; for a text, its leading decimal digits (0 without).
    int32_t GetInt() const { return value_; }

private:
    std::string key_;
    std::string text_;
    int32_t value_ = 0;
    bool isInteger_ = false;
};

class dxAttributeGroup {
public:
    explicit dxAttributeGroup(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }
    // Null when the group has no such key (keys compare exactly).
    const dxAttribute* FindAttribute(const char* key) const;
    // False (nothing added) when the key is already present.
    bool Add(std::string key, std::string text);

private:
    std::string name_;
    std::vector<dxAttribute> attributes_;
};

class dxAttributeFile {
public:
    // Lines are at most this long; a longer one makes Parse fail.
    static constexpr size_t kMaxLine = 255;

    // Parses [begin, end) and adds its groups. False on an over-long line or
    // an attribute line before the first group; the groups and attributes read
    // before it stay.
    bool Parse(const char* begin, const char* end);
    // Null when there is no such group (the first of a name counts).
    const dxAttributeGroup* FindGroup(const char* name) const;
    void Clear() { groups_.clear(); }

private:
    std::vector<std::unique_ptr<dxAttributeGroup>> groups_;
};

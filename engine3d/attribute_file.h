#pragma once
// Description text: a line-oriented document of "[group]" headers and
// "key = value" lines. Values are integers, floats (a "." anywhere), quoted
// strings, vectors of four floats "<x, y, z, w>" and 4x4 matrices
// "(m11, ..., m44)" in row order. "#" starts a comment; the first occurrence
// of a key in a group wins; a line longer than 254 bytes ends the reading.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class dxAttribute {
public:
    enum class Kind : int32_t { None = -1, String = 0, Float = 1, Int = 2, Vector = 3, Matrix = 4 };
    using Vector4 = std::array<float, 4>;
    using Matrix16 = std::array<float, 16>;

    explicit dxAttribute(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    Kind GetKind() const { return kind_; }
    // The value's byte size: text length + 1, 4, 4, 16, 64 or 0 (None).
    uint32_t GetSize() const;

    // Readers test the kind first; another kind reads as 0 or empty.
    int32_t GetInt() const { return kind_ == Kind::Int ? int_ : 0; }
    float GetFloat() const { return kind_ == Kind::Float ? float_ : 0.0f; }
    const std::string& GetString() const { return text_; }
    const Vector4& GetVector() const { return vector_; }
    const Matrix16& GetMatrix() const { return matrix_; }
    // The value text as it stood in the document (trimmed); empty for
    // attributes set in code.
    const std::string& GetSourceText() const { return source_; }
    void SetSourceText(std::string_view text) { source_.assign(text); }

    void Clear();
    // Stores length bytes of text (the whole text for length 0); an empty
    // text leaves the attribute cleared.
    void SetString(std::string_view text, size_t length = 0);
    void SetFloat(float value);
    void SetInt(int32_t value);
    void SetVector(const Vector4& value);
    void SetMatrix(const Matrix16& value);

private:
    std::string name_;
    std::string source_;
    Kind kind_ = Kind::None;
    int32_t int_ = 0;
    float float_ = 0.0f;
    std::string text_;
    Vector4 vector_{};
    Matrix16 matrix_{};
};

class dxAttributeGroup {
public:
    explicit dxAttributeGroup(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }
    const std::vector<std::unique_ptr<dxAttribute>>& Attributes() const { return attributes_; }

    // Keys compare exactly (same bytes); null when absent.
    dxAttribute* FindAttribute(std::string_view key) const;
    dxAttribute* FindOrAddAttribute(std::string_view key);
    // Appends a built attribute; false (nothing added) when the key is taken.
    bool Add(std::unique_ptr<dxAttribute> attribute);

private:
    std::string name_;
    std::vector<std::unique_ptr<dxAttribute>> attributes_;
};

class dxAttributeFile {
public:
    // Longest line read, without its line feed; a longer one ends the reading.
    static constexpr size_t kMaxLine = 254;

    // Discards the content and reads the bytes (no terminating zero needed).
    bool Parse(const char* text, size_t size);
    bool Parse(std::string_view text) { return Parse(text.data(), text.size()); }
    // Reads the file's bytes unchanged and parses them; false (empty
    // document) when it cannot be read.
    bool LoadFile(const std::string& path);
    // Writes the document as text; false when the file cannot be created.
    bool Write(const std::string& path) const;
    // The document as Write puts it.
    std::string ToText() const;

    dxAttributeGroup* FindGroup(std::string_view name) const;
    dxAttributeGroup* FindOrAddGroup(std::string_view name);
    const std::vector<std::unique_ptr<dxAttributeGroup>>& Groups() const { return groups_; }
    void Clear() { groups_.clear(); }

private:
    std::vector<std::unique_ptr<dxAttributeGroup>> groups_;
};

// The attribute a value text yields (key given), or null when it yields none.
std::unique_ptr<dxAttribute> ParseAttributeValue(std::string key, std::string_view value);

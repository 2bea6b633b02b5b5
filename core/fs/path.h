#pragma once
// vanta::vntPath: a file path split into directory, file stem and extension.
//
// The directory always ends in "/" when it is not empty and starts with "./"
// for a relative path, "/" or "//" for a rooted one, or the drive part for a
// path that holds a ":". Separators are stored as "/" only. The stem is the
// file name up to its first ".", the extension what follows that dot.
#include "core/memory/tstring.h"

namespace vanta {

class vntPath {
public:
    vntPath() = default;
    explicit vntPath(const char* text) { Set(text); }

    // Rebuilds the path with "." and ".." resolved; ".." above the start is kept.
    virtual vntPath& Normalize();
    virtual ~vntPath() = default;
    virtual void Clear();
    // No file name: stem and extension are both empty.
    virtual bool IsDirectory() const;
    // A directory whose last component is a name rather than "." or "..".
    virtual bool IsNamedDirectory() const;

    // Parses a path with "\" or "/" separators; null or empty leaves it empty.
    void Set(const char* text);
    void GetFileName(vntString& out) const;
    void GetFullPath(vntString& out) const;

    const vntString& Directory() const { return directory_; }
    const vntString& Stem() const { return stem_; }
    const vntString& Extension() const { return extension_; }

private:
    enum class Components { Keep, Resolve };
    void Parse(const char* text, Components mode);
    void SetFileName(const char* name, uint32_t length);

    vntString directory_;
    vntString stem_;
    vntString extension_;
};

// Builds a path from text, normalises it and writes its full path to out.
void NormalizePath(vntString& out, const char* text);

}  // namespace vanta

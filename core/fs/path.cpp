/*
 * Splits a path text into directory, stem and extension, and joins them again on request. Set and
 * Normalize share Parse: Set keeps the components as written, while Normalize joins the current
 * parts and parses that text again with "." and ".." resolved. The outcome is held in the three
 * member strings, which Parse clears before it fills them.
 */
#include "core/fs/path.h"

#include <string>
#include <vector>

#include "core/memory/str_funcs.h"

namespace vanta {

namespace {

void AppendPart(vntString& s, const char* text, size_t length) {
    if (length > 0) s.Append(text, static_cast<uint32_t>(length));
}

void AppendText(vntString& s, const char* text) { AppendPart(s, text, StrLen(text)); }

}  // namespace

void vntPath::Clear() {
    directory_.Empty();
    stem_.Empty();
    extension_.Empty();
}

void vntPath::Set(const char* text) { Parse(text, Components::Keep); }

vntPath& vntPath::Normalize() {
    // The joined text needs a string of its own, because Parse clears the members before it reads
    // its input.
    vntString full;
    GetFullPath(full);
    Parse(full.Text(), Components::Resolve);
    return *this;
}

void vntPath::Parse(const char* text, Components mode) {
    Clear();
    if (text == nullptr || text[0] == 0) return;

    std::string work(text);
    for (char& c : work) {
        if (c == '\\') c = '/';
    }

    // The start: "/", "//" (network path), "./" (relative) or nothing (drive).
    size_t pos = 0;
    if (work[0] == '/') {
        const bool network = work.size() > 1 && work[1] == '/';
        AppendText(directory_, network ? "//" : "/");
        pos = network ? 2 : 1;
    } else if (StrChr(work.c_str(), ':') == nullptr) {
        // A text with a ":" gets no prefix: in "C:/a" the loop below takes "C:" as the first
        // component, which makes the directory "C:/".
        AppendText(directory_, "./");
    }

    // Used only when resolving: names wait here so that a later ".." can remove them. When
    // keeping, parts go straight into the directory.
    std::vector<std::string> stack;
    // Takes the text up to each slash and leaves what follows the last one as the file name:
    // "a/b/c.txt" yields "a" and "b" and leaves "c.txt". Doubled separators give an empty part,
    // which is dropped.
    for (size_t slash = work.find('/', pos); slash != std::string::npos; slash = work.find('/', pos)) {
        const std::string part = work.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        if (mode == Components::Keep) {
            AppendText(directory_, part.c_str());
            AppendText(directory_, "/");
        } else if (StrCmp(part.c_str(), ".") == 0) {
            continue;
        } else if (StrCmp(part.c_str(), "..") == 0) {
            if (stack.empty()) {
                // Written at once and not stacked, so it stands before the names added after the
                // loop and no later ".." removes it. "a/../../b/c" becomes directory "./../b/"
                // with stem "c".
                AppendText(directory_, "../");
            } else {
                stack.pop_back();
            }
        } else {
            stack.push_back(part);
        }
    }
    for (const std::string& name : stack) {
        AppendText(directory_, name.c_str());
        AppendText(directory_, "/");
    }
    SetFileName(work.c_str() + pos, static_cast<uint32_t>(work.size() - pos));
}

// The name must be terminated right at length, since the search for the dot runs to the zero byte.
// "a.tar.gz" gives stem "a" and extension "tar.gz" (8 - 1 - 1 = 6 characters).
void vntPath::SetFileName(const char* name, uint32_t length) {
    const char* dot = StrChr(name, '.');
    if (dot == nullptr) {
        AppendPart(stem_, name, length);
        return;
    }
    const size_t stem_length = static_cast<size_t>(dot - name);
    AppendPart(stem_, name, stem_length);
    AppendPart(extension_, dot + 1, length - stem_length - 1);
}

bool vntPath::IsDirectory() const { return stem_.IsEmpty() && extension_.IsEmpty(); }

bool vntPath::IsNamedDirectory() const {
    if (!IsDirectory()) return false;
    const char* last = directory_.Text();
    // Moves last to the final component that starts with a dot, along with all that follows it.
    // "./../" ends at "../" and is refused; "./../a/" ends at "../a/", which matches neither text
    // and so counts as named.
    for (const char* hit = StrStr(last, "/."); hit != nullptr; hit = StrStr(hit + 1, "/.")) {
        last = hit + 1;
    }
    return StrCmp(last, "./") != 0 && StrCmp(last, "../") != 0;
}

void vntPath::GetFileName(vntString& out) const {
    out.Empty();
    AppendPart(out, stem_.Text(), stem_.TextLength());
    // The dot is written back only with an extension, so a name parsed from "a." comes out as "a".
    if (!extension_.IsEmpty()) {
        AppendText(out, ".");
        AppendPart(out, extension_.Text(), extension_.TextLength());
    }
}

void vntPath::GetFullPath(vntString& out) const {
    vntString name;
    GetFileName(name);
    out.Empty();
    AppendPart(out, directory_.Text(), directory_.TextLength());
    AppendPart(out, name.Text(), name.TextLength());
}

void NormalizePath(vntString& out, const char* text) {
    vntPath path(text);
    path.Normalize();
    path.GetFullPath(out);
}

}  // namespace vanta

#pragma once
// UTF-16LE text files that the client appends to (the client log, the chat
// logs): they begin with FF FE; a file still in the client code page is
// rewritten as UTF-16LE before the next append. Paths may use '\' or '/'.
#include <string>
#include <string_view>

// True when the file opens and its first two bytes are FF FE.
bool IsUtf16File(const char* path);

// Rewrites a file in the client code page as UTF-16LE with FF FE, ending the
// converted text with one NUL character. False when the file is missing,
// empty or already UTF-16, or when reading or rewriting it fails (the old
// file then stays as it was).
bool ConvertFileToUtf16(const char* path);

// True when the path is a folder afterwards; every missing folder along it is
// created.
bool EnsureDirectoryPath(const char* path);

// Appends the units to a UTF-16LE text file: converts an older code-page file
// first, writes FF FE when the file is empty. When create is false the file
// must exist already. False when the file cannot be opened or written.
bool AppendUtf16Text(const std::string& path, std::u16string_view text, bool create);

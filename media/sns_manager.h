#pragma once
// The posting screenshot: the picture that the Print Screen posting task
// took last, which the posting window sends with its post
// (CTwitterMng::PostStatus with this path).
#include <string>

void SetPostingScreenshotPath(std::string path);
// Empty until a posting screenshot was saved.
const std::string& GetPostingScreenshotPath();

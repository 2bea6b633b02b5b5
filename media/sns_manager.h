#pragma once
// The posting screenshot: the picture that the Print Screen posting task
// took last, which the posting window sends with its post
// (CTwitterMng::PostStatus with this path).
#include <string>

void SetPostingScreenshotPath(std::string path);
// Empty until a posting screenshot was saved.
const std::string& GetPostingScreenshotPath();

// Set by the posting screenshot task while it takes its shot: the overhead
// displays then leave out what the posting options ("SNS" section) keep
// private.
void SetPostingCapture(bool on);
bool IsPostingCapture();

#pragma once
// The SNS manager's screenshot posting task, started by Shift+Print Screen.
#include <cstdint>

void OpenSnsPostTask();
int32_t GetSnsPostTaskOpenCount();

// The posting client's posting flag: set while a post is being made (the
// lottery button stays hidden meanwhile).
bool IsSnsPosting();
void SetSnsPosting(bool posting);

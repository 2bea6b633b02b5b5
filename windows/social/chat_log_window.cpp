#include "windows/social/chat_log_window.h"

// The job-chat log window is not created in this build, so there are no
// wrapped lines to rebuild.
void RebuildJobChatLines() {}

#pragma once
// The mail manager and the whisper windows, as the lobby's handlers use them.
#include "windows/social/gift_mng.h"
#include "windows/social/mail_mng.h"
#include "windows/social/whisper_windows.h"

#pragma once
// What the settings loader tells the services above it.

// Called when settings read from a file have the voice off ("VCOn" 0): the
// voice player mutes. The media services install it at start-up; unset,
// nothing is called.
using VoiceOffHook = void (*)();
void SetVoiceOffHook(VoiceOffHook hook);

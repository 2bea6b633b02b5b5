#pragma once
// The login windows' side of the sessions' views: the selection task, the
// login dialog, the guest-id window and the sessions' message boxes. The
// shell installs it at start-up; tests that run the sessions install it too.
void InstallSessionViews();

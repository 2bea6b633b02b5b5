#pragma once
// The windows the menu ids open and close (the shortcut bars' menu and the
// server's open-window command), for the ids whose windows do not register
// themselves.
void RegisterWindowMenuIds();

#pragma once
// The movie player's graph events, delivered to the main window as WM_APP + 1.

// Handles the pending graph events; false when the player failed.
bool HandleMovieGraphEvent();
// Stops the movie and releases the graph.
void StopMovie();
// Test hooks: make the next event handling fail; whether a stop happened.
void SetMovieGraphFailing(bool failing);
bool WasMovieStopped();

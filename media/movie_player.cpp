#include "media/movie_player.h"

namespace {
bool g_failing = false;
bool g_stopped = false;
}  // namespace

// No graph runs until the movie player is built, so there is no event to fail on.
bool HandleMovieGraphEvent() { return !g_failing; }
void StopMovie() { g_stopped = true; }
void SetMovieGraphFailing(bool failing) {
    g_failing = failing;
    g_stopped = false;
}
bool WasMovieStopped() { return g_stopped; }

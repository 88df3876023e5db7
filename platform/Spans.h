#pragma once

// Named stretches of a run that a benchmark measures: the game marks where
// an activity starts and ends (the coin rain: a coin launched, a coin
// landed), and whoever listens (the window's frame statistics) sees the
// moments. Without a listener a mark costs a test of one pointer.
namespace platform::spans {

using Listener = void (*)(void* context, const char* name, bool start);
void listen(Listener listener, void* context);
void start(const char* name);
void end(const char* name);

}  // namespace platform::spans

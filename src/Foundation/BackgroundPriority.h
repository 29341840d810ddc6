#pragma once
// The priority of threads that do bulk work in the background, like the platform's utility
// queues: under load they leave the cores to the main thread (and the threads that record),
// so the window keeps answering while thousands of files are read or tagged. Their share is
// then small but never nothing. Any thread; each call sets the calling thread's own priority.

namespace pm::BackgroundPriority {

// The nice value those threads run at.
inline constexpr int kNice = 10;

// Lowers the calling thread to that priority; where the system refuses, it stays as it was.
void lowerCurrentThread();

// The calling thread's nice value.
int currentNice();

} // namespace pm::BackgroundPriority

#pragma once
// The main-thread queue: background work (HTTP transfers, ad callbacks) hands its
// results to the main thread here; the engine loop runs the queue once per frame.

#include <cstddef>
#include <functional>

namespace engine {

/// Jobs posted from any thread, run on the main thread at a fixed point of the frame.
namespace MainThread {
/// Queues `fn` to run on the main thread at the next RunPending(); thread-safe, callable from any thread.
void Post(std::function<void()> fn);
/// Main thread only: runs, in posting order, every job posted before this call; returns how many ran.
/// Jobs posted while it runs wait for the next call.
size_t RunPending();
/// Number of jobs waiting for the next RunPending(); thread-safe.
size_t PendingCount();
}  // namespace MainThread

}  // namespace engine

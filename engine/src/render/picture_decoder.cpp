// The background picture thread and PictureDecode::Start.
//
// Threading: PictureDecode fields are written only on the main thread, by the job
// the worker posts; the worker holds a weak reference and its own copy of the bytes.

#include "render/picture_decoder.h"

#include <cassert>

#include "engine/main_thread.h"
#include "engine/picture_decode.h"
#include "render/texture_decode.h"

namespace engine {

// Both functions touch a PictureDecode directly and without a lock, so complete() may run only on
// the main thread.
struct PictureDecodeAccess {
  static std::shared_ptr<PictureDecode> make() { return std::shared_ptr<PictureDecode>(new PictureDecode()); }
  static void complete(PictureDecode& d, std::shared_ptr<Texture> texture, std::string error) {
    d.texture_ = std::move(texture);
    d.error_ = std::move(error);
    d.done_ = true;
  }
};

namespace {
// The posted job owns a strong reference, so the PictureDecode outlives the wait in the
// main-thread queue.
void deliver(std::shared_ptr<PictureDecode> handle, std::shared_ptr<Texture> texture, std::string error) {
  MainThread::Post(
      [handle = std::move(handle), texture = std::move(texture), error = std::move(error)]() mutable {
        PictureDecodeAccess::complete(*handle, std::move(texture), std::move(error));
      });
}
}  // namespace

PictureDecoder::~PictureDecoder() { stop(); }

void PictureDecoder::submit(const std::shared_ptr<PictureDecode>& handle, std::vector<uint8_t> bytes,
                            std::string name) {
  std::lock_guard lock(mutex_);
  // After stop() has moved the thread out, worker_ is not joinable, so the next picture starts a
  // fresh one here.
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  jobs_.push_back({handle, std::move(bytes), std::move(name)});
  wake_.notify_one();
}

void PictureDecoder::stop() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
    wake_.notify_one();
    worker = std::move(worker_);
  }
  // Joined with the mutex released: run() must take it to see stopping_, so joining under the lock
  // would deadlock.
  worker.join();
  std::lock_guard lock(mutex_);
  for (Job& job : jobs_)
    if (auto h = job.handle.lock()) deliver(std::move(h), nullptr, "not decoded: the engine shut down");
  jobs_.clear();
  // Reset only after the join; a worker started later would otherwise return at once.
  stopping_ = false;
}

void PictureDecoder::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue is touched, so jobs still waiting stay in jobs_ for stop() to
      // answer with an error.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.handle.expired()) continue;  // nobody waits for it any more
    std::string error;
    auto texture = TextureFromBytes(job.bytes.data(), job.bytes.size(), std::move(job.name), &error);
    // Locked again because the last owner may have let go during the decode; the result is then
    // dropped.
    if (auto h = job.handle.lock()) deliver(std::move(h), std::move(texture), std::move(error));
  }
}

std::shared_ptr<PictureDecode> PictureDecode::Start(std::vector<uint8_t> bytes, std::string name) {
  auto handle = PictureDecodeAccess::make();
  context().module<PictureDecoder>().submit(handle, std::move(bytes), std::move(name));
  return handle;
}

}  // namespace engine

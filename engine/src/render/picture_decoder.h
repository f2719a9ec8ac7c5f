#pragma once
// The engine's background picture thread: one worker that decodes queued
// pictures in order and posts each result to the main-thread queue. It starts
// on the first picture and is stopped by the engine before its last queue run.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/context.h"

namespace engine {

class PictureDecode;

/// Decodes pictures on a thread of its own (owned by the engine context).
class PictureDecoder final : public ModuleState {
 public:
  PictureDecoder() = default;
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;
  ~PictureDecoder() override;

  /// Queues a picture; its result reaches `handle` through MainThread::Post.
  void submit(const std::shared_ptr<PictureDecode>& handle, std::vector<uint8_t> bytes, std::string name);
  /// Lets the picture in hand finish, ends the queued ones with an error and joins the thread; a later
  /// submit starts it again.
  void stop();

 private:
  struct Job {
    std::weak_ptr<PictureDecode> handle;
    std::vector<uint8_t> bytes;
    std::string name;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine

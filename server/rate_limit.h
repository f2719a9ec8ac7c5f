#pragma once
// Token buckets per key (an address, a player): a burst, refilled at a steady rate.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  /// `perMinute` requests a minute on average, `burst` at once; perMinute 0 lets everything through.
  RateLimiter(double perMinute, double burst) : rate_(perMinute / 60.0), burst_(burst) {}
  /// True when `key` may make one more request now (and counts it).
  bool allow(const std::string& key);
  /// As allow, at a given time (seconds on any steady clock), for tests.
  bool allowAt(const std::string& key, double nowSeconds);

 private:
  struct Bucket {
    double tokens, at;
  };
  double rate_, burst_;
  std::mutex m_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server

#include "server/rate_limit.h"

#include <algorithm>

namespace server {

bool RateLimiter::allow(const std::string& key) {
  using namespace std::chrono;
  return allowAt(key, duration<double>(steady_clock::now().time_since_epoch()).count());
}

bool RateLimiter::allowAt(const std::string& key, double now) {
  if (rate_ <= 0) return true;
  std::lock_guard lock(m_);
  // Full buckets say nothing: drop them now and then so a stream of addresses cannot grow the map for ever.
  if (buckets_.size() > 100000)
    std::erase_if(buckets_,
                  [&](auto& kv) { return kv.second.tokens + (now - kv.second.at) * rate_ >= burst_; });
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  b.tokens = std::min(burst_, b.tokens + (now - b.at) * rate_);
  b.at = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace server

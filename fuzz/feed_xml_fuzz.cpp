// The more-games feed as the game handles it (promo::readFeed): parse, select
// games/newgame and its attributes, and log the received text and the document.
// Every log line must stay escaped (no raw control byte) and cut.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/debug.h"
#include "game/promo/feed.h"
#include "game/promo/promo_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > promo::kFeedMaxBytes) return 0;  // the transfer refuses more
  engine::Debug::ClearLog();
  promo::readFeed(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& line : engine::Debug::Lines()) {
    if (line.text.size() > engine::Debug::kEscapeMaxBytes + 128) __builtin_trap();
    for (unsigned char c : line.text)
      if (c < 0x20 || c == 0x7f) __builtin_trap();
  }
  return 0;
}

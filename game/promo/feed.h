#pragma once
// Reading the more-games feed document: the first games/newgame element's icon
// and link. The feed arrives over plain HTTP, so every text of it that reaches
// the log is escaped and cut (Debug::Escape), and the XML reader bounds its
// nesting; the log keeps the received text and the parsed document, each on one line.

#include <optional>
#include <string>
#include <string_view>

namespace promo {

/// The first promoted game of a feed.
struct FeedGame {
  std::string icon;  ///< picture address from the "icon" attribute
  std::string link;  ///< the game's link from the "linkto" attribute
};

/// Reads a feed document as the more-games loader does, writing its log lines; nullopt when it names no
/// usable game (a warning says why, except for a feed that simply lists none).
std::optional<FeedGame> readFeed(std::string_view text);

}  // namespace promo

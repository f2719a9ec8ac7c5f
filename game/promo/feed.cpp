/*
 * Parses the feed text and moves two attributes of the first matching element into a FeedGame,
 * returning nullopt as soon as a step yields nothing to use.
 */
#include "game/promo/feed.h"

#include "engine/debug.h"
#include "engine/xml.h"

using namespace engine;

namespace promo {

std::optional<FeedGame> readFeed(std::string_view text) {
  Debug::Log("Loaded following XML " + Debug::Escape(text));
  auto doc = XmlDocument::Parse(text);
  if (!doc) {
    Debug::LogWarning("loadMoreGames: the feed is not well-formed XML: " + Debug::Escape(doc.error()));
    return std::nullopt;
  }
  Debug::Log(Debug::Escape(doc->ToRawString()));

  auto games = doc->SelectNodes("games/newgame");
  if (games.empty()) return std::nullopt;
  auto icon = games.front().attribute("icon");
  auto link = games.front().attribute("linkto");
  // Later elements are not tried when the first is incomplete. If both attributes are missing, the
  // warning names only "icon".
  if (!icon || !link) {
    Debug::LogWarning(std::string("loadMoreGames: the first games/newgame element has no \"") +
                      (icon ? "linkto" : "icon") + "\" attribute");
    return std::nullopt;
  }
  Debug::Log(Debug::Escape("xmlDoc imgPath..." + *icon + "...imgLinkTo" + *link));
  return FeedGame{std::move(*icon), std::move(*link)};
}

}  // namespace promo

#pragma once
// Fetches the more-games feed, keeps the first promoted game's icon address
// and link, downloads the icon and shows it on this object's screen image.
// A failed or undecodable icon leaves the image as the scene gave it.

#include <string>

#include "engine/component.h"
#include "engine/routine.h"

/// What every loadMoreGames shares across scene loads; a run starts it afresh.
struct loadMoreGamesShared {
  std::string gameimgPath;        ///< icon address from the feed's "icon" attribute
  std::string gameLinkTo;         ///< promoted game's link from "linkto" (kept, not opened)
  bool imageIsAvailable = false;  ///< an icon has been put on an image in this run
};

class loadMoreGames : public engine::Behaviour {
 public:
  static inline loadMoreGamesShared shared;
  static inline std::string& gameimgPath = shared.gameimgPath;
  static inline std::string& gameLinkTo = shared.gameLinkTo;
  static inline bool& imageIsAvailable = shared.imageIsAvailable;

  /// Fetches and reads the feed, then starts LoadImage.
  engine::Routine LoadFeed();
  /// Downloads gameimgPath and shows it on this object's image.
  engine::Routine LoadImage();

  void Start() override;
};

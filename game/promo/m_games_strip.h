#pragma once
// Downloads one picture from an address set in the scene and shows it on this
// object's screen image (which keeps its scene picture if the download fails).

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"

class mGamesStrip : public engine::Behaviour {
 public:
  std::string gameImg;                       ///< web address of the picture to show
  std::string gameName;                      ///< promoted game's name (not read)
  std::string gameDes;                       ///< its description (not read)
  std::string gameLinkTo;                    ///< its link (not read)
  engine::Ref<engine::GameObject> imgcompp;  ///< the object "imageComp", found at start

  /// Downloads gameImg and shows it.
  engine::Routine LoadImage();

  void Start() override;
};

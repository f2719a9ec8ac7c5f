#pragma once
// The catalogue of every picture the game loads: name, size, what it shows, who uses it.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "widgets.h"

namespace assetgen {

struct Picture {
  std::string name;    ///< resource name, the file is assets/textures/<name>.png
  int width, height;   ///< pixels
  std::string shows;   ///< one line for the resource list
  std::string usedBy;  ///< scene object, component field or role
  bool opaque;         ///< written as RGB (backgrounds, surfaces)
  std::function<void(Image&, const Fonts&)> draw;
};

/// Every picture, in the order of the resource list.
std::vector<Picture> allPictures();

}  // namespace assetgen

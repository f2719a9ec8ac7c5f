#pragma once
// The game's desktop icon: PNGs from 16 to 512 px and the same drawing as SVG.

#include <string>
#include <vector>

#include "pictures.h"

namespace assetgen {

/// The icon at every size the desktop's icon theme takes ("icons/16" … "icons/512").
std::vector<Picture> appIconPictures();
/// The icon as a scalable SVG document.
std::string appIconSvg();

}  // namespace assetgen

#pragma once
// The pictures of the five level looks: each look's sky, track surface and ground fill.
//
// A sky picture is laid on quads 240 m wide and 240 m tall whose bottom edge stands 12 m under the
// track: the drawing works in those metres so round things stay round on the stretched quad, and
// every sky tiles left to right, as the quads stand side by side.

#include "canvas.h"
#include "widgets.h"

namespace assetgen {

/// The five skies (1280 × 720, opaque).
void meadowSky(Image& img, const Fonts&);
void duskSky(Image& img, const Fonts&);
void desertSky(Image& img, const Fonts&);
void quarrySky(Image& img, const Fonts&);
void nightSky(Image& img, const Fonts&);

/// Track surfaces (512 × 128, tile along x), one for each look but the meadow's.
void dirtTrackSurface(Image& img, const Fonts&);
void sandTrackSurface(Image& img, const Fonts&);
void stoneTrackSurface(Image& img, const Fonts&);
void nightTrackSurface(Image& img, const Fonts&);

/// Ground fills (256 × 256, tile both ways), one for each look but the meadow's.
void dryGrassSurface(Image& img, const Fonts&);
void sandSurface(Image& img, const Fonts&);
void gravelSurface(Image& img, const Fonts&);
void nightGrassSurface(Image& img, const Fonts&);

}  // namespace assetgen

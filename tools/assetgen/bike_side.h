#pragma once
// The bike cards draw the shipped bikes themselves: a side view of every MeshRenderer of
// assets/prefabs/PlayerbikeK.json (boxes, spheres, cylinders and capsules seen along the
// world z axis, far parts first), and the handling figures measured by the tests, read from
// the table in docs/bikes.md. Both are loaded once before the pictures are drawn.

#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

/// One drawn part: its outline in metres (x along the bike, y up) and its colour.
struct SidePart {
  std::vector<Vec2> outline;  ///< convex, counter-clockwise, metres
  float depth = 0;            ///< world z of its centre (larger is further away)
  Rgba color;
};

/// A bike's side view and figures.
struct BikeSheet {
  std::vector<SidePart> parts;                   ///< far to near
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  ///< bounds of all outlines (m)
  float top = 0;                                 ///< top speed (m/s)
  float flip = 0;                                ///< back flip time in the air (s)
  float wheelie = 0;                             ///< longest wheelie (s)
};

/// Reads PlayerbikeK.json (k = 1..8) under `assets`/prefabs and the figure rows of `table`
/// (docs/bikes.md). False with *error naming the file and what is wrong.
bool loadBikeSheets(const std::filesystem::path& assets, const std::filesystem::path& table,
                    std::string* error);
/// Bike k's sheet (after loadBikeSheets).
const BikeSheet& bikeSheet(int k);
/// Draws bike k's side view with its wheels on groundY, `metre` pixels per metre, its middle at cx.
void drawBikeSide(Image& img, int k, float cx, float groundY, float metre);

}  // namespace assetgen

// Side views of the bike prefabs and their figures (see bike_side.h). The prefab's transforms
// follow the engine's rules: a child's position is scaled and turned by its parent's, Euler
// angles turn about z first, then x, then y, and the primitive meshes are the engine's unit
// shapes (box 1 m, sphere 1 m across, cylinder and capsule 1 m across and 2 m tall).

#include "bike_side.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace assetgen {

namespace {

// Turns prefab JSON into flat, coloured outlines and draws them. loadBikeSheets must run first:
// for each bike, walk goes down the object tree, places every mesh's sample points in world space,
// drops z and hulls them into one outline per part. The loader then sorts the parts, measures
// their bounds and adds the figures from the handling table. Results sit in g_sheets, which
// bikeSheet and drawBikeSide only read.
struct V3 {
  double x = 0, y = 0, z = 0;
};
struct Q {
  double x = 0, y = 0, z = 0, w = 1;
};

// Hamilton product: turning by the result applies b first, then a. Swapping the arguments gives a
// different rotation.
Q mul(Q a, Q b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Dividing by 360 rather than 180 gives half the angle in radians, as a quaternion needs: 90
// degrees gives h = pi/4. The axis n must have unit length.
Q axisAngle(double deg, V3 n) {
  double h = deg * 3.14159265358979 / 360.0, s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}
// The rightmost factor acts first, which is why z stands last in the product.
Q euler(V3 d) {
  return mul(mul(axisAngle(d.y, {0, 1, 0}), axisAngle(d.x, {1, 0, 0})), axisAngle(d.z, {0, 0, 1}));
}
// Needs a unit quaternion: the two cross products replace the full product only when q has length
// 1. Otherwise the vector would be stretched as well.
V3 turn(Q q, V3 v) {
  // v' = q v q*
  V3 u{q.x, q.y, q.z};
  auto cross = [](V3 a, V3 b) {
    return V3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  V3 t = cross(u, v);
  t = {2 * t.x, 2 * t.y, 2 * t.z};
  V3 c = cross(u, t);
  return {v.x + q.w * t.x + c.x, v.y + q.w * t.y + c.y, v.z + q.w * t.z + c.z};
}

struct Pose {
  V3 pos;
  Q rot;
  V3 scale{1, 1, 1};
};

// Falls back when the key is absent or does not hold three entries, so callers pass zeros for
// position and rotation but ones for scale. An entry that is not a number throws.
V3 vec(const nlohmann::json& j, V3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

// Points on the surface of the engine's unit primitives.
std::vector<V3> samples(const std::string& mesh) {
  std::vector<V3> p;
  const int n = 32;
  auto ringAt = [&](double y, double r) {
    for (int i = 0; i < n; ++i) {
      double a = 2 * 3.14159265358979 * i / n;
      p.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
  };
  if (mesh == "sphere" || mesh == "capsule") {
    for (int j = 0; j <= 8; ++j) {
      double t = -3.14159265358979 / 2 + 3.14159265358979 * j / 8;
      double y = 0.5 * std::sin(t), r = 0.5 * std::cos(t);
      // Moves the two half spheres apart, so the poles go from ±0.5 to ±1 and the hull later fills
      // in the straight middle.
      if (mesh == "capsule") y += (y < 0 ? -0.5 : 0.5);
      ringAt(y, r);
    }
  } else if (mesh == "cylinder") {
    ringAt(-1, 0.5);
    ringAt(1, 0.5);
  } else {  // box, and what the renderer draws as one
    // The bits of i pick the corner's signs: i = 5 sets bits 0 and 2, giving (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5});
  }
  return p;
}

// Convex hull (monotone chain), counter-clockwise.
std::vector<Vec2> hull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return pts;
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Room for both chains before popping; k counts the points kept so far.
  std::vector<Vec2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // Upper chain, right to left. The bound t keeps the finished lower chain from being popped. As
  // in the lower loop, a cross product of zero also pops, which removes duplicates and points
  // along an edge.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

// Composes the object's pose with its parent's, adds a part per MeshRenderer, then recurses with
// the world pose. Scales multiply per axis without regard to rotation, so a Pose cannot express
// shear.
void walk(const nlohmann::json& o, const Pose& parent, BikeSheet& sheet) {
  Pose local{vec(o.value("position", nlohmann::json()), {}),
             euler(vec(o.value("rotation", nlohmann::json()), {})),
             vec(o.value("scale", nlohmann::json()), {1, 1, 1})};
  // Scale before turning, then add the parent's position: with an unrotated parent at x = 1 and
  // scale 2, a child at x = 3 lands at 1 + 6 = 7.
  V3 sp{parent.scale.x * local.pos.x, parent.scale.y * local.pos.y, parent.scale.z * local.pos.z};
  V3 wp = turn(parent.rot, sp);
  Pose world{
      {parent.pos.x + wp.x, parent.pos.y + wp.y, parent.pos.z + wp.z},
      mul(parent.rot, local.rot),
      {parent.scale.x * local.scale.x, parent.scale.y * local.scale.y, parent.scale.z * local.scale.z}};
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    if (c.value("type", "") != "MeshRenderer") continue;
    SidePart part;
    std::vector<Vec2> pts;
    for (V3 s : samples(c.value("mesh", "box"))) {
      V3 v = turn(world.rot, {s.x * world.scale.x, s.y * world.scale.y, s.z * world.scale.z});
      pts.push_back({float(world.pos.x + v.x), float(world.pos.y + v.y)});
    }
    part.outline = hull(pts);
    part.depth = float(world.pos.z);
    auto col = c.value("color", nlohmann::json::array({1, 1, 1, 1}));
    // Alpha in the prefab is ignored; parts are drawn opaque.
    part.color = Rgba{col[0].get<float>(), col[1].get<float>(), col[2].get<float>(), 1};
    sheet.parts.push_back(part);
  }
  for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, world, sheet);
}

std::array<BikeSheet, 8> g_sheets;

}  // namespace

// On failure g_sheets may be partly filled, and error is written through, so it must not be null.
bool loadBikeSheets(const std::filesystem::path& assets, const std::filesystem::path& table,
                    std::string* error) {
  for (int k = 1; k <= 8; ++k) {
    std::filesystem::path file = assets / "prefabs" / ("Playerbike" + std::to_string(k) + ".json");
    std::ifstream in(file);
    // With exceptions off, a missing file and broken JSON both come back as discarded, so one
    // check covers them.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      *error = file.string() + ": missing or not a JSON object (run tools/levelgen/levelgen.py)";
      return false;
    }
    BikeSheet& s = g_sheets[size_t(k - 1)];
    // Start empty, or a second load would append its parts to the first's.
    s = BikeSheet{};
    walk(j, Pose{}, s);
    if (s.parts.empty()) {
      *error = file.string() + ": no MeshRenderer to draw";
      return false;
    }
    // Far parts first; equal depths keep the prefab's order.
    std::stable_sort(s.parts.begin(), s.parts.end(),
                     [](const SidePart& a, const SidePart& b) { return a.depth > b.depth; });
    s.minX = s.minY = 1e9f;
    s.maxX = s.maxY = -1e9f;
    for (const SidePart& p : s.parts)
      for (Vec2 v : p.outline) {
        s.minX = std::min(s.minX, v.x), s.maxX = std::max(s.maxX, v.x);
        s.minY = std::min(s.minY, v.y), s.maxY = std::max(s.maxY, v.y);
      }
  }
  // "| Playerbike1 | NAME | after 3 s | top speed | back flip | wheelie | lean for | ride |"
  std::ifstream in(table);
  if (!in) {
    *error = table.string() + ": cannot read the handling table";
    return false;
  }
  std::string line;
  int lineNo = 0;
  std::array<bool, 8> seen{};
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.rfind("| Playerbike", 0) != 0) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes cells[0] the bike's name, so top speed, flip and wheelie are
    // cells 3, 4 and 5.
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) cells.push_back(cell);
    // The 10 skips the word "Playerbike"; atoi stops at the blank after the digits and yields 0 if
    // there are none, which the range check below rejects.
    int k = std::atoi(cells[0].c_str() + cells[0].find("Playerbike") + 10);
    char* end = nullptr;
    auto number = [&](size_t i, float& out) {
      if (i >= cells.size()) return false;
      // strtof skips leading blanks and ignores text after the number, so a cell such as " 21.5
      // m/s " reads as 21.5.
      out = std::strtof(cells[i].c_str(), &end);
      return end != cells[i].c_str() && out > 0;
    };
    // The first row for a bike wins. This check must precede the parsing, since rows of later
    // tables may have other columns and would fail it.
    if (k < 1 || k > 8 || seen[size_t(k - 1)]) continue;  // the handling table comes first
    BikeSheet& s = g_sheets[size_t(k - 1)];
    if (!number(3, s.top) || !number(4, s.flip) || !number(5, s.wheelie)) {
      *error = table.string() + ":" + std::to_string(lineNo) +
               ": expected positive top speed, flip and wheelie figures";
      return false;
    }
    seen[size_t(k - 1)] = true;
  }
  for (int k = 1; k <= 8; ++k)
    if (!seen[size_t(k - 1)]) {
      *error = table.string() + ": no figures for Playerbike" + std::to_string(k);
      return false;
    }
  return true;
}

// Out-of-range numbers are clamped: 0 gives bike 1, 12 gives bike 8.
const BikeSheet& bikeSheet(int k) { return g_sheets[size_t(std::clamp(k, 1, 8) - 1)]; }

void drawBikeSide(Image& img, int k, float cx, float groundY, float metre) {
  const BikeSheet& s = bikeSheet(k);
  const float mid = 0.5f * (s.minX + s.maxX);
  // Flips y, since canvas rows grow downwards: at 50 pixels per metre and groundY 200, a point 1 m
  // above the lowest one lands on row 150.
  auto px = [&](Vec2 v) { return Vec2{cx + (v.x - mid) * metre, groundY - (v.y - s.minY) * metre}; };
  // A soft shadow under the wheels, then every part with a thin dark rim so touching parts
  // of one colour still read apart.
  img.fill(blur(rasterize(img.width(), img.height(),
                          roundRect(cx - 0.5f * (s.maxX - s.minX) * metre, groundY - 3,
                                    (s.maxX - s.minX) * metre, 6, 3)),
                4),
           Rgba{0, 0, 0, 0.4f});
  for (const SidePart& p : s.parts) {
    std::vector<Vec2> pts;
    for (Vec2 v : p.outline) pts.push_back(px(v));
    Shape sh = polygon(pts);
    // The rim goes down just before its own part, so it darkens the farther parts already drawn
    // and stays visible around this one.
    img.fill(rasterize(img.width(), img.height(), inflate(sh, 0.8f)), shade(p.color, -0.55f));
    img.fill(rasterize(img.width(), img.height(), sh), p.color);
  }
}

}  // namespace assetgen

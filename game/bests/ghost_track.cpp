/*
 * Packs poses into fixed 20-byte records and blends them back into poses at playback. add()
 * quantises one pose per entry of parts and appends it to data_, sample() undoes a single record,
 * and pose() mixes the two records around a moment. encode() puts a header and the part names
 * before the raw records, and decode() checks that layout piece by piece before keeping the bytes.
 * Fill parts before the first add() and leave it alone afterwards: its size sets the stride by
 * which data_ is read.
 */
#include "game/bests/ghost_track.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/data_file.h"

using namespace engine;

namespace {

constexpr char kMagic[4] = {'S', 'B', 'G', 'H'};
constexpr std::uint8_t kVersion = 1;

// Least significant byte first, whatever the machine's own order, so get32 reads the same number
// anywhere.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
std::uint32_t get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The clamp keeps the cast inside 32 bits (about ±2.147e9), and NaN or infinity becomes 0 because
// casting it would be undefined. 1.5 m gives 1500.
std::int32_t millimetres(float m) {
  double mm = std::round(static_cast<double>(m) * 1000.0);
  if (!std::isfinite(mm)) return 0;
  return static_cast<std::int32_t>(std::fmax(-2e9, std::fmin(2e9, mm)));
}
// Clamped before scaling so the result fits 16 bits: 1 gives 32767, and -0.5 gives -16383.5,
// rounded away from zero to -16384.
std::int16_t fraction(float f) {
  return static_cast<std::int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, f)) * 32767.f));
}

Quaternion normalised(Quaternion q) {
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Too short to have a direction: no turn at all instead of a division by almost zero.
  if (n < 1e-6f) return Quaternion{0, 0, 0, 1};
  return Quaternion{q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

void GhostTrack::add(const std::vector<GhostPose>& poses) {
  // Runs over parts, not poses, so each sample has the same size: missing poses are filled with a
  // default one and surplus ones dropped.
  for (size_t i = 0; i < parts.size(); ++i) {
    GhostPose p = i < poses.size() ? poses[i] : GhostPose{};
    Quaternion q = normalised(p.rotation);
    put32(data_, static_cast<std::uint32_t>(millimetres(p.position.x)));
    put32(data_, static_cast<std::uint32_t>(millimetres(p.position.y)));
    put32(data_, static_cast<std::uint32_t>(millimetres(p.position.z)));
    for (float c : {q.x, q.y, q.z, q.w}) put16(data_, static_cast<std::uint16_t>(fraction(c)));
  }
}

// Does no range check; pose() keeps index and part inside. With 3 parts, sample 2 of part 1 starts
// at byte (2 * 3 + 1) * 20 = 140.
GhostPose GhostTrack::sample(size_t index, size_t part) const {
  const std::uint8_t* p = data_.data() + (index * parts.size() + part) * kPartBytes;
  GhostPose g;
  g.position = {static_cast<std::int32_t>(get32(p)) / 1000.f,
                static_cast<std::int32_t>(get32(p + 4)) / 1000.f,
                static_cast<std::int32_t>(get32(p + 8)) / 1000.f};
  auto f = [&](int i) { return static_cast<std::int16_t>(get16(p + 12 + 2 * i)) / 32767.f; };
  // Rounding to 16 bits leaves the length slightly off 1.
  g.rotation = normalised(Quaternion{f(0), f(1), f(2), f(3)});
  return g;
}

GhostPose GhostTrack::pose(size_t part, double steps) const {
  const size_t n = samples();
  if (n == 0 || part >= parts.size()) return GhostPose{};
  // 12 steps at 5 per sample give 2.4: sample 2, four tenths of the way to sample 3. Negative
  // steps count as the start.
  double at = std::fmax(0.0, steps / kStepsPerSample);
  size_t i = static_cast<size_t>(at);
  // From the last sample on the ghost holds its final pose; this also keeps the read of i + 1
  // inside data_.
  if (i + 1 >= n) return sample(n - 1, part);
  const float t = static_cast<float>(at - static_cast<double>(i));
  GhostPose a = sample(i, part), b = sample(i + 1, part);
  if (t == 0) return a;
  // The shorter way round: q and −q are the same turn.
  Quaternion qb = b.rotation;
  if (a.rotation.x * qb.x + a.rotation.y * qb.y + a.rotation.z * qb.z + a.rotation.w * qb.w < 0)
    qb = Quaternion{-qb.x, -qb.y, -qb.z, -qb.w};
  // A straight blend of two unit quaternions comes out shorter than 1, hence normalised() below.
  Quaternion q{a.rotation.x + (qb.x - a.rotation.x) * t, a.rotation.y + (qb.y - a.rotation.y) * t,
               a.rotation.z + (qb.z - a.rotation.z) * t, a.rotation.w + (qb.w - a.rotation.w) * t};
  return GhostPose{a.position + (b.position - a.position) * t, normalised(q)};
}

std::string GhostTrack::encode() const {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  out.push_back(kVersion);
  // Stored so that decode() can refuse a track whose samples lie at another spacing.
  out.push_back(static_cast<std::uint8_t>(kStepsPerSample));
  put16(out, static_cast<std::uint16_t>(parts.size()));
  for (const std::string& p : parts) {
    out.push_back(static_cast<std::uint8_t>(p.size()));
    out.insert(out.end(), p.begin(), p.begin() + static_cast<long>(std::min<size_t>(p.size(), 255)));
  }
  put32(out, static_cast<std::uint32_t>(samples()));
  out.insert(out.end(), data_.begin(), data_.end());
  return std::string(out.begin(), out.end());
}

engine::Result<GhostTrack> GhostTrack::decode(std::string_view bytes, std::string_view name) {
  const std::string where(name);
  auto bad = [&](const std::string& what) { return Error{where + ": not a ghost of a ride: " + what}; };
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  size_t n = bytes.size(), at = 0;
  // The length test comes first: the fixed header is 8 bytes, and the reads up to p[7] rely on it.
  if (n < 8 || std::memcmp(p, kMagic, 4) != 0) return bad("no ghost header");
  if (p[4] != kVersion)
    return bad("version " + std::to_string(p[4]) + " (this game reads " + std::to_string(kVersion) + ")");
  if (p[5] != kStepsPerSample) return bad("samples every " + std::to_string(p[5]) + " steps");
  GhostTrack t;
  const size_t count = get16(p + 6);
  if (count == 0 || count > kMaxParts)
    return bad(std::to_string(count) + " parts (a ghost has 1 to " + std::to_string(kMaxParts) + ")");
  at = 8;
  for (size_t i = 0; i < count; ++i) {
    if (at >= n) return bad("cut short in the part names");
    size_t len = p[at++];
    if (at + len > n) return bad("cut short in the part names");
    t.parts.emplace_back(bytes.substr(at, len));
    at += len;
  }
  if (at + 4 > n) return bad("cut short before the samples");
  const size_t samples = get32(p + at);
  at += 4;
  // Sizes are at most 2^32 · 256 · 20 bytes, far inside size_t: no product here can wrap.
  if ((n - at) != samples * count * kPartBytes) return bad("the samples do not fill the file");
  // The exact size match above is what lets sample() index data_ without checks.
  t.data_.assign(p + at, p + n);
  return t;
}

engine::Result<GhostTrack> GhostTrack::load(const std::string& path) {
  // The data folder's own file: a link in its place is not followed, a pipe not waited on.
  auto bytes = readDataFile(path, kMaxBytes, Links::Refuse);
  if (!bytes) return Error{bytes.error() + " (a ghost of a ride)"};
  return decode(bytes.value(), path);
}

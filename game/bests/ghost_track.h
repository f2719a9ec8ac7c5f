#pragma once
// The poses of a ride's bike and rider, sampled every few physics steps, kept
// compactly: each rigid part's position in millimetres and rotation as four
// 16-bit fractions. A ghost plays them back by physics steps since the start.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"

struct GhostPose {
  engine::Vector3 position;     ///< world position (m)
  engine::Quaternion rotation;  ///< world rotation
};

class GhostTrack {
 public:
  static constexpr int kStepsPerSample = 5;       ///< physics steps between samples (0.1 s)
  static constexpr size_t kMaxBytes = 16u << 20;  ///< largest ghost file (bytes): hours of a ride
  static constexpr size_t kMaxParts = 256;        ///< most rigid parts a ghost may name

  /// Names of the rigid parts, paths under the bike's root, in sample order.
  std::vector<std::string> parts;

  /// Adds one sample: a pose per part, in the order of `parts`.
  void add(const std::vector<GhostPose>& poses);
  /// Number of samples.
  size_t samples() const { return parts.empty() ? 0 : data_.size() / (parts.size() * kPartBytes); }
  /// The pose of `part` after `steps` physics steps from the start, between the two nearest samples.
  GhostPose pose(size_t part, double steps) const;
  /// Physics steps the track covers.
  double lengthInSteps() const {
    return samples() ? static_cast<double>((samples() - 1) * kStepsPerSample) : 0;
  }

  /// The file's bytes.
  std::string encode() const;
  /// Reads a file's bytes; errors name `name` and what is wrong.
  static engine::Result<GhostTrack> decode(std::string_view bytes, std::string_view name);
  /// Reads and decodes the file at `path`: a regular file (no link, pipe or device) of at most kMaxBytes.
  static engine::Result<GhostTrack> load(const std::string& path);

 private:
  static constexpr size_t kPartBytes = 3 * 4 + 4 * 2;
  GhostPose sample(size_t index, size_t part) const;
  std::vector<std::uint8_t> data_;
};

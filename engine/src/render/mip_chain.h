#pragma once
// A texture's smaller levels, made on the CPU. A software driver makes them with
// its blit path, which compiles shaders on first use: a tenth of a second at start,
// before the first picture can show. A 2 × 2 box filter is what that blit
// computes for even sizes; at an odd size the last row or column is averaged into
// the texel before it, so no source texel is dropped.

#include <cstdint>
#include <vector>

namespace engine {

/// The next level of an RGBA8 picture of `w` × `h` pixels (each side halved, at least 1); writes `*outW`,
/// `*outH`.
std::vector<uint8_t> halveRgba(const uint8_t* rgba, int w, int h, int* outW, int* outH);

}  // namespace engine

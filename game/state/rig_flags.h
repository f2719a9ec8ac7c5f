#pragma once
// The older bikes' controls as the touch and tilt rigs hold them. The rigs
// (game/rigs) write them and the bikes (game/legacy) read them, so they live
// below both and neither folder knows the other's classes for them. The design's
// names stay on the rigs (`tiltleft::leftrot`, `multipletouch::acc`, …) as
// references into these.

/// What every tiltleft shares across scene loads; a run starts it afresh.
struct tiltleftShared {
  bool leftrot = false;  ///< held
};

/// What every tiltrigth shares across scene loads; a run starts it afresh.
struct tiltrigthShared {
  bool rightrot = false;  ///< held
};

/// What every multipletouch shares across scene loads; a run starts it afresh.
struct multipletouchShared {
  bool acc = false;    ///< throttle
  bool left = false;   ///< lean left
  bool right = false;  ///< lean right
};

/// The one copy of each, read by the bikes and written by the rigs.
inline tiltleftShared tiltleftFlags;
inline tiltrigthShared tiltrigthFlags;
inline multipletouchShared multipletouchFlags;

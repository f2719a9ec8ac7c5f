#pragma once
// The play-games identifiers (one leaderboard, five achievements) and the
// signed-in flag. The identifiers come from the settings file when the first
// GSConfig wakes; a sign-in flow reports success through authenticationSucceededEvent.

#include <string>

#include "engine/component.h"

/// What every GSConfig shares across scene loads; a run starts it afresh.
struct GSConfigShared {
  std::string LB_1;   ///< leaderboard identifier
  std::string ACH_1;  ///< achievement 1 identifier
  std::string ACH_2;  ///< achievement 2 identifier
  std::string ACH_3;  ///< achievement 3 identifier
  std::string ACH_4;  ///< achievement 4 identifier
  std::string ACH_5;  ///< achievement 5 identifier
  bool isSignG = false;
};

class GSConfig : public engine::Behaviour {
 public:
  static inline GSConfigShared shared;
  static inline std::string& LB_1 = shared.LB_1;
  static inline std::string& ACH_1 = shared.ACH_1;
  static inline std::string& ACH_2 = shared.ACH_2;
  static inline std::string& ACH_3 = shared.ACH_3;
  static inline std::string& ACH_4 = shared.ACH_4;
  static inline std::string& ACH_5 = shared.ACH_5;
  /// True once a play-games sign-in has succeeded.
  static inline bool& isSignG = shared.isSignG;

  /// A sign-in succeeded; `param` is not read.
  void authenticationSucceededEvent(const std::string& param);
  /// Fills the identifiers from the settings (once; later calls keep them).
  static void loadIdentifiers();

  void Awake() override;
};

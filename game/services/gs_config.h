#pragma once
// The play-games identifiers (one leaderboard, five achievements) and the
// signed-in flag. The identifiers come from the settings file when the first
// GSConfig wakes; a sign-in flow reports success through authenticationSucceededEvent.

#include <string>

#include "engine/component.h"

class GSConfig : public engine::Behaviour {
 public:
  static inline std::string LB_1;   ///< leaderboard identifier
  static inline std::string ACH_1;  ///< achievement 1 identifier
  static inline std::string ACH_2;  ///< achievement 2 identifier
  static inline std::string ACH_3;  ///< achievement 3 identifier
  static inline std::string ACH_4;  ///< achievement 4 identifier
  static inline std::string ACH_5;  ///< achievement 5 identifier
  /// True once a play-games sign-in has succeeded.
  static inline bool isSignG = false;

  /// A sign-in succeeded; `param` is not read.
  void authenticationSucceededEvent(const std::string& param);
  /// Fills the identifiers from the settings (once; later calls keep them).
  static void loadIdentifiers();

  void Awake() override;
};

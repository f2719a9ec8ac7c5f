#pragma once
// The saved-preference keys. Every reader and writer names a key through these
// fields (only "isFirstTime" is written as a literal where it is used).

#include <string>

class GameEnums {
 public:
  static inline const std::string Score = "Scoredata";  ///< int: total score of completed levels
  static inline const std::string TotalUnlockedLevs = "allleveldata";  ///< int: highest unlocked level
  static inline const std::string Bike2UnLocked = "bike1data";         ///< "true" when bike 2 is unlocked
  static inline const std::string Bike3UnLocked = "bike2data";         ///< "true" when bike 3 is unlocked
  static inline const std::string Bike4UnLocked = "bike3data";         ///< "true" when bike 4 is unlocked
  static inline const std::string Bike5UnLocked = "bike4data";         ///< "true" when bike 5 is unlocked
  static inline const std::string Bike6UnLocked = "bike5data";         ///< "true" when bike 6 is unlocked
  static inline const std::string Bike7UnLocked = "bike6data";         ///< "true" when bike 7 is unlocked
  static inline const std::string Bike8UnLocked = "bike7data";         ///< "true" when bike 8 is unlocked
};

#pragma once
// What the older wheel-collider bikes share: the gearbox of a car-style rig, the
// HUD texts, the fail and finish bookkeeping and the four immediate-mode buttons
// of a legacy level. Plain helpers, so each controller keeps its own fields.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"

namespace legacyRide {

/// The gear choice: shift up past `upper`, then down past `lower` (both judged on the engine speed at
/// entry); each scan keeps `current` when no ratio qualifies.
int shiftgears(const std::vector<float>& ratios, int current, float engineRpm, float upper, float lower,
               float upshiftWheelRpm, float downshiftWheelRpm);
/// The ratio of `gear`, or 1 outside the table (a table that passed checkRatios never gets there).
float ratioOf(const std::vector<float>& ratios, int gear);
/// "" for a usable gear table, else the load error for `field` (empty table, zero or non-finite ratio).
std::string checkRatios(const std::vector<float>& ratios, const char* field);

/// Sets the screen text "Time" to "TIME :: " + seconds with one decimal and returns it; a missing text
/// is skipped (null).
engine::ScreenText* showTime(float seconds);
/// Sets the screen text "speed" to "SPEED ::" + speed with one decimal + "km/h" and returns it; a missing
/// text is skipped (null).
engine::ScreenText* showSpeed(float speed);

/// The number the finish counter takes after a finish: the next level after a "LEVEL<n>" scene, so
/// a replayed or skipped level never throws the count off; elsewhere the count plus one.
int counterAfterFinish(int counter);
/// The scene "NEXT LEVEL" leads to: "LEVEL" + counter, or "LEVELS" once the numbered levels run out.
std::string nextLevelScene(int counter);
/// Sets the time scale to 1 and asks for `scene`, so the next scene never starts frozen.
void loadAtFullSpeed(const std::string& scene);

/// What a legacy HUD shows this frame.
struct Buttons {
  bool reset = false;      ///< "Reset"
  bool nextLevel = false;  ///< "NEXT LEVEL"
  int counter = 1;         ///< the finish counter "NEXT LEVEL" reads
};
/// Draws "Reset" (when asked), "NEXT LEVEL" (when asked), "HOME" and "LEVELS" and runs the one that is
/// pressed, by pointer or by its keys (R / GamepadX reset, Return / GamepadA next, H / GamepadBack home —
/// and Escape / GamepadB when the scene has no other use for them — L / GamepadY levels).
void drawButtons(const Buttons& b);

}  // namespace legacyRide

/// What every legacyRideRules shares across scene loads; a run starts it afresh.
struct legacyRideRulesShared {
  int levecompletecheck = 1;  ///< number of the next legacy level
};

/// The fail and finish rules, HUD texts and buttons of a legacy level whose bike controller has none
/// of its own (or only some): sits on the bike body next to the controller.
class legacyRideRules : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> bike;  ///< the body watched; null: the rigid body on this object
  float failHeight = -15;               ///< below this world height the ride has failed (m)
  bool checkFall = true;                ///< stop the ride and show "Reset" after a fall
  bool checkFinish = true;              ///< stop the ride and show "NEXT LEVEL" at "Finish"
  bool showButtons = true;              ///< draw the buttons (off when the controller draws its own)
  bool showTexts = true;                ///< keep the "Time" and "speed" texts

  static inline legacyRideRulesShared shared;
  static inline int& levecompletecheck = shared.levecompletecheck;

  float timer = 0;         ///< s since the scene started
  bool levelfail = false;  ///< fell off the world
  bool isfinish = false;   ///< crossed the finish
  bool nextlevel = false;  ///< show "NEXT LEVEL"

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool counted_ = false;
};

#pragma once
// Lets the four-button pad drive `bikemove_3` on a touch screen: pressing the
// drive button opens its throttle and letting go closes it, as Space does; the
// backwards button asks for a brake every frame it is held. Only edges of the
// pad's flags act, so Space keeps working beside it.

#include "engine/component.h"

class demoPadDrive : public engine::Behaviour {
 public:
  void Update() override;

 private:
  bool wasDriving_ = false;
};

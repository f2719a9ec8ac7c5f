#pragma once
// Components of the older scenes that have no behaviour of their own.

#include "engine/component.h"

class accelarate : public engine::Behaviour {};
class TestScenes : public engine::Behaviour {
 public:
  bool isMenu = false, isLF = false, isLC = false, isIngame = false;  ///< not read
};
class TempJs : public engine::Behaviour {};
class MeshCombineUtility : public engine::Behaviour {};

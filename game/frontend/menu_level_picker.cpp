/*
 * Draws 15 level cells, five to a row, on every GUI pass: locked ones as plain pictures, the
 * others as buttons that hand their scene name to the loading scene.
 */
#include "game/frontend/menu_level_picker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "game/frontend/loading.h"
#include "game/ride/camer.h"
#include "game/state/game_enums.h"

using namespace engine;

void menuLevelPicker::Start() {
  camer::savePoint1 = false;
  camer::savePoint2 = false;
}

void menuLevelPicker::OnGUI() {
  // The clamp keeps level 1 open when 0 is saved, and caps larger values at 15.
  const int unlocked = std::clamp(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), 1, 15);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float size = w / 14, gap = size / 5;
  const float rowWidth = 5 * size + 4 * gap;
  GUIStyle plain = GUI::defaultButtonStyle();
  for (int level = 1; level <= 15; ++level) {
    const int i = level - 1;
    // At width 1400, size is 100, gap 20 and the row starts at 410; level 7 (i = 6) is column 1,
    // row 1, so x is 530.
    Rect r{(w - rowWidth) / 2 + static_cast<float>(i % 5) * (size + gap),
           h * 0.52f + static_cast<float>(i / 5) * (size + gap), size, size};
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", level);
    if (level > unlocked) {
      GUI::DrawTexture(r, Resources::LoadTexture("LEVELS/LOCK" + std::to_string(level)));
      continue;
    }
    if (GUI::Button(r, Resources::LoadTexture(std::string("LEVELS/") + digits), plain)) {
      Loading::levelName = "TraxLevel-" + std::to_string(level);
      Debug::Log("level chosen: " + Loading::levelName);
      SceneManager::LoadScene("LoadingScene");
    }
  }
}

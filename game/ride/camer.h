#pragma once
// The level controller on the main camera: sets the level up when its objects
// are created (music, HUD and popup sizes, the help screen, the bike at the start
// or the last save point), follows the bike after every frame, draws the timer
// and the pause button, and plays the level's two sounds for the others. It also
// routes the ride's pause keys (pause, resume, close the help card), since it
// alone knows which of those screens is up.

#include <memory>
#include <string>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "engine/transform.h"
#include "game/options/touch_button_visibility.h"
#include "game/state/width_scaled_sizing.h"

class camer;
/// What every camer shares across scene loads; a run starts it afresh.
struct camerShared {
  engine::Ref<camer> mee;      ///< the controller of the current level
  bool savePoint1 = false;     ///< save point 1 passed in this level
  bool savePoint2 = false;     ///< save point 2 passed in this level
  std::string LevelName;       ///< name of the level scene last started
  int currentlevel = 0;        ///< number of the level last started
  bool gamePause = false;      ///< pause popup or help screen up
  int roundedRestSeconds = 0;  ///< the timer in whole seconds (0 or negative)
  bool helpDisplayed = false;  ///< the help screen was closed once in this run
  bool startingAudio = false;  ///< a help screen was shown once in this run
  float startTime = 0;         ///< game time at which the level started (s)
  float restSeconds = 0;       ///< minus the game time since startTime (s)
};

class camer : public engine::Behaviour, public WidthScaledSizing {
 public:
  // ---- configuration ----
  bool isLevelStart = false;                          ///< show the help screen when the level starts
  bool noSavePoints = false;                          ///< the level has no save points
  std::shared_ptr<engine::AudioClip> playAreaSound;   ///< level music
  std::shared_ptr<engine::AudioClip> levelFailSound;  ///< sound of a failed level
  std::shared_ptr<engine::Font> myFont;               ///< timer font
  engine::Vector3 relCameraPos;                       ///< camera offset from the followed object (m)
  engine::GUIStyle pauseStyle;                        ///< look of the pause button (its picture)

  // ---- runtime, read and set by the rest of the ride ----
  engine::Ref<engine::ScreenImage> pauseBg;      ///< pause popup background
  engine::Ref<engine::ScreenImage> levelFailBg;  ///< try-again popup background
  engine::Ref<engine::Transform> player;  ///< what the camera follows: the frame, the hips after a crash
  int pausebtnposs = -100;                ///< the pause button's top edge (GUI px): 20 riding, −100 paused

  // ---- shared state (live for the whole run) ----
  static inline camerShared shared;
  static inline engine::Ref<camer>& mee = shared.mee;
  static inline bool& savePoint1 = shared.savePoint1;
  static inline bool& savePoint2 = shared.savePoint2;
  static inline std::string& LevelName = shared.LevelName;
  static inline int& currentlevel = shared.currentlevel;
  static inline bool& gamePause = shared.gamePause;
  static inline int& roundedRestSeconds = shared.roundedRestSeconds;
  static inline bool& helpDisplayed = shared.helpDisplayed;
  static inline bool& startingAudio = shared.startingAudio;
  static inline float& startTime = shared.startTime;
  static inline float& restSeconds = shared.restSeconds;

  /// Plays the level music through the camera's audio source.
  void playPlayAreaSound();
  /// Plays the fail sound through the camera's audio source.
  void playLevelFailSound();
  /// Restarts the level timer from the current game time.
  void ResetTimer();
  /// Handles a press at screen pixels (origin lower left) for the help screen.
  void MovementControl(engine::Vector2 press);
  /// Turns the camera towards the followed object by the blend rate of this frame.
  void SmoothLookAt();
  /// What a press on the pause button does: stops the ride and shows the pause popup (not after a crash).
  void pausePressed();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;

 private:
  friend struct RideProbe;
  void playClip(const std::shared_ptr<engine::AudioClip>& clip, engine::AudioGroup group);
  void readKeys();
  TouchButtonVisibility touchButtons_;

  engine::Ref<engine::ScreenImage> helpPop;
  engine::Ref<engine::ScreenImage> helpClose;
  engine::Ref<engine::ScreenImage> front, back, left, right;
  engine::Ref<engine::GameObject> savePointObj1, savePointObj2;
  std::string bikeToLoad;
  engine::Ref<engine::GameObject> playerPoint;
  engine::Vector3 camview1, camview2, camview3;
  bool circlepoint = false;
  engine::Vector3 newPos;
  float smooth = 3;
  float size = 0;
  int displayMinutes = 0;
  int displaySeconds = 0;
  std::string text;
};

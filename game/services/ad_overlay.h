#pragma once
// The card the local ad networks draw over the game: a full-screen house ad
// (an interstitial, or a short "video") on an object that survives scene loads,
// closable with a tap, a click or Escape once a short moment has passed. While a
// card is up it captures all input the moment it is read (Input::SetCaptureHook),
// so no button, key or touch of the game beneath sees it — the closing press
// included. Game time is held still while a card is up, as a phone pauses the
// game under a full-screen ad; a time scale the game sets meanwhile (a resume, a
// retry's new level) is the one in force when the card closes.
//
// It also runs the networks' delayed work (load completions) on unscaled time,
// so ads keep loading while the game is paused.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class AdOverlay : public engine::Behaviour {
 public:
  /// Which card to show.
  enum class Card { Interstitial, Video };
  /// What happens to a shown card (any may be empty).
  struct Events {
    std::function<void()> shown;    ///< the card is on screen
    std::function<void()> clicked;  ///< the player pressed its PLAY FREE button (the card then closes)
    std::function<void()> closed;   ///< the card went away
  };

  float interstitialCloseDelay = 1.0f;  ///< real seconds before an interstitial can be closed
  float videoLength = 3.0f;             ///< real seconds the "video" plays before it can be closed

  /// The overlay of the running game, made (surviving scene loads) on first use.
  static AdOverlay* get();
  /// True while a card is up, and in the frame whose press closed it.
  static bool blocksInput();
  void Awake() override;
  /// True while a card is up.
  static bool showing();

  /// Shows a card; false (nothing shown) while another card is up.
  bool show(Card kind, Events events);
  /// Runs `fn` after `seconds` of real time (unscaled), from this overlay's Update.
  void after(float seconds, std::function<void()> fn);
  /// Real seconds until the shown card can be closed (0 when it can, or none is up).
  float secondsUntilClosable() const;

  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  struct Job {
    double at;
    std::function<void()> fn;
  };
  void close(bool clicked);
  void captureInput();           // the capture hook: reads the press, then takes the frame's input
  bool swallowRelease_ = false;  // the closing press is still down

  static inline engine::Ref<AdOverlay> current_;
  std::vector<Job> jobs_;
  bool up_ = false;
  Card kind_ = Card::Interstitial;
  Events events_;
  double shownAt_ = 0;
  int closedFrame_ = -1;
};

#pragma once
// The ads and more-games facade: one instance, made in the start-up scene and
// kept across every scene load, that screens reach through GameConfigs::mee.
// It pre-loads interstitials, shows one ad per ShowAd by a fixed priority of
// networks for the placement (then asks the used network for the next one),
// runs videos that wait until the video network is ready, opens the maker's
// developer page, and moves the game on to the menu one second after start.
//
// Sections: lifecycle · ShowAd rows · network operations · video routine.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/services/ad_networks.h"

class GameConfigs;
/// What every GameConfigs shares across scene loads; a run starts it afresh.
struct GameConfigsShared {
  engine::Ref<GameConfigs> mee;
};

class GameConfigs : public engine::Behaviour {
 public:
  std::shared_ptr<ads::InterstitialC> interstitialAd;  ///< network C's current interstitial
  bool isLoaded = false;  ///< network C loaded interstitialAd and it has not been shown since
  bool didClose = false;  ///< network C reported the shown interstitial closed
  /// The facade instance (kept across scene loads).
  static inline GameConfigsShared shared;
  static inline engine::Ref<GameConfigs>& mee = shared.mee;
  std::string placementId = "video";  ///< the video placement

  /// Shows one advertisement for `placement` ("menu", "levelfail", "levelcomplete", "levelselection",
  /// "pause", "busselection"; any other text acts as "menu").
  void ShowAd(const std::string& placement);
  /// Starts a routine that shows a video as soon as the video network is ready.
  void ShowVideoAd();
  /// Same as ShowVideoAd.
  void ShowVideoAdNow();
  /// Opens the maker's developer page.
  void ShowMoreGames();
  /// Loads the menu scene "MenuNew".
  void LoadMenu();
  /// Requests an interstitial from networks A, B and C.
  void RequestAd();
  /// Asks network A to load an interstitial.
  void RequestAdA();
  /// Asks network B to load an interstitial.
  void RequestAdB();
  /// Creates and loads a new network C interstitial.
  void LoadInterstitialC();
  /// Asks network A to show its interstitial.
  void ShowAdA();
  /// Asks network B to show its interstitial.
  void ShowAdB();
  /// Shows network C's interstitial when it has loaded.
  void ShowInterstitialC();
  /// Polls the video placement every 0.25 s of game time and shows it once ready.
  engine::Routine ShowAdWhenReady();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool aReady() const;
  bool bReady() const;
  bool cReady() const;
  bool videoReady() const;
};

/// Screens reach the facade through these: the level and results scenes also run on their own
/// (`--scene NAME`, tests), where no start-up scene made a facade; then the request is one log line.
namespace facade {
/// GameConfigs::mee->ShowAd(placement) when the facade exists.
void showAd(const std::string& placement);
/// GameConfigs::mee->ShowMoreGames() when the facade exists.
void showMoreGames();
}  // namespace facade

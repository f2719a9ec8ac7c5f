#pragma once
// The advertising networks and the play-games service as the facade sees them.
// A desktop has none of the real services: ads::installLocal() puts in local
// networks that show the maker's own house ads over the game (see local_ads.h),
// and tests install fakes whose readiness they control. Everything here is
// called, and calls back, on the main thread only.
//
//   InterstitialNetworkA   interstitials by ad-unit id
//   MediatedNetworkB       mediated interstitials by app key and ad-unit kinds
//   NetworkC / InterstitialC  interstitial objects with load, failure, impression, click and close callbacks
//   VideoNetwork / VideoContent  full-screen videos by game id and placement
//   PlayGamesService       sign-in to the play-games service
//   Services, services(), install(), installLocal()

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace ads {

/// Network A: one interstitial at a time for an ad-unit id.
class InterstitialNetworkA {
 public:
  virtual ~InterstitialNetworkA() = default;
  /// Starts loading an interstitial for `adUnitId` (replaces a loaded one).
  virtual void requestInterstitial(const std::string& adUnitId) = 0;
  /// True when an interstitial has loaded and has not been shown.
  virtual bool isLoaded() const = 0;
  /// Shows the loaded interstitial; nothing when none is loaded.
  virtual void show() = 0;
};

/// Network B: mediated interstitials.
class MediatedNetworkB {
 public:
  virtual ~MediatedNetworkB() = default;
  /// Starts the network for `appKey` with the ad-unit kinds it will serve ("interstitial").
  virtual void init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  /// Writes the network's integration diagnostics to the log.
  virtual void validateIntegration() = 0;
  /// Starts loading an interstitial.
  virtual void loadInterstitial() = 0;
  /// True when an interstitial has loaded and has not been shown.
  virtual bool isInterstitialReady() const = 0;
  /// Shows the loaded interstitial; nothing when none is ready.
  virtual void showInterstitial() = 0;
};

/// Callbacks of one network C interstitial (any may be empty).
struct InterstitialCCallbacks {
  std::function<void()> loaded;                          ///< the interstitial loaded
  std::function<void(const std::string& error)> failed;  ///< it failed to load, with the network's text
  std::function<void()> impression;                      ///< it was seen
  std::function<void()> clicked;                         ///< the player followed it
  std::function<void()> closed;                          ///< the player closed it
  std::function<void()> activityDestroyed;               ///< its screen went away (mobile only)
};

/// One interstitial object of network C.
class InterstitialC {
 public:
  virtual ~InterstitialC() = default;
  /// Ties the interstitial to `owner`: callbacks stop once that object is destroyed.
  virtual void registerForEvents(engine::GameObject* owner) = 0;
  /// Replaces the callbacks.
  virtual void setCallbacks(InterstitialCCallbacks callbacks) = 0;
  /// Starts loading.
  virtual void load() = 0;
  /// True when loaded, not yet shown and not disposed.
  virtual bool isValid() const = 0;
  /// Shows it; false (nothing shown) when it is not valid.
  virtual bool show() = 0;
  /// Releases it: no callback runs after this, and it is no longer valid.
  virtual void dispose() = 0;
};

/// Network C: makes interstitial objects for a placement id.
class NetworkC {
 public:
  virtual ~NetworkC() = default;
  /// True once initialize() has run.
  virtual bool isInitialized() const = 0;
  /// Starts the network's library.
  virtual void initialize() = 0;
  /// A new, not yet loaded interstitial for `placementId`.
  virtual std::shared_ptr<InterstitialC> createInterstitial(const std::string& placementId) = 0;
};

/// What a video placement holds once it is ready.
class VideoContent {
 public:
  virtual ~VideoContent() = default;
  /// True when it is an advertisement that can be shown.
  virtual bool isShowable() const = 0;
  /// Shows it with default options.
  virtual void show() = 0;
};

/// The video network.
class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  /// True when videos can play on this device.
  virtual bool isSupported() const = 0;
  /// True once initialize() has run.
  virtual bool isInitialized() const = 0;
  /// Starts the network for `gameId`, in test mode or not.
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  /// True when `placement` holds a video ready to show.
  virtual bool isReady(const std::string& placement) const = 0;
  /// The content of `placement` (null when it holds none).
  virtual std::shared_ptr<VideoContent> getContent(const std::string& placement) = 0;
};

/// The play-games service.
class PlayGamesService {
 public:
  virtual ~PlayGamesService() = default;
  /// Starts a sign-in; `done(true)` once signed in, `done(false)` when it failed.
  virtual void signIn(std::function<void(bool ok)> done) = 0;
};

/// The services in use.
struct Services {
  std::shared_ptr<InterstitialNetworkA> networkA;  ///< network A
  std::shared_ptr<MediatedNetworkB> networkB;      ///< network B
  std::shared_ptr<NetworkC> networkC;              ///< network C
  std::shared_ptr<VideoNetwork> video;             ///< the video network
  std::shared_ptr<PlayGamesService> playGames;     ///< the play-games service
};

/// The installed services; the local ones are installed on first use when none are.
Services& services();
/// Replaces the services (tests install fakes); every member must be set.
void install(Services s);
/// Installs the local networks; they show cards only while cardsOn().
void installLocal();
/// True when the local networks may show cards: the player's choice (setCardsOn), else the setting
/// "ads.enabled" (off without it).
bool cardsOn();
/// The player's choice of cards for the rest of the run (the options page's "Promotional cards").
void setCardsOn(bool on);
/// Drops the installed services and the choice of cards, so the next use installs the local ones
/// afresh (a run's start).
void resetRun();
/// A string setting of the services, or "" with one error line when the settings lack it.
std::string setting(const std::string& key);

}  // namespace ads

/*
 * Decides which advertising network serves each request and keeps the networks loading. Awake
 * starts the networks it needs, and Start schedules the first loads and the move to the menu.
 * After that, screens come in through the facade functions, which find the instance in mee and
 * call ShowAd or ShowMoreGames. ShowAd picks by readiness and then schedules the next loads by
 * method name. Networks A and B hold their own state, while network C's current interstitial and
 * its flags live here and are changed by its callbacks.
 */
#include "game/services/game_configs.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"

using namespace engine;

// ---- lifecycle ----

void GameConfigs::Awake() {
  // Each instance that wakes takes over mee, so the latest one is what the facade functions reach.
  mee = this;
  DontDestroyOnLoad(gameObject());
  ads::Services& s = ads::services();
  if (!s.networkC->isInitialized()) s.networkC->initialize();
  // This must come before Start, where validateIntegration() reports on what was passed here.
  s.networkB->init(ads::setting("ads.networkB.appKey"), {"interstitial"});
}

void GameConfigs::Start() {
  // The first loads are requested before the menu scene is, at 0.2 s against 1 s, so this object
  // has to outlive that scene change.
  Invoke("RequestAd", 0.2f);
  Invoke("LoadMenu", 1);
  if (!PlayerPrefs::HasKey("isFirstTime")) PlayerPrefs::SetInt("isFirstTime", 1);
  ads::services().networkB->validateIntegration();
}

void GameConfigs::OnDestroy() {
  // Disposing silences the interstitial's callbacks, so none reports to a facade that is gone.
  if (interstitialAd) interstitialAd->dispose();
  Debug::Log("InterstitialAdTest was destroyed!");
}

void GameConfigs::LoadMenu() { SceneManager::LoadScene("MenuNew"); }

void GameConfigs::ShowMoreGames() {
  const std::string url = ads::setting("developer.pageUrl");
  if (!url.empty()) Application::OpenURL(url);
}

// ---- ShowAd rows ----

void GameConfigs::ShowAd(const std::string& placement) {
  // Order here is B, video, C. With B empty and a video ready, the video is shown and B is asked
  // again 0.3 s later, so B may be ready next time.
  if (placement == "levelselection" || placement == "pause") {
    if (bReady()) {
      ShowAdB();
      Invoke("RequestAdB", 0.3f);
    } else if (videoReady()) {
      ShowVideoAd();
      Invoke("RequestAdB", 0.3f);
    } else {
      // Reached without asking cReady(): ShowInterstitialC returns quietly when nothing has
      // loaded, and the two requests below still go out.
      ShowInterstitialC();
      Invoke("LoadInterstitialC", 0.3f);
      Invoke("RequestAdB", 0.3f);
    }
    return;
  }
  // Order here is video, C, B. The video branch schedules no load, because this class never
  // requests videos.
  if (placement == "busselection") {
    if (videoReady()) {
      ShowVideoAd();
    } else if (cReady()) {
      ShowInterstitialC();
      Invoke("LoadInterstitialC", 0.3f);
    } else {
      ShowAdB();
      Invoke("RequestAdB", 0.3f);
      Invoke("LoadInterstitialC", 0.3f);
    }
    return;
  }
  // "menu", "levelfail", "levelcomplete" and any other placement.
  if (aReady()) {
    // A serves these placements first, and the other networks are left untouched when it can.
    ShowAdA();
    Invoke("RequestAdA", 2.5f);
    return;
  }
  if (cReady()) {
    ShowInterstitialC();
    Invoke("LoadInterstitialC", 0.3f);
  } else {
    if (bReady())
      ShowAdB();
    else
      ShowVideoAd();
    // Example: A and C are empty and B is ready. B's interstitial is shown, C and B load again
    // after 0.3 s, and A is asked after 2.5 s.
    Invoke("LoadInterstitialC", 0.3f);
    Invoke("RequestAdB", 0.3f);
  }
  if (!aReady()) Invoke("RequestAdA", 2.5f);
}

bool GameConfigs::aReady() const { return ads::services().networkA->isLoaded(); }
bool GameConfigs::bReady() const { return ads::services().networkB->isInterstitialReady(); }
// Asks the interstitial itself, whereas ShowInterstitialC also needs isLoaded, which the loaded
// callback sets.
bool GameConfigs::cReady() const { return interstitialAd && interstitialAd->isValid(); }
bool GameConfigs::videoReady() const { return ads::services().video->isReady(placementId); }

// ---- network operations ----

void GameConfigs::RequestAd() {
  RequestAdA();
  RequestAdB();
  LoadInterstitialC();
}

void GameConfigs::RequestAdA() {
  ads::services().networkA->requestInterstitial(ads::setting("ads.networkA.interstitialUnitId"));
}

void GameConfigs::RequestAdB() { ads::services().networkB->loadInterstitial(); }

void GameConfigs::ShowAdA() { ads::services().networkA->show(); }

void GameConfigs::ShowAdB() { ads::services().networkB->showInterstitial(); }

void GameConfigs::ShowInterstitialC() {
  if (!isLoaded || !interstitialAd) return;
  interstitialAd->show();
  isLoaded = false;
}

void GameConfigs::LoadInterstitialC() {
  // Makes a new object for each load and replaces the current one, since an interstitial is shown
  // once and disposed when it closes.
  auto ad = ads::services().networkC->createInterstitial(ads::setting("ads.networkC.placementId"));
  interstitialAd = ad;
  ad->registerForEvents(gameObject());
  Ref<GameConfigs> self = this;
  // Callbacks name the interstitial that raised them: a newer one may be current by the time an older
  // one reports, and only the current one's load may mark the facade loaded.
  std::weak_ptr<ads::InterstitialC> weak = ad;
  ads::InterstitialCCallbacks cb;
  cb.loaded = [self, weak] {
    Debug::Log("Interstitial ad loaded.");
    GameConfigs* g = self.get();
    if (!g || g->interstitialAd != weak.lock()) return;
    g->isLoaded = true;
    g->didClose = false;
  };
  cb.failed = [](const std::string& error) {
    Debug::Log("Interstitial ad failed to load with error: " + error);
  };
  cb.impression = [] { Debug::Log("Interstitial ad logged impression."); };
  cb.clicked = [] { Debug::Log("Interstitial ad clicked."); };
  cb.closed = [self, weak] {
    Debug::Log("Interstitial ad did close.");
    if (GameConfigs* g = self.get()) g->didClose = true;
    // Dispose the interstitial that closed, not whichever one is current by now.
    if (auto closedAd = weak.lock()) closedAd->dispose();
  };
  // didClose tells a normal close from a screen that vanished: closed sets it, and the next
  // successful load clears it.
  cb.activityDestroyed = [self] {
    GameConfigs* g = self.get();
    if (g && !g->didClose) {
      Debug::Log("Interstitial activity destroyed without being closed first.");
      Debug::Log("Game should resume.");
    }
  };
  // Callbacks go in before load(), so that no result can arrive without a receiver.
  ad->setCallbacks(std::move(cb));
  ad->load();
}

// ---- video routine ----

void GameConfigs::ShowVideoAd() { StartCoroutine(ShowAdWhenReady()); }

void GameConfigs::ShowVideoAdNow() { StartCoroutine(ShowAdWhenReady()); }

Routine GameConfigs::ShowAdWhenReady() {
  while (!ads::services().video->isReady(placementId)) co_await WaitForSeconds(0.25f);
  // Ready does not mean showable: the local network reports ready with cards off, and the routine
  // then ends without showing anything.
  if (auto content = ads::services().video->getContent(placementId); content && content->isShowable())
    content->show();
}

// ---- screens' entry points ----

namespace facade {
void showAd(const std::string& placement) {
  if (GameConfigs* g = GameConfigs::mee.get())
    g->ShowAd(placement);
  else
    Debug::Log("no ads facade in this run: no ad for \"" + placement + "\"");
}
void showMoreGames() {
  if (GameConfigs* g = GameConfigs::mee.get())
    g->ShowMoreGames();
  else
    Debug::Log("no ads facade in this run: the developer page stays closed");
}
}  // namespace facade

// Local ad networks: one interstitial slot type serves networks A and B; network
// C hands out interstitial objects with callbacks; the video network keeps one
// video ready per placement and reloads it after each show.

#include "game/services/local_ads.h"

#include <cctype>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/random.h"
#include "game/services/ad_overlay.h"

namespace ads {
namespace {

// One pending-or-loaded house ad. Each load gets a serial so a stale completion is ignored.
class Slot : public std::enable_shared_from_this<Slot> {
 public:
  explicit Slot(LocalFill fill) : fill_(fill) {}
  enum State { Empty, Loading, Loaded };

  // Starts a load, dropping an ad that was already loaded. If load 1 is still pending when load 2
  // starts, serial_ becomes 2, so completion 1 returns early and its `done` never runs; only the
  // latest load reports.
  void load(const std::function<void(bool filled)>& done = {}) {
    state_ = Loading;
    const unsigned serial = ++serial_;
    // The outcome is settled here, not when the delay ends: a load begun with cards off comes back
    // unfilled even if they are turned on meanwhile.
    const bool on = cardsOn();
    const float delay = on ? engine::Random::Range(fill_.minDelay, fill_.maxDelay) : fill_.minDelay;
    // fillRate is the share of loads that succeed: at 0.75, a draw of 0.6 fills and one of 0.8
    // does not.
    const bool filled = on && engine::Random::value() < fill_.fillRate;
    // The queued job holds only a weak pointer, so a pending load does not keep a dropped slot
    // alive. It also means a Slot must be owned by a shared_ptr.
    std::weak_ptr<Slot> weak = weak_from_this();
    AdOverlay::get()->after(delay, [weak, serial, filled, done] {
      auto self = weak.lock();
      if (!self || self->serial_ != serial || self->state_ != Loading) return;
      // The state is set before `done` runs, so the callback can already ask loaded() or start
      // another load.
      self->state_ = filled ? Loaded : Empty;
      if (done) done(filled);
    });
  }
  // An ad loaded while cards were on is not shown once they are off.
  bool loaded() const { return state_ == Loaded && cardsOn(); }
  // Shows the loaded ad as a card; false when none is loaded or a card is already up.
  bool show(AdOverlay::Card card, AdOverlay::Events ev) {
    if (!loaded()) return false;
    // When another card is up the slot stays Loaded, and the same ad can be shown later.
    if (!AdOverlay::get()->show(card, std::move(ev))) return false;
    // Clicked and closed events arrive later from the overlay, when the slot is already Empty, so
    // a closed handler may start the next load.
    state_ = Empty;
    return true;
  }
  // Drops the ad and also, through the new serial, any load in flight, whose `done` will not run.
  void clear() {
    state_ = Empty;
    ++serial_;
  }

 private:
  LocalFill fill_;
  State state_ = Empty;
  unsigned serial_ = 0;
};

// The house ad's PLAY FREE button leads to the maker's page.
void openMakerPage() { engine::Application::OpenURL(setting("developer.pageUrl")); }

// Has a single slot and ignores the ad-unit id, so a request for another id replaces what was
// loaded.
class LocalA : public InterstitialNetworkA {
 public:
  explicit LocalA(LocalFill f) : slot_(std::make_shared<Slot>(f)) {}
  void requestInterstitial(const std::string&) override { slot_->load(); }
  bool isLoaded() const override { return slot_->loaded(); }
  // The three events are shown, clicked and closed in that order; only a click does something
  // here.
  void show() override { slot_->show(AdOverlay::Card::Interstitial, {{}, openMakerPage, {}}); }

 private:
  std::shared_ptr<Slot> slot_;
};

class LocalB : public MediatedNetworkB {
 public:
  explicit LocalB(LocalFill f) : slot_(std::make_shared<Slot>(f)) {}
  // The values are kept just for validateIntegration(); loading and showing do not depend on them.
  void init(const std::string& appKey, const std::vector<std::string>& adUnits) override {
    appKey_ = appKey;
    units_ = adUnits;
  }
  void validateIntegration() override {
    bool keyOk = appKey_.size() == 8;
    // The key passes only with exactly 8 characters, each 0-9 or a-f, so a capital A fails it. The
    // cast is needed because isdigit is undefined for negative char values.
    for (char c : appKey_)
      keyOk = keyOk && (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
    std::string units;
    // The separator goes in front of each name but the first: "x" and "y" give "x, y".
    for (const auto& u : units_) units += (units.empty() ? "" : ", ") + u;
    if (keyOk)
      engine::Debug::Log("Network B integration: app key ok, ad units: " + units);
    else
      engine::Debug::LogWarning(
          "Network B integration: the app key must be 8 lower-case hexadecimal characters");
  }
  void loadInterstitial() override { slot_->load(); }
  bool isInterstitialReady() const override { return slot_->loaded(); }
  void showInterstitial() override { slot_->show(AdOverlay::Card::Interstitial, {{}, openMakerPage, {}}); }

 private:
  std::shared_ptr<Slot> slot_;
  std::string appKey_;
  std::vector<std::string> units_;
};

// Wraps a slot of its own, so several interstitials can load side by side. Disposal is final:
// load() and show() then do nothing, and callbacks stay silent.
class LocalInterstitialC : public InterstitialC, public std::enable_shared_from_this<LocalInterstitialC> {
 public:
  explicit LocalInterstitialC(LocalFill f) : slot_(std::make_shared<Slot>(f)) {}
  void registerForEvents(engine::GameObject* owner) override {
    owner_ = owner;
    // A destroyed owner makes owner_ read as null, just like having had none. This flag keeps the
    // two apart, so that live() can stop callbacks in the first case only.
    hasOwner_ = owner != nullptr;
  }
  void setCallbacks(InterstitialCCallbacks cb) override { cb_ = std::move(cb); }
  void load() override {
    if (disposed_) return;
    std::weak_ptr<LocalInterstitialC> weak = weak_from_this();
    slot_->load([weak](bool filled) {
      auto self = weak.lock();
      // Checked when the load completes, as the owner may have been destroyed or the interstitial
      // disposed during the delay.
      if (!self || !self->live()) return;
      if (filled) {
        if (self->cb_.loaded) self->cb_.loaded();
      } else if (self->cb_.failed) {
        self->cb_.failed("No fill");
      }
    });
  }
  bool isValid() const override { return !disposed_ && slot_->loaded(); }
  bool show() override {
    if (disposed_) return false;
    // Callbacks hold the object alive until its card has closed.
    auto self = shared_from_this();
    return slot_->show(AdOverlay::Card::Interstitial, {[self] {
                                                         if (self->live() && self->cb_.impression)
                                                           self->cb_.impression();
                                                       },
                                                       [self] {
                                                         // The page opens even when the interstitial is no
                                                         // longer live; only the callback depends on that.
                                                         openMakerPage();
                                                         if (self->live() && self->cb_.clicked)
                                                           self->cb_.clicked();
                                                       },
                                                       [self] {
                                                         if (self->live() && self->cb_.closed)
                                                           self->cb_.closed();
                                                       }});
  }
  // Leaves cb_ in place because dispose() can be called from inside one of those callbacks, as
  // GameConfigs does on close, and clearing it would destroy the function that is running. A card
  // already on screen stays up, but its later events reach no callback.
  void dispose() override {
    disposed_ = true;
    slot_->clear();
  }

 private:
  // Without an owner only disposal ends it; with one, the owner's destruction does too.
  bool live() const { return !disposed_ && (!hasOwner_ || owner_); }
  std::shared_ptr<Slot> slot_;
  InterstitialCCallbacks cb_;
  engine::Ref<engine::GameObject> owner_;
  bool hasOwner_ = false;
  bool disposed_ = false;
};

class LocalC : public NetworkC {
 public:
  explicit LocalC(LocalFill f) : fill_(f) {}
  bool isInitialized() const override { return initialized_; }
  void initialize() override { initialized_ = true; }
  // Ignores the placement id and does not require initialize() first.
  std::shared_ptr<InterstitialC> createInterstitial(const std::string&) override {
    return std::make_shared<LocalInterstitialC>(fill_);
  }

 private:
  LocalFill fill_;
  bool initialized_ = false;
};

// One slot serves every placement name. Loading begins with initialize() and then sustains itself:
// a failed load retries after a pause, and a closed video starts the next load.
class LocalVideo : public VideoNetwork, public std::enable_shared_from_this<LocalVideo> {
 public:
  explicit LocalVideo(LocalFill f) : slot_(std::make_shared<Slot>(f)) {}
  bool isSupported() const override { return true; }
  bool isInitialized() const override { return initialized_; }
  void initialize(const std::string&, bool) override {
    initialized_ = true;
    reload();
  }
  // With cards off the placement is "ready" with nothing showable: a waiting routine ends.
  bool isReady(const std::string&) const override { return initialized_ && (!cardsOn() || slot_->loaded()); }
  std::shared_ptr<VideoContent> getContent(const std::string&) override {
    // Not null does not mean showable: with cards off, content is handed out whose isShowable() is
    // false.
    if (!isReady("")) return nullptr;
    return std::make_shared<Content>(shared_from_this());
  }

 private:
  // Unlike the interstitial networks, a video network keeps trying until it has a video (with cards
  // off it keeps asking too, so turning them on brings a video in a few seconds).
  void reload() {
    std::weak_ptr<LocalVideo> weak = weak_from_this();
    // An overtaken load never calls back, so it schedules no retry, and a second reload() does not
    // leave two retry chains running.
    slot_->load([weak](bool filled) {
      auto self = weak.lock();
      if (self && !filled)
        AdOverlay::get()->after(5, [weak] {
          // The chain ends by itself once the network has been dropped, for instance after the
          // services are replaced.
          if (auto s = weak.lock()) s->reload();
        });
    });
  }
  // Holds the network strongly, so content stays usable after the services are replaced. It has no
  // video of its own: two contents share the slot, and showing one uses up the other's.
  class Content : public VideoContent {
   public:
    explicit Content(std::shared_ptr<LocalVideo> net) : net_(std::move(net)) {}
    bool isShowable() const override { return net_->slot_->loaded(); }
    void show() override {
      std::weak_ptr<LocalVideo> weak = net_;
      // If another card is up nothing is shown and no reload is needed, because the video stays in
      // the slot.
      net_->slot_->show(AdOverlay::Card::Video, {{}, openMakerPage, [weak] {
                                                   if (auto s = weak.lock()) s->reload();
                                                 }});
    }

   private:
    std::shared_ptr<LocalVideo> net_;
  };
  std::shared_ptr<Slot> slot_;
  bool initialized_ = false;
};

// Answers before signIn() returns, so the caller must be ready for `done` to run inside the call.
class NoPlayGames : public PlayGamesService {
 public:
  void signIn(std::function<void(bool)> done) override {
    engine::Debug::Log("Play games: no service on this platform");
    if (done) done(false);
  }
};

// The Empty classes accept every call and never have an ad, which gives callers real objects to
// call where install() insists on each member being set.
class EmptyA : public InterstitialNetworkA {
 public:
  void requestInterstitial(const std::string&) override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};
class EmptyB : public MediatedNetworkB {
 public:
  void init(const std::string&, const std::vector<std::string>&) override {}
  void validateIntegration() override {}
  void loadInterstitial() override {}
  bool isInterstitialReady() const override { return false; }
  void showInterstitial() override {}
};
// Drops its callbacks, so neither loaded nor failed is ever reported.
class EmptyInterstitialC : public InterstitialC {
 public:
  void registerForEvents(engine::GameObject*) override {}
  void setCallbacks(InterstitialCCallbacks) override {}
  void load() override {}
  bool isValid() const override { return false; }
  bool show() override { return false; }
  void dispose() override {}
};
class EmptyC : public NetworkC {
 public:
  bool isInitialized() const override { return initialized_; }
  void initialize() override { initialized_ = true; }
  std::shared_ptr<InterstitialC> createInterstitial(const std::string&) override {
    return std::make_shared<EmptyInterstitialC>();
  }

 private:
  bool initialized_ = false;
};
// Never becomes ready, even after initialize(), unlike LocalVideo, which reports ready when cards
// are off.
class EmptyVideo : public VideoNetwork {
 public:
  bool isSupported() const override { return true; }
  bool isInitialized() const override { return initialized_; }
  void initialize(const std::string&, bool) override { initialized_ = true; }
  bool isReady(const std::string&) const override { return false; }
  std::shared_ptr<VideoContent> getContent(const std::string&) override { return nullptr; }

 private:
  bool initialized_ = false;
};

}  // namespace

// The values must follow the member order of Services. Each network copies `fill`, and nothing
// loads until a network is asked to, or, for video, initialized.
Services makeLocalServices(LocalFill fill) {
  return {std::make_shared<LocalA>(fill), std::make_shared<LocalB>(fill), std::make_shared<LocalC>(fill),
          std::make_shared<LocalVideo>(fill), std::make_shared<NoPlayGames>()};
}

Services makeEmptyServices() {
  return {std::make_shared<EmptyA>(), std::make_shared<EmptyB>(), std::make_shared<EmptyC>(),
          std::make_shared<EmptyVideo>(), std::make_shared<NoPlayGames>()};
}

}  // namespace ads

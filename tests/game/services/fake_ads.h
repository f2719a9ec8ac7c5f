/*
 * Each fake keeps its state in public fields: a test sets the readiness flags, calls the code
 * under test and then reads the counters. Asking for an ad only records the request, so nothing
 * becomes ready until the test says so. A successful show uses up the readiness of networks A, B
 * and C, whereas the video network stays ready until the test changes it. FakeServices keeps
 * shared pointers to the very objects that install() registers, so both sides look at the same
 * state.
 */
#pragma once
// Ad networks whose readiness a test sets, and which count what was asked of them.

#include <memory>
#include <string>
#include <vector>

#include "game/services/ad_networks.h"
#include "game/services/local_ads.h"

namespace gametest {

struct FakeA : ads::InterstitialNetworkA {
  bool loaded = false;
  int requests = 0, shows = 0;
  std::string lastUnit;
  void requestInterstitial(const std::string& unit) override {
    ++requests;
    lastUnit = unit;
  }
  bool isLoaded() const override { return loaded; }
  void show() override {
    if (!loaded) return;
    ++shows;
    loaded = false;
  }
};

struct FakeB : ads::MediatedNetworkB {
  bool ready = false;
  int loads = 0, shows = 0, showCalls = 0, validations = 0;
  std::string appKey;
  std::vector<std::string> units;
  void init(const std::string& key, const std::vector<std::string>& u) override {
    appKey = key;
    units = u;
  }
  void validateIntegration() override { ++validations; }
  void loadInterstitial() override { ++loads; }
  bool isInterstitialReady() const override { return ready; }
  void showInterstitial() override {
    // Counted before the readiness check: showCalls tells that a show was attempted, shows that an
    // ad really appeared.
    ++showCalls;
    if (!ready) return;
    ++shows;
    ready = false;
  }
};

struct FakeInterstitialC : ads::InterstitialC {
  std::string placement;
  bool valid = false, disposed = false;
  int loads = 0, shows = 0;
  engine::GameObject* owner = nullptr;
  ads::InterstitialCCallbacks cb;
  void registerForEvents(engine::GameObject* o) override { owner = o; }
  void setCallbacks(ads::InterstitialCCallbacks c) override { cb = std::move(c); }
  void load() override { ++loads; }
  // Disposal wins over a load: finishLoad() after dispose() sets valid, yet the ad still cannot be
  // shown.
  bool isValid() const override { return valid && !disposed; }
  bool show() override {
    if (!isValid()) return false;
    ++shows;
    valid = false;
    return true;
  }
  void dispose() override { disposed = true; }
  /// The network reports the load: valid, then the loaded callback.
  void finishLoad() {
    // Set before the callback runs, so a callback that shows the ad at once finds it valid.
    valid = true;
    if (cb.loaded) cb.loaded();
  }
};

struct FakeC : ads::NetworkC {
  bool initialized = false;
  int initializations = 0;
  std::vector<std::shared_ptr<FakeInterstitialC>> made;
  bool isInitialized() const override { return initialized; }
  void initialize() override {
    initialized = true;
    ++initializations;
  }
  std::shared_ptr<ads::InterstitialC> createInterstitial(const std::string& placement) override {
    auto ad = std::make_shared<FakeInterstitialC>();
    ad->placement = placement;
    // Keeping every ad here lets a test fire the callbacks of one that has already been replaced.
    made.push_back(ad);
    return ad;
  }
  FakeInterstitialC* last() { return made.empty() ? nullptr : made.back().get(); }
};

struct FakeVideo : ads::VideoNetwork, std::enable_shared_from_this<FakeVideo> {
  bool supported = true, initialized = false, ready = false, showable = true;
  int shows = 0, readyQuestions = 0;
  std::string gameId, askedPlacement;
  bool testMode = false;
  struct Content : ads::VideoContent {
    // A plain pointer back to the network, so the content must not be used after the network is
    // gone.
    FakeVideo* net;
    explicit Content(FakeVideo* n) : net(n) {}
    bool isShowable() const override { return net->showable; }
    void show() override { ++net->shows; }
  };
  bool isSupported() const override { return supported; }
  bool isInitialized() const override { return initialized; }
  void initialize(const std::string& id, bool test) override {
    initialized = true;
    gameId = id;
    testMode = test;
  }
  bool isReady(const std::string& placement) const override {
    // The interface makes this query const; the casts let it record the question all the same.
    const_cast<FakeVideo*>(this)->readyQuestions++;
    const_cast<FakeVideo*>(this)->askedPlacement = placement;
    return ready;
  }
  std::shared_ptr<ads::VideoContent> getContent(const std::string&) override {
    return ready ? std::make_shared<Content>(this) : nullptr;
  }
};

struct FakePlayGames : ads::PlayGamesService {
  // Answers before signIn returns, and needs a non-empty callback.
  void signIn(std::function<void(bool)> done) override { done(false); }
};

struct FakeServices {
  std::shared_ptr<FakeA> a = std::make_shared<FakeA>();
  std::shared_ptr<FakeB> b = std::make_shared<FakeB>();
  std::shared_ptr<FakeC> c = std::make_shared<FakeC>();
  std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
  void install() { ads::install({a, b, c, video, std::make_shared<FakePlayGames>()}); }
};

}  // namespace gametest

/*
 * Registers the three results screens with their configurable fields and callable methods. Two of
 * them share the base ResultsScreen, so one template lists the shared members for both, after each
 * has added its own panel root. The method pointers taken here need the explicit instantiations at
 * the end of results_screen.cpp, so another twin needs a line there as well as a call here.
 */
#include "game/results/register_results_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/results/game_win.h"
#include "game/results/gamewinfinal.h"
#include "game/results/level_complete.h"

namespace {
// The twins' fields and methods live in their shared base: seen through the twin.
template <class Twin, class F>
F Twin::*own(F ResultsScreen<Twin>::*m) {
  // A pointer to a base member converts to a pointer to the same member of the derived class. The
  // return type forces that conversion, so the builder receives a member of Twin.
  return m;
}
// The same conversion for methods, with the result and argument types deduced from the signature.
// The pattern has no const, so a const method would not match it.
template <class Twin, class R, class... A>
auto ownFn(R (ResultsScreen<Twin>::*fn)(A...)) -> R (Twin::*)(A...) {
  return fn;
}

template <class Twin>
void registerResultsScreen(engine::TypeBuilder<Twin> b) {
  using S = ResultsScreen<Twin>;
  // Values the screen works out itself, such as star1 and nextLevel, are left out. Invoke asks for
  // scoreposs and submitScore by these strings, so a rename must change both places.
  b.field("tex1", own<Twin>(&S::tex1))
      .field("starTex1", own<Twin>(&S::starTex1))
      .field("starTex2", own<Twin>(&S::starTex2))
      .field("starTex3", own<Twin>(&S::starTex3))
      .field("starTex4", own<Twin>(&S::starTex4))
      .field("starTex5", own<Twin>(&S::starTex5))
      .field("cam", own<Twin>(&S::cam))
      .field("lCompleteBg", own<Twin>(&S::lCompleteBg))
      .field("title", own<Twin>(&S::title))
      .field("playBtn", own<Twin>(&S::playBtn))
      .field("Lcbike", own<Twin>(&S::Lcbike))
      .field("mGamesBtn", own<Twin>(&S::mGamesBtn))
      .field("lBoard", own<Twin>(&S::lBoard))
      .field("achivements", own<Twin>(&S::achivements))
      .field("google", own<Twin>(&S::google))
      .field("LCscore", own<Twin>(&S::LCscore))
      .field("LCTitle", own<Twin>(&S::LCTitle))
      .field("LCtotalscore", own<Twin>(&S::LCtotalscore))
      .field("resetbutton", own<Twin>(&S::resetbutton))
      .field("ShareonFB", own<Twin>(&S::ShareonFB))
      .field("homebtn", own<Twin>(&S::homebtn))
      .field("rating", own<Twin>(&S::rating))
      .field("notSignedIn", own<Twin>(&S::notSignedIn))
      .field("GsignedIn", own<Twin>(&S::GsignedIn))
      .field("moreGamesCamera", own<Twin>(&S::moreGamesCamera))
      .field("newMgPoses", own<Twin>(&S::newMgPoses))
      .field("selectedOverColor", own<Twin>(&S::selectedOverColor))
      .field("myFont", own<Twin>(&S::myFont))
      .method("lvlcompletein", ownFn<Twin>(&S::lvlcompletein))
      .method("resolutionIndependent", ownFn<Twin>(&S::resolutionIndependent))
      .method("showRating", ownFn<Twin>(&S::showRating))
      .method("scoreposs", ownFn<Twin>(&S::scoreposs))
      .method("submitScore", ownFn<Twin>(&S::submitScore))
      .method("runActions", ownFn<Twin>(&S::runActions))
      .method("authenticationSucceededEvent", ownFn<Twin>(&S::authenticationSucceededEvent));
}
}  // namespace

void registerResultsTypes(engine::TypeRegistry& r) {
  registerResultsScreen(
      r.add<LevelComplete>("LevelComplete").field("lvlcomplete", &LevelComplete::lvlcomplete));
  registerResultsScreen(r.add<gamewinfinal>("gamewinfinal").field("gamewin", &gamewinfinal::gamewin));
  // None of the images that layout() places is listed, since it looks them up by object name. The
  // listed positions are the targets of the entrance moves.
  r.add<gameWin>("gameWin")
      .field("playBtn", &gameWin::playBtn)
      .field("LCscore", &gameWin::LCscore)
      .field("LCTitle", &gameWin::LCTitle)
      .field("LCtotalscore", &gameWin::LCtotalscore)
      .field("_titlePos", &gameWin::_titlePos)
      .field("_mGamesPos", &gameWin::_mGamesPos)
      .field("_achivementsPos", &gameWin::_achivementsPos)
      .field("_lBoardPos", &gameWin::_lBoardPos)
      .field("_LcbikePos", &gameWin::_LcbikePos)
      .field("_resetButtonPos", &gameWin::_resetButtonPos)
      .field("_homeBtnPos", &gameWin::_homeBtnPos)
      .field("selectedOverColor", &gameWin::selectedOverColor)
      .field("myFont", &gameWin::myFont)
      .method("showRating", &gameWin::showRating);
}

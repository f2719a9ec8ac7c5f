#pragma once
// The keys and gamepad buttons of the ride's popups and the results screens, in one
// place so every screen answers the same keys. A key only ever stands for a button:
// the screen runs that button's own action, as a press on it would.

namespace screenKeys {
/// Enter or the gamepad's A went down this frame: the screen's way on (retry, next, close a card).
bool confirm();
/// Escape or the gamepad's B went down this frame: the screen's way back (home, menu).
bool back();
/// Escape, P, the gamepad's Start or B went down this frame: pause a ride, or resume it.
bool pause();
/// R went down this frame: retry.
bool retry();
/// H or Home went down this frame: home (the ride's popups).
bool home();
/// M went down this frame: sound on or off (the pause popup).
bool sound();
/// Space, Enter or the gamepad's A went down this frame: close the help card.
bool closeCard();
}  // namespace screenKeys

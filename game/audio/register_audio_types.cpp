/*
 * Binds the sound components to the type registry by string name, pairing each name with a member
 * pointer so that fields can be set and methods called through the registry. Only mute and
 * bikeSelSound expose methods; the others act from their own engine callbacks or from direct calls
 * in code. The static state that instances share, such as mee and mute1, is not registered.
 */
#include "game/audio/register_audio_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/audio/bike_sel_sound.h"
#include "game/audio/just_sound.h"
#include "game/audio/mute.h"
#include "game/audio/result_sounds.h"
#include "game/audio/ride_sounds.h"
#include "game/audio/sounds.h"
#include "game/audio/wheel_impact.h"

// Renaming a member does not change its string here, so lookups by the old name keep working until
// the string is edited too.
void registerAudioTypes(engine::TypeRegistry& r) {
  r.add<mute>("mute")
      .field("muteTex", &mute::muteTex)
      .field("unMuteTex", &mute::unMuteTex)
      .method("Mutefunc", &mute::Mutefunc)
      .field("ownPress", &mute::ownPress)
      .method("Unmutefunc", &mute::Unmutefunc);
  r.add<sounds>("sounds").field("SoundClip", &sounds::SoundClip);
  r.add<bikeSelSound>("bikeSelSound")
      .field("nextBikeSound", &bikeSelSound::nextBikeSound)
      .field("nextLevelSound", &bikeSelSound::nextLevelSound)
      .method("playBikeSound", &bikeSelSound::playBikeSound)
      .method("playLevelSound", &bikeSelSound::playLevelSound);
  r.add<justSound>("justSound").field("stuntSound", &justSound::stuntSound);
  // engineClip and voices are read once, in Start, so later changes to them have no effect; the
  // pitch, volume and rate fields are read again at each use.
  r.add<RideSounds>("RideSounds")
      .field("engineClip", &RideSounds::engineClip)
      .field("landClip", &RideSounds::landClip)
      .field("crashClip", &RideSounds::crashClip)
      .field("flipClip", &RideSounds::flipClip)
      .field("savePointClip", &RideSounds::savePointClip)
      .field("blockClip", &RideSounds::blockClip)
      .field("springClip", &RideSounds::springClip)
      .field("bridgeClip", &RideSounds::bridgeClip)
      .field("idlePitch", &RideSounds::idlePitch)
      .field("revPitch", &RideSounds::revPitch)
      .field("revSpin", &RideSounds::revSpin)
      .field("throttlePitch", &RideSounds::throttlePitch)
      .field("airWhine", &RideSounds::airWhine)
      .field("idleVolume", &RideSounds::idleVolume)
      .field("revVolume", &RideSounds::revVolume)
      .field("riseRate", &RideSounds::riseRate)
      .field("fallRate", &RideSounds::fallRate)
      .field("landVolume", &RideSounds::landVolume)
      .field("hardLanding", &RideSounds::hardLanding)
      .field("chimeVolume", &RideSounds::chimeVolume)
      .field("pieceVolume", &RideSounds::pieceVolume)
      .field("voices", &RideSounds::voices);
  // RideSounds::Start adds this component to the bike's wheels and points sounds at itself; while
  // sounds is empty, impacts are ignored.
  r.add<WheelImpact>("WheelImpact").field("sounds", &WheelImpact::sounds);
  // Awake reads voices once. With starGap at 0.15 the fifth star is delayed by 4 * 0.15 = 0.6 s.
  r.add<ResultSounds>("ResultSounds")
      .field("completeClip", &ResultSounds::completeClip)
      .field("starClip", &ResultSounds::starClip)
      .field("volume", &ResultSounds::volume)
      .field("starGap", &ResultSounds::starGap)
      .field("voices", &ResultSounds::voices);
}

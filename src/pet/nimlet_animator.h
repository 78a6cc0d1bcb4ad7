// The nimlet's state machine: every parameter its controllers write, a locomotion blend
// of idle, walk and run driven by "Speed" and "Direction" whose clips move the nimlet
// (root motion), and a readable clip for each pose, mood, reaction and trick, with the
// state behaviours and the animation events (SelectRelaxAction, QuitRelax, TumbleSound,
// QuitSitUp) attached. The flag "Float" gives the god's hovering: he floats down into
// view with a twirl, then hovers, gesturing with his wand, until it is cleared. The flag
// "Tumble" trips the nimlet over and keeps it down until it is cleared (the escape game's catch).
//
// Contract: built once in code and shared (do not change it). Clips pose the bones of the
// nimlet body ("metarig/hips/...") and move "BODY" together with "metarig" for whole-body
// motion. Main thread only (it registers the state behaviours).
#pragma once

#include <memory>

#include "platform/anim/animator.h"

namespace nimlet {

std::shared_ptr<const platform::AnimatorController> NimletAnimatorController();

}  // namespace nimlet

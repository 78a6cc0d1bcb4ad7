// The nimlet's state machine and clips (see nimlet_animator.h).
#include "pet/nimlet_animator.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "pet/nimlet_state_behaviour.h"
#include "platform/core/log.h"

namespace nimlet {
using namespace platform;

namespace {
// Builds in code the one animator controller that nimlets share. Clip collects keyframes and waves
// per bone through chained calls, Walk, Run and Hop are recipes on top of it, and AddClips
// registers the results by name. NimletAnimatorController then adds states that play those clips
// and transitions that test parameters. Game code steers by setting the parameters, and clip
// events call back by method name, so the strings are the link between all these parts. Everything
// is built on the first call and is const afterwards.
const std::string H = "metarig/hips";
// Each path is built from the ones above it, so the order of these constants matters. They are
// filled during static initialization, so NimletAnimatorController should not be called from
// another source file's static initializer, which may run earlier.
const std::string S = H + "/spine";
const std::string HEAD = S + "/neck/head";
const std::string ARM_R = S + "/shoulder.R/upper_arm.R";
const std::string ARM_L = S + "/shoulder.L/upper_arm.L";
const std::string FORE_R = ARM_R + "/forearm.R";
const std::string FORE_L = ARM_L + "/forearm.L";
const std::string LEG_L = H + "/thigh.L";
const std::string LEG_R = H + "/thigh.R";

using Keys = std::initializer_list<Keyframe>;

// Small builder for procedural clips.
struct Clip {
  // The clip under construction. Chained calls return a reference to the builder, and the closing
  // .c copies the clip out before the temporary builder ends with the statement.
  AnimationClip c;
  Clip(std::string name, float length, bool loop = true) {
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
  }
  Clip& Track(const std::string& bone, BoneProperty prop, Keys keys, glm::vec3 amp = glm::vec3(0), float cycles = 0,
              float phase = 0) {
    BoneTrack t;
    t.bone = bone;
    t.property = prop;
    // Copies the keys, because the array behind an initializer list lives only as long as the
    // caller's expression. An empty list leaves a track with the wave alone.
    t.keys = keys;
    t.waveAmplitude = amp;
    t.waveCycles = cycles;
    t.wavePhase = phase;
    c.tracks.push_back(std::move(t));
    return *this;
  }
  Clip& Rot(const std::string& bone, Keys keys, glm::vec3 amp = glm::vec3(0), float cycles = 0, float phase = 0) {
    return Track(bone, BoneProperty::Rotation, keys, amp, cycles, phase);
  }
  Clip& Pos(const std::string& bone, Keys keys, glm::vec3 amp = glm::vec3(0), float cycles = 0, float phase = 0) {
    return Track(bone, BoneProperty::Position, keys, amp, cycles, phase);
  }
  // Whole-body motion: the mesh and the skeleton move together about the feet.
  Clip& WholeRot(Keys keys, glm::vec3 amp = glm::vec3(0), float cycles = 0, float phase = 0) {
    Track("BODY", BoneProperty::Rotation, keys, amp, cycles, phase);
    return Track("metarig", BoneProperty::Rotation, keys, amp, cycles, phase);
  }
  Clip& WholePos(Keys keys, glm::vec3 amp = glm::vec3(0), float cycles = 0, float phase = 0) {
    Track("BODY", BoneProperty::Position, keys, amp, cycles, phase);
    return Track("metarig", BoneProperty::Position, keys, amp, cycles, phase);
  }
  // Scale keys are absolute for the mesh; the skeleton keeps its own rest scale, so it
  // gets the same factors times that rest.
  Clip& WholeScale(std::vector<Keyframe> keys, glm::vec3 amp = glm::vec3(0), float cycles = 0) {
    BoneTrack body;
    body.bone = "BODY";
    body.property = BoneProperty::Scale;
    body.keys = keys;
    body.waveAmplitude = amp;
    body.waveCycles = cycles;
    BoneTrack rig = body;
    rig.bone = "metarig";
    // A key of 1.15 on the mesh becomes 0.0575 on the skeleton. The wave needs the same factor:
    // 0.015 becomes 0.00075, and unscaled it would swing the skeleton twenty times too far for its
    // size.
    for (auto& k : rig.keys) k.value *= kRigScale;
    rig.waveAmplitude *= kRigScale;
    c.tracks.push_back(std::move(body));
    c.tracks.push_back(std::move(rig));
    return *this;
  }
  Clip& Motion(glm::vec3 velocity, float turn = 0) {
    c.rootMotion.velocity = velocity;
    c.rootMotion.turnSpeed = turn;
    return *this;
  }
  // The name has to match a method registered on a component of the nimlet, as freewalk registers
  // "TumbleSound"; the compiler cannot check it.
  Clip& Event(float time, const char* fn) {
    c.events.push_back({time, fn});
    return *this;
  }
  // Legs and arms swinging in step.
  Clip& Stride(float legDeg, float armDeg, float cycles = 1) {
    // Diagonal pairs share a phase: left leg with right arm at 0, right leg with left arm at 180,
    // so the two sides swing against each other.
    Rot(LEG_L, {}, {legDeg, 0, 0}, cycles, 0);
    Rot(LEG_R, {}, {legDeg, 0, 0}, cycles, 180);
    Rot(ARM_L, {}, {armDeg, 0, 0}, cycles, 180);
    return Rot(ARM_R, {}, {armDeg, 0, 0}, cycles, 0);
  }
  static constexpr float kRigScale = 0.05f;
};

AnimationClip Walk(const char* name, float turn, float lean) {
  return Clip(name, 0.8f)
      .Motion({0, 0, 0.5f}, turn)
      .WholePos({}, {0, 0.025f, 0}, 2, 90)
      .WholeRot({{0, {0, 0, lean}}}, {0, 0, 6}, 1)
      .Rot(HEAD, {{0, {0, turn / 6, 0}}}, {4, 0, 0}, 2)
      .Stride(25, 20)
      .Event(0, "Step")
      .Event(0.4f, "Step")
      .c;
}

// The head tilts back 8 degrees against the body's forward pitch of 10, so the face stays nearly
// level. The divisor 8 gives the same 15 degree head yaw at a turn of 120 as Walk has at 90.
AnimationClip Run(const char* name, float turn, float lean) {
  return Clip(name, 0.5f)
      .Motion({0, 0, 1.4f}, turn)
      .WholePos({}, {0, 0.06f, 0}, 2, 90)
      .WholeRot({{0, {10, 0, lean}}}, {0, 0, 8}, 1)
      .Rot(HEAD, {{0, {-8, turn / 8, 0}}})
      .Stride(45, 40)
      .c;
}

// A one-shot hop of a given height at time `top` of a clip `length` long.
Clip Hop(const char* name, float length, float height, float top) {
  Clip c(name, length, false);
  // For "Jump" (0.8 s long, 0.45 high, top at 0.35) the body stays down until 0.14 s, peaks at
  // 0.35 s and lands at 0.68 s. Key times rise only while top is less than 0.85 of the length.
  c.WholePos({{0, {0, 0, 0}}, {top * 0.4f, {0, 0, 0}}, {top, {0, height, 0}}, {length * 0.85f, {0, 0, 0}},
              {length, {0, 0, 0}}});
  // The squash is deepest at the moment of take-off, the stretch comes on the way up, and the
  // second squash falls on the landing key above.
  c.WholeScale({{0, {1, 1, 1}}, {top * 0.4f, {1.15f, 0.8f, 1.15f}}, {top * 0.7f, {0.9f, 1.15f, 0.9f}},
                {length * 0.85f, {1.1f, 0.88f, 1.1f}}, {length, {1, 1, 1}}});
  // Returns the builder and not the clip, so callers can add tracks, as "Touch9" and "Happiness"
  // do.
  return c;
}

// States and blend trees pick clips by the names given here, so a rename has to be made in both
// places. Clips that should play once pass false for loop, since looping is the default.
void AddClips(AnimatorController& ac) {
  // ---- locomotion ----
  ac.AddClip(Clip("Idle", 2.0f).WholeScale({{0, {1, 1, 1}}}, {0.015f, -0.02f, 0.015f}, 1).Rot(HEAD, {}, {0, 8, 0}, 1).c);
  ac.AddClip(Walk("Walk", 0, 0));
  ac.AddClip(Walk("WalkRight", 90, -5));
  ac.AddClip(Walk("WalkLeft", -90, 5));
  ac.AddClip(Run("Run", 0, 0));
  ac.AddClip(Run("RunRight", 120, -8));
  ac.AddClip(Run("RunLeft", -120, 8));

  // ---- babies ----
  ac.AddClip(Clip("BabyIdle", 2.0f).WholeRot({}, {0, 0, 5}, 1).Rot(HEAD, {}, {6, 0, 0}, 2).c);
  ac.AddClip(Clip("BabyWiggle", 1.5f, false).WholeRot({}, {0, 0, 12}, 3).c);
  ac.AddClip(Clip("BabyRollBack", 2.0f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.6f, {-35, 0, 0}}, {1.4f, {-35, 0, 0}}, {2.0f, {0, 0, 0}}})
                 .Rot(LEG_L, {}, {30, 0, 0}, 3)
                 .Rot(LEG_R, {}, {30, 0, 0}, 3, 180)
                 .c);
  ac.AddClip(Clip("BabyClap", 1.6f, false).Rot(ARM_L, {{0, {0, 0, -40}}}, {0, 0, 25}, 4).Rot(ARM_R, {{0, {0, 0, 40}}}, {0, 0, 25}, 4, 180).c);
  ac.AddClip(Clip("BabyLook", 2.4f, false).Rot(HEAD, {{0, {0, 0, 0}}, {0.6f, {0, 40, 0}}, {1.4f, {0, -40, 0}}, {2.4f, {0, 0, 0}}}).c);
  // Brisk enough that a baby reaches a food in its room in a few seconds; the side
  // clips turn it on the spot, so a food behind it is not reached by a wide circle.
  auto crawl = [&](const char* name, float forward, float turn) {
    // The head's −25 cancels the body's pitch of 25, so a crawling baby looks ahead and not at the
    // floor.
    ac.AddClip(Clip(name, 1.2f)
                   .Motion({0, 0, forward}, turn)
                   .WholeRot({{0, {25, 0, 0}}}, {0, 0, 6}, 2)
                   .Rot(HEAD, {{0, {-25, 0, 0}}})
                   .Stride(30, 40, 2)
                   .c);
  };
  crawl("Crawl", 0.8f, 0);
  crawl("CrawlRight", 0.2f, 180);
  crawl("CrawlLeft", 0.2f, -180);

  // ---- poses ----
  ac.AddClip(Clip("SitDown", 0.4f, false)
                 .WholePos({{0, {0, 0, 0}}, {0.4f, {0, -0.08f, 0}}})
                 .Rot(LEG_L, {{0, {0, 0, 0}}, {0.4f, {-80, 0, 0}}})
                 .Rot(LEG_R, {{0, {0, 0, 0}}, {0.4f, {-80, 0, 0}}})
                 .c);
  // Height and leg angles equal the last keys of "SitDown" and the first keys of "StandUp", so the
  // three clips join without a jump. Change them together.
  ac.AddClip(Clip("Sit", 3.0f)
                 .WholePos({{0, {0, -0.08f, 0}}})
                 .Rot(LEG_L, {{0, {-80, 0, 0}}}, {8, 0, 0}, 1)
                 .Rot(LEG_R, {{0, {-80, 0, 0}}}, {8, 0, 0}, 1, 180)
                 .Rot(HEAD, {}, {0, 10, 4}, 1)
                 .c);
  ac.AddClip(Clip("StandUp", 0.4f, false)
                 .WholePos({{0, {0, -0.08f, 0}}, {0.4f, {0, 0, 0}}})
                 .Rot(LEG_L, {{0, {-80, 0, 0}}, {0.4f, {0, 0, 0}}})
                 .Rot(LEG_R, {{0, {-80, 0, 0}}, {0.4f, {0, 0, 0}}})
                 .c);
  // The clip loops, so its event comes up once in every round; the state itself ends only when the
  // "SitUp" flag clears.
  ac.AddClip(Clip("SitUp", 2.0f)
                 .WholeRot({{0, {-15, 0, 0}}}, {3, 0, 0}, 1)
                 .WholePos({{0, {0, -0.05f, 0}}})
                 .Rot(LEG_L, {{0, {-90, 0, -10}}})
                 .Rot(LEG_R, {{0, {-90, 0, 10}}})
                 .Rot(ARM_L, {{0, {0, 0, -30}}}, {0, 0, 10}, 1)
                 .Rot(ARM_R, {{0, {0, 0, 30}}}, {0, 0, 10}, 1, 180)
                 .Event(1.9f, "QuitSitUp")
                 .c);
  // Lying on the belly, now and then choosing a variant.
  ac.AddClip(Clip("Relax", 4.0f)
                 .WholeRot({{0, {70, 0, 0}}})
                 .WholePos({{0, {0, 0.05f, 0}}})
                 .Rot(HEAD, {{0, {-55, 0, 0}}}, {0, 8, 0}, 1)
                 .Rot(LEG_L, {}, {10, 0, 0}, 2)
                 .Rot(LEG_R, {}, {10, 0, 0}, 2, 180)
                 .Event(3.5f, "SelectRelaxAction")
                 .c);
  // The four variants keep the pitch of 70 and the height of 0.05 from "Relax", so blending in and
  // out does not lift the body off its lying pose.
  ac.AddClip(Clip("RelaxKick", 2.4f, false)
                 .WholeRot({{0, {70, 0, 0}}})
                 .WholePos({{0, {0, 0.05f, 0}}})
                 .Rot(HEAD, {{0, {-55, 0, 0}}})
                 .Rot(LEG_L, {{0, {-60, 0, 0}}}, {40, 0, 0}, 4)
                 .Rot(LEG_R, {{0, {-60, 0, 0}}}, {40, 0, 0}, 4, 180)
                 .Event(2.35f, "QuitRelax")
                 .c);
  ac.AddClip(Clip("RelaxRoll", 2.4f, false)
                 .WholeRot({{0, {70, 0, 0}}, {0.8f, {70, 0, 90}}, {1.6f, {70, 0, 0}}, {2.4f, {70, 0, 0}}})
                 .WholePos({{0, {0, 0.05f, 0}}})
                 .Event(2.35f, "QuitRelax")
                 .c);
  ac.AddClip(Clip("RelaxSwing", 2.4f, false)
                 .WholeRot({{0, {70, 0, 0}}})
                 .WholePos({{0, {0, 0.05f, 0}}})
                 .Rot(HEAD, {{0, {-55, 0, 0}}}, {0, 0, 20}, 3)
                 .Event(2.35f, "QuitRelax")
                 .c);
  ac.AddClip(Clip("RelaxStretch", 2.4f, false)
                 .WholeRot({{0, {70, 0, 0}}})
                 .WholePos({{0, {0, 0.05f, 0}}})
                 .Rot(ARM_L, {{0, {0, 0, 0}}, {1.0f, {-150, 0, 0}}, {1.8f, {-150, 0, 0}}, {2.4f, {0, 0, 0}}})
                 .Rot(ARM_R, {{0, {0, 0, 0}}, {1.0f, {-150, 0, 0}}, {1.8f, {-150, 0, 0}}, {2.4f, {0, 0, 0}}})
                 .WholeScale({{0, {1, 1, 1}}, {1.0f, {0.95f, 1.1f, 0.95f}}, {1.8f, {0.95f, 1.1f, 0.95f}}, {2.4f, {1, 1, 1}}})
                 .Event(2.35f, "QuitRelax")
                 .c);
  ac.AddClip(Clip("SleepDown", 0.8f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.8f, {0, 0, 80}}})
                 .WholePos({{0, {0, 0, 0}}, {0.8f, {0.15f, 0.1f, 0}}})
                 .c);
  // Holds the pose in which "SleepDown" ends and "WakeUp" begins. Since it holds the whole pose
  // itself, it can also be entered directly, without the lying-down clip before it.
  ac.AddClip(Clip("Sleep", 3.0f)
                 .WholeRot({{0, {0, 0, 80}}})
                 .WholePos({{0, {0.15f, 0.1f, 0}}})
                 .WholeScale({{0, {1, 1, 1}}}, {0.03f, 0.03f, 0.03f}, 1)
                 .Rot(HEAD, {{0, {20, 0, 0}}})
                 .c);
  ac.AddClip(Clip("WakeUp", 0.6f, false)
                 .WholeRot({{0, {0, 0, 80}}, {0.6f, {0, 0, 0}}})
                 .WholePos({{0, {0.15f, 0.1f, 0}}, {0.6f, {0, 0, 0}}})
                 .c);
  // The hop is over at 0.6 s and the body rests until 1.0 s, so each loop starts and ends on the
  // ground.
  ac.AddClip(Clip("Joy", 1.0f)
                 .WholePos({{0, {0, 0, 0}}, {0.3f, {0, 0.2f, 0}}, {0.6f, {0, 0, 0}}, {1.0f, {0, 0, 0}}})
                 .Rot(ARM_L, {{0, {-150, 0, 0}}}, {0, 0, 20}, 2)
                 .Rot(ARM_R, {{0, {-150, 0, 0}}}, {0, 0, 20}, 2, 180)
                 .Rot(HEAD, {{0, {-15, 0, 0}}})
                 .c);
  ac.AddClip(Clip("PickUp", 1.0f)
                 .Rot(LEG_L, {}, {30, 0, 0}, 1)
                 .Rot(LEG_R, {}, {30, 0, 0}, 1, 180)
                 .Rot(ARM_L, {{0, {-120, 0, 0}}})
                 .Rot(ARM_R, {{0, {-120, 0, 0}}})
                 .WholeScale({{0, {0.95f, 1.1f, 0.95f}}})
                 .c);
  ac.AddClip(Clip("Sad", 3.0f)
                 .Rot(HEAD, {{0, {25, 0, 0}}}, {0, 6, 0}, 1)
                 .Rot(ARM_L, {{0, {0, 0, 15}}})
                 .Rot(ARM_R, {{0, {0, 0, -15}}})
                 .WholeScale({{0, {1.03f, 0.93f, 1.03f}}})
                 .c);
  ac.AddClip(Clip("UnHappy", 2.0f)
                 .Rot(HEAD, {{0, {30, 0, 0}}}, {0, 25, 0}, 2)
                 .WholeRot({}, {0, 0, 6}, 2)
                 .WholeScale({{0, {1.05f, 0.9f, 1.05f}}})
                 .c);
  // The last key of 360 is the same facing as 0, so the spin carries on across loops without a
  // visible jump.
  ac.AddClip(Clip("Evolve", 1.0f)
                 .WholeRot({{0, {0, 0, 0}}, {1.0f, {0, 360, 0}}})
                 .WholeScale({{0, {1, 1, 1}}}, {0.1f, -0.1f, 0.1f}, 2)
                 .WholePos({{0, {0, 0.3f, 0}}})
                 .c);

  // ---- touch reactions 1 .. 12 (11 and 12 tumble) ----
  ac.AddClip(Clip("Touch1", 1.2f, false).WholeRot({}, {0, 0, 10}, 3).c);
  ac.AddClip(Hop("Touch2", 0.8f, 0.25f, 0.35f).c);
  ac.AddClip(Clip("Touch3", 1.0f, false).WholeRot({{0, {0, 0, 0}}, {1.0f, {0, 360, 0}}}).c);
  ac.AddClip(Clip("Touch4", 1.2f, false).Rot(HEAD, {}, {20, 0, 0}, 3).c);
  ac.AddClip(Clip("Touch5", 1.4f, false).Rot(ARM_R, {{0, {-150, 0, 0}}}, {0, 0, 30}, 4).Rot(HEAD, {{0, {0, 0, 10}}}).c);
  ac.AddClip(Clip("Touch6", 1.0f, false)
                 .WholeScale({{0, {1, 1, 1}}, {0.3f, {1.25f, 0.7f, 1.25f}}, {0.6f, {0.9f, 1.15f, 0.9f}}, {1.0f, {1, 1, 1}}})
                 .c);
  ac.AddClip(Clip("Touch7", 1.4f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.4f, {-25, 0, 0}}, {1.0f, {-25, 0, 0}}, {1.4f, {0, 0, 0}}})
                 .Rot(ARM_L, {{0, {0, 0, 0}}, {0.4f, {-90, 0, -30}}, {1.0f, {-90, 0, -30}}, {1.4f, {0, 0, 0}}})
                 .Rot(ARM_R, {{0, {0, 0, 0}}, {0.4f, {-90, 0, 30}}, {1.0f, {-90, 0, 30}}, {1.4f, {0, 0, 0}}})
                 .c);
  ac.AddClip(Clip("Touch8", 1.2f, false).Rot(HEAD, {}, {0, 30, 0}, 4).c);
  ac.AddClip(Hop("Touch9", 1.2f, 0.15f, 0.3f).WholeRot({}, {0, 20, 0}, 2).c);
  ac.AddClip(Clip("Touch10", 1.6f, false)
                 .Rot(HEAD, {{0, {0, 0, 0}}, {0.4f, {10, 0, 20}}, {1.2f, {10, 0, 20}}, {1.6f, {0, 0, 0}}})
                 .Rot(ARM_L, {{0, {0, 0, 0}}, {0.4f, {-60, 0, 40}}, {1.2f, {-60, 0, 40}}, {1.6f, {0, 0, 0}}})
                 .WholeRot({}, {0, 0, 5}, 2)
                 .c);
  // The sound event sits on the 0.3 s key where the body reaches 85 degrees, so the noise comes
  // with the fall. Move both together; "Touch12" is timed alike.
  ac.AddClip(Clip("Touch11", 1.6f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.3f, {85, 0, 0}}, {1.1f, {85, 0, 0}}, {1.6f, {0, 0, 0}}})
                 .Rot(LEG_L, {{0.3f, {0, 0, 0}}, {0.5f, {40, 0, 0}}, {1.1f, {0, 0, 0}}})
                 .Event(0.3f, "TumbleSound")
                 .c);
  // Caught in the escape game: a trip forward that stays down while "Tumble" holds.
  ac.AddClip(Clip("Tumble", 0.7f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.25f, {-15, 0, 0}}, {0.45f, {85, 0, 0}}, {0.7f, {80, 0, 0}}})
                 .Rot(LEG_L, {{0.2f, {0, 0, 0}}, {0.45f, {50, 0, 0}}})
                 .Rot(LEG_R, {{0.2f, {0, 0, 0}}, {0.45f, {35, 0, 0}}})
                 .Rot(ARM_L, {{0.2f, {0, 0, 0}}, {0.45f, {-120, 0, -20}}})
                 .Rot(ARM_R, {{0.2f, {0, 0, 0}}, {0.45f, {-120, 0, 20}}})
                 .Event(0.45f, "TumbleSound")
                 .c);
  ac.AddClip(Clip("Touch12", 1.6f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.3f, {0, 0, -85}}, {1.1f, {0, 0, -85}}, {1.6f, {0, 0, 0}}})
                 .Rot(HEAD, {{0.3f, {0, 0, 0}}, {0.7f, {0, 0, 20}}, {1.1f, {0, 0, 0}}})
                 .Event(0.3f, "TumbleSound")
                 .c);

  // ---- tricks ----
  ac.AddClip(Hop("Jump", 0.8f, 0.45f, 0.35f).c);
  // The root moves at 0.8 for 1.2 s, so a full dive carries the nimlet about 0.96 units forward.
  ac.AddClip(Clip("Dive", 1.2f, false)
                 .Motion({0, 0, 0.8f})
                 .WholeRot({{0, {0, 0, 0}}, {0.3f, {-10, 0, 0}}, {0.6f, {80, 0, 0}}, {0.9f, {80, 0, 0}}, {1.2f, {0, 0, 0}}})
                 .WholePos({{0, {0, 0, 0}}, {0.3f, {0, 0.3f, 0}}, {0.6f, {0, 0.05f, 0}}, {1.2f, {0, 0, 0}}})
                 .Rot(ARM_L, {{0, {0, 0, 0}}, {0.4f, {-160, 0, 0}}, {0.9f, {-160, 0, 0}}, {1.2f, {0, 0, 0}}})
                 .Rot(ARM_R, {{0, {0, 0, 0}}, {0.4f, {-160, 0, 0}}, {0.9f, {-160, 0, 0}}, {1.2f, {0, 0, 0}}})
                 .c);
  ac.AddClip(Clip("LookAround", 3.0f, false)
                 .Rot(HEAD, {{0, {0, 0, 0}}, {0.8f, {0, 55, 0}}, {1.6f, {0, 55, 0}}, {2.2f, {0, -55, 0}}, {3.0f, {0, 0, 0}}})
                 .WholeRot({{0, {0, 0, 0}}, {0.8f, {0, 20, 0}}, {2.2f, {0, -20, 0}}, {3.0f, {0, 0, 0}}})
                 .c);
  // Sway and twist have the same four cycles but lie a quarter cycle apart, so the body twists
  // fastest at the ends of the sway.
  ac.AddClip(Clip("Salsa", 2.4f, false)
                 .WholeRot({}, {0, 20, 12}, 4)
                 .WholePos({}, {0.06f, 0, 0}, 4, 90)
                 .Rot(ARM_L, {{0, {-100, 0, 0}}}, {0, 0, 30}, 4)
                 .Rot(ARM_R, {{0, {-100, 0, 0}}}, {0, 0, 30}, 4, 180)
                 .c);
  // The spin ends at 1.1 s, before the landing that Hop places at 0.85 of 1.6 s, which is 1.36 s.
  // The facing then stays at 360 so that it does not unwind.
  ac.AddClip(Hop("Happiness", 1.6f, 0.35f, 0.6f)
                 .WholeRot({{0, {0, 0, 0}}, {0.3f, {0, 0, 0}}, {1.1f, {0, 360, 0}}, {1.6f, {0, 360, 0}}})
                 .Rot(ARM_L, {{0, {-150, 0, 0}}})
                 .Rot(ARM_R, {{0, {-150, 0, 0}}})
                 .c);
  ac.AddClip(Clip("Bored", 3.0f, false)
                 .WholeRot({{0, {0, 0, 0}}, {0.8f, {0, 0, 12}}, {2.2f, {0, 0, 12}}, {3.0f, {0, 0, 0}}})
                 .Rot(HEAD, {{0, {0, 0, 0}}, {0.8f, {25, 0, 10}}, {2.2f, {25, 0, 10}}, {3.0f, {0, 0, 0}}})
                 .WholeScale({{0, {1, 1, 1}}, {1.2f, {1.05f, 0.92f, 1.05f}}, {2.0f, {1, 1, 1}}})
                 .c);
  // The body is turned by 180 from the first key on, so the turning round is done by the blend
  // into this clip and the blend out of it.
  ac.AddClip(Clip("Spanking", 1.6f, false)
                 .WholeRot({{0, {0, 180, 0}}, {0.3f, {30, 180, 0}}, {1.3f, {30, 180, 0}}, {1.6f, {0, 180, 0}}})
                 .Rot(ARM_R, {{0, {0, 0, 0}}, {0.3f, {40, 0, 0}}}, {30, 0, 0}, 4)
                 .Rot(HEAD, {{0.3f, {0, 0, 0}}, {0.5f, {0, -60, 0}}, {1.3f, {0, -60, 0}}, {1.6f, {0, 0, 0}}})
                 .c);
  ac.AddClip(Clip("CatWalk", 3.2f, false)
                 .Motion({0, 0, 0.6f})
                 .WholePos({}, {0.05f, 0.02f, 0}, 4, 90)
                 .WholeRot({}, {0, 12, 8}, 4)
                 .Stride(20, 0, 4)
                 .Rot(ARM_R, {{0, {0, 0, 60}}})
                 .Rot(FORE_R, {{0, {0, 0, 90}}})
                 .Rot(HEAD, {{0, {-15, 0, 0}}})
                 .c);
  // Head and body share six cycles to nod on one beat, while the strumming arm runs faster with
  // eight.
  ac.AddClip(Clip("RocknRoll", 2.4f, false)
                 .Rot(HEAD, {}, {30, 0, 0}, 6)
                 .WholeRot({{0, {-10, 0, 0}}}, {8, 0, 0}, 6)
                 .Rot(ARM_R, {{0, {-60, 0, 0}}}, {0, 0, 40}, 8)
                 .Rot(ARM_L, {{0, {-90, 40, 0}}})
                 .Rot(FORE_L, {{0, {0, 0, -30}}})
                 .c);
  ac.AddClip(Hop("JumpUp", 0.9f, 0.8f, 0.4f).Rot(ARM_L, {{0, {-170, 0, 0}}}).Rot(ARM_R, {{0, {-170, 0, 0}}}).c);

  // ---- the god: floating down into view with a twirl, then hovering as he talks ----
  ac.AddClip(Clip("GodAppear", 1.3f, false)
                 .WholePos({{0, {0, 2.6f, 0}}, {0.3f, {0, 1.2f, 0}}, {0.6f, {0, 0.35f, 0}}, {0.85f, {0, -0.08f, 0}},
                            {1.05f, {0, 0.04f, 0}}, {1.3f, {0, 0, 0}}})
                 .WholeRot({{0, {0, -270, 0}}, {0.3f, {0, -120, 0}}, {0.7f, {0, -15, 0}}, {1.0f, {0, 0, 0}}})
                 .WholeScale({{0, {0.4f, 0.4f, 0.4f}}, {0.55f, {1, 1, 1}}, {0.85f, {1.1f, 0.88f, 1.1f}},
                              {1.1f, {0.96f, 1.04f, 0.96f}}, {1.3f, {1, 1, 1}}})
                 .Rot(ARM_R, {{0, {0, 0, 0}}, {0.85f, {-10, 0, 0}}, {1.05f, {-45, 0, 15}}, {1.3f, {-20, 0, 8}}})
                 .Rot(HEAD, {{0, {0, 0, 0}}, {0.85f, {12, 0, 0}}, {1.3f, {0, 0, 0}}})
                 .Rot(LEG_L, {{0, {30, 0, 0}}, {1.3f, {20, 0, 0}}})
                 .Rot(LEG_R, {{0, {30, 0, 0}}, {1.3f, {20, 0, 0}}})
                 .c);
  // The keys for the right arm and the legs repeat the last keys of "GodAppear", so the hover
  // takes over from the arrival pose.
  ac.AddClip(Clip("GodFloat", 4.0f)
                 .WholeRot({}, {3, 0, 5}, 1)
                 .WholeScale({{0, {1, 1, 1}}}, {0.015f, -0.02f, 0.015f}, 2)
                 .Rot(HEAD, {{0, {0, 0, 0}}}, {5, 6, 4}, 2)
                 .Rot(ARM_R, {{0, {-20, 0, 8}}}, {8, 0, 10}, 2)
                 .Rot(ARM_L, {{0, {0, 0, -8}}}, {0, 0, 6}, 1, 90)
                 .Rot(LEG_L, {{0, {20, 0, 0}}}, {14, 0, 0}, 1)
                 .Rot(LEG_R, {{0, {20, 0, 0}}}, {14, 0, 0}, 1, 180)
                 .c);
}

}  // namespace

// The static local is built once, on the first call, even if threads race for it; later calls
// return the same pointer. Since it is shared, it holds only the common graph, while parameter
// values are set on each Animator.
std::shared_ptr<const AnimatorController> NimletAnimatorController() {
  static std::shared_ptr<const AnimatorController> shared = [] {
    RegisterNimletStateBehaviours();
    auto ac = std::make_shared<AnimatorController>();
    using T = AnimatorParameterType;
    for (const char* f : {"Speed", "Direction"}) ac->AddParameter(f, T::Float);
    // Each of these flags holds a state: it is entered on If and has an exit on IfNot below. The
    // tricks use triggers instead and leave by time, so nobody has to clear anything for them.
    for (const char* b : {"Crawl", "Sleep", "Sit", "SitUp", "Relax", "PickUp", "Joy", "UnHappy", "Sad", "Evolve", "Float", "Tumble"})
      ac->AddParameter(b, T::Bool);
    for (const char* i : {"Touch", "RelaxNo", "Random", "Training"}) ac->AddParameter(i, T::Int);
    for (const char* t : {"BabyStart", "Jump", "Dive", "LookAround", "Salsa", "Happiness", "Bored", "Spanking",
                          "CatWalk", "RocknRoll", "JumpUp", "WalkRun", "SleepStart"})
      ac->AddParameter(t, T::Trigger);
    AddClips(*ac);

    using M = AnimatorCondition::Mode;
    auto when = [&](const std::string& from, const std::string& to, std::vector<AnimatorCondition> conds,
                    float duration = 0.2f) -> AnimatorTransition& {
      // Without further settings this transition waits for its conditions and not for a point in
      // the clip. Several conditions in the list have to hold together.
      AnimatorTransition& t = ac->AddTransition(from, to);
      t.conditions = std::move(conds);
      t.duration = duration;
      return t;
    };
    auto after = [&](const std::string& from, const std::string& to, float exitTime = 0.95f,
                     float duration = 0.2f) -> AnimatorTransition& {
      // The exit time is a fraction of the clip: 0.95 of a 1.2 s clip is 1.14 s. With no
      // conditions added, that time alone ends the state.
      AnimatorTransition& t = ac->AddTransition(from, to);
      t.hasExitTime = true;
      t.exitTime = exitTime;
      t.duration = duration;
      return t;
    };

    BlendTree loco;
    loco.type = BlendTree::Type::Freeform2D;
    loco.parameterX = "Direction";
    loco.parameterY = "Speed";
    // Direction is the first coordinate and Speed the second. A straight walker at Speed 0.2 lies
    // between Idle and Walk, and 1.0 is a full run. The highest speeds that freewalk picks, near
    // 0.5, are just past Walk.
    loco.children = {{"Idle", {0, 0}},       {"Walk", {0, 0.4f}},     {"WalkRight", {1, 0.4f}}, {"WalkLeft", {-1, 0.4f}},
                     {"Run", {0, 1.0f}},     {"RunRight", {1, 1.0f}}, {"RunLeft", {-1, 1.0f}}};
    ac->AddBlendTreeState("Locomotion", loco);
    ac->SetDefaultState("Locomotion");

    // Babies: an idle with random actions, crawling to a target, and walking from age 1.
    ac->AddState("BabyIdle", "BabyIdle");
    ac->AddBehaviour<BabyRandomAction>("BabyIdle");
    const char* babyActs[] = {"BabyWiggle", "BabyRollBack", "BabyClap", "BabyLook"};
    // The order of babyActs fixes the numbers: "Random" is compared with the index plus one
    // further down, so reordering changes which value plays which action.
    for (int i = 0; i < 4; ++i) ac->AddState(babyActs[i], babyActs[i]);
    // Crawling steers by "Direction" like walking does.
    BlendTree crawl;
    crawl.parameterX = "Direction";
    crawl.children = {{"CrawlLeft", {-1, 0}}, {"Crawl", {0, 0}}, {"CrawlRight", {1, 0}}};
    ac->AddBlendTreeState("Crawl", crawl);
    ac->AddBehaviour<CrawlToTarget>("Crawl");

    ac->AddState("SitDown", "SitDown");
    ac->AddState("Sit", "Sit");
    ac->AddBehaviour<ReviseSitPos>("Sit");
    ac->AddState("StandUp", "StandUp");
    ac->AddState("SitUp", "SitUp");
    ac->AddState("Relax", "Relax");
    const char* relaxVariants[] = {"RelaxKick", "RelaxRoll", "RelaxSwing", "RelaxStretch"};
    for (const char* v : relaxVariants) ac->AddState(v, v);
    ac->AddState("SleepDown", "SleepDown");
    ac->AddState("Sleep", "Sleep");
    ac->AddBehaviour<ReviseSleepPos>("Sleep");
    ac->AddState("WakeUp", "WakeUp");
    ac->AddState("Joy", "Joy");
    ac->AddState("PickUp", "PickUp");
    ac->AddState("Sad", "Sad");
    ac->AddState("UnHappy", "UnHappy");
    ac->AddState("Evolve", "Evolve");
    for (int n = 1; n <= 12; ++n) {
      std::string name = "Touch" + std::to_string(n);
      ac->AddState(name, name).tag = "Touch";
      ac->AddBehaviour<TouchFlagOff>(name);
    }
    const char* tricks[] = {"Jump", "Dive", "LookAround", "Salsa", "Happiness", "Bored", "Spanking", "CatWalk",
                            "RocknRoll", "JumpUp"};
    for (const char* t : tricks) ac->AddState(t, t).tag = "Trick";

    // Whole-body overrides from any state (single looping states: no re-entry).
    when(AnimatorController::kAnyState, "Evolve", {{"Evolve", M::If}}, 0.3f);
    when("Evolve", "Locomotion", {{"Evolve", M::IfNot}}, 0.3f);
    when(AnimatorController::kAnyState, "PickUp", {{"PickUp", M::If}}, 0.15f);
    when("PickUp", "Locomotion", {{"PickUp", M::IfNot}}, 0.2f);
    for (int n = 1; n <= 12; ++n) {
      std::string name = "Touch" + std::to_string(n);
      // This holds from any state for as long as "Touch" equals n, so the number must go back to 0
      // or the reaction can start again. The "PickUp" condition keeps a nimlet that is being held
      // from reacting.
      when(AnimatorController::kAnyState, name, {{"Touch", M::Equals, static_cast<float>(n)}, {"PickUp", M::IfNot}},
           0.1f);
      after(name, "Locomotion", 0.95f, 0.15f);
    }

    // Babies.
    when("Locomotion", "BabyIdle", {{"BabyStart", M::If}}, 0.2f);
    for (int i = 0; i < 4; ++i) {
      // The conditions are added to the exit time, so an action starts only at the end of an idle
      // round and only if "Random" matches. With 0 none matches and the baby keeps idling.
      after("BabyIdle", babyActs[i], 1.0f, 0.25f).conditions = {{"Random", M::Equals, static_cast<float>(i + 1)}};
      after(babyActs[i], "BabyIdle", 0.95f, 0.25f);
      // Lets a crawl cut an action short, so the baby does not finish clapping before it sets off.
      when(babyActs[i], "Crawl", {{"Crawl", M::If}}, 0.3f);
    }
    when("BabyIdle", "Crawl", {{"Crawl", M::If}}, 0.3f);
    when("Locomotion", "Crawl", {{"Crawl", M::If}}, 0.3f);
    when("Crawl", "BabyIdle", {{"Crawl", M::IfNot}}, 0.3f);
    // No other state listens to "WalkRun", so a crawling or acting baby has to be back in BabyIdle
    // before it can take effect.
    when("BabyIdle", "Locomotion", {{"WalkRun", M::If}}, 0.3f);

    // Sleep from every resting or standing state.
    for (const char* s : {"Locomotion", "BabyIdle", "BabyWiggle", "BabyRollBack", "BabyClap", "BabyLook", "Crawl",
                          "Sit", "SitUp", "Relax", "RelaxKick", "RelaxRoll", "RelaxSwing", "RelaxStretch", "Joy", "Sad",
                          "UnHappy"})
      when(s, "SleepDown", {{"Sleep", M::If}}, 0.3f);
    // At 0.95 of 0.8 s, which is 0.76 s, the body has nearly reached the sleeping pose, so the
    // short blend hides the change.
    after("SleepDown", "Sleep", 0.95f, 0.2f);
    // A nimlet that was already asleep when the room opens lies asleep at once.
    when(AnimatorController::kAnyState, "Sleep", {{"SleepStart", M::If}}, 0.0f);
    when("SleepDown", "WakeUp", {{"Sleep", M::IfNot}}, 0.2f);
    // The "Sleep" flag must also be set when "SleepStart" is used; otherwise this condition is
    // true on arrival and the nimlet gets up again.
    when("Sleep", "WakeUp", {{"Sleep", M::IfNot}}, 0.2f);
    // Babies come out here as well, as they do after a touch. From Locomotion they get back to
    // their own states only through "BabyStart" or "Crawl".
    after("WakeUp", "Locomotion", 0.95f, 0.2f);

    // Poses from standing.
    for (const char* s : {"Locomotion", "BabyIdle"}) {
      // These entries test flags that stay set. If "Sit" is still true after a sleep, the nimlet
      // sits down again once it is back in Locomotion; freewalk clears its sit and relax flags
      // while asleep.
      when(s, "SitDown", {{"Sit", M::If}}, 0.2f);
      when(s, "Relax", {{"Relax", M::If}}, 0.4f);
      when(s, "Joy", {{"Joy", M::If}}, 0.15f);
    }
    when("Locomotion", "SitUp", {{"SitUp", M::If}}, 0.3f);
    after("SitDown", "Sit", 0.95f, 0.1f);
    // Covers a flag that is cleared before the nimlet is fully down, so it need not reach Sit
    // first.
    when("SitDown", "StandUp", {{"Sit", M::IfNot}}, 0.1f);
    when("Sit", "StandUp", {{"Sit", M::IfNot}}, 0.15f);
    after("StandUp", "Locomotion", 0.95f, 0.15f);
    when("SitUp", "Locomotion", {{"SitUp", M::IfNot}}, 0.3f);
    when("Relax", "Locomotion", {{"Relax", M::IfNot}}, 0.4f);
    for (int i = 0; i < 4; ++i) {
      // A "RelaxNo" of 2 plays RelaxRoll, the second entry of relaxVariants; 0 starts no variant
      // and Relax loops on.
      when("Relax", relaxVariants[i], {{"RelaxNo", M::Equals, static_cast<float>(i + 1)}}, 0.3f);
      when(relaxVariants[i], "Locomotion", {{"Relax", M::IfNot}}, 0.4f);
      // Starts at 0.98 of 2.4 s, which is 2.352 s, just after the "QuitRelax" event at 2.35 s has
      // put "RelaxNo" back to 0. With an earlier exit the old number would still match in Relax
      // and replay the variant.
      after(relaxVariants[i], "Relax", 0.98f, 0.3f);
    }
    when("Joy", "Locomotion", {{"Joy", M::IfNot}}, 0.2f);

    // Moods while standing still.
    when("Locomotion", "UnHappy", {{"UnHappy", M::If}, {"Speed", M::Less, 0.05f}}, 0.4f);
    when("Locomotion", "Sad", {{"Sad", M::If}, {"Speed", M::Less, 0.05f}}, 0.4f);
    when("UnHappy", "Locomotion", {{"UnHappy", M::IfNot}}, 0.4f);
    // Entry needs a Speed below 0.05 and this exit one above 0.1. The gap keeps a damped value
    // such as 0.07 from flipping between mood and walking.
    when("UnHappy", "Locomotion", {{"Speed", M::Greater, 0.1f}}, 0.3f);
    // Unhappiness takes over from sadness directly, but the way back leads through Locomotion,
    // where "Sad" is tested afresh.
    when("Sad", "UnHappy", {{"UnHappy", M::If}}, 0.4f);
    when("Sad", "Locomotion", {{"Sad", M::IfNot}}, 0.4f);
    when("Sad", "Locomotion", {{"Speed", M::Greater, 0.1f}}, 0.3f);

    // Tricks, from walking about.
    for (const char* t : tricks) {
      when("Locomotion", t, {{t, M::If}}, 0.15f);
      // Tricks start only from Locomotion and return there by time, so a second trick cannot cut
      // off the first one.
      after(t, "Locomotion", 0.95f, 0.2f);
    }

    // The god: "Float" brings him down into view and keeps him hovering.
    ac->AddState("GodAppear", "GodAppear");
    ac->AddState("GodFloat", "GodFloat");
    // No blend here: the first key has him 2.6 up at 0.4 of his size, and a blend would show him
    // rising and shrinking from the floor before he comes down.
    when("Locomotion", "GodAppear", {{"Float", M::If}}, 0.0f);
    after("GodAppear", "GodFloat", 0.98f, 0.3f);
    when("GodFloat", "Locomotion", {{"Float", M::IfNot}}, 0.3f);

    // The escape game's catch: down at once, up again when the flag clears.
    ac->AddState("Tumble", "Tumble");
    when("Locomotion", "Tumble", {{"Tumble", M::If}}, 0.1f);
    // No exit time leads out of Tumble, and its clip plays once and ends lying at 80 degrees, so
    // the nimlet stays down until the flag is cleared.
    when("Tumble", "Locomotion", {{"Tumble", M::IfNot}}, 0.3f);

    std::string error;
    // A failed check is only logged; the controller is still returned and used. Look for this
    // message after renaming a clip, state or parameter.
    if (!ac->Validate(&error)) platform::LogError("nimlet controller: " + error);
    return std::shared_ptr<const AnimatorController>(ac);
  }();
  return shared;
}

}  // namespace nimlet

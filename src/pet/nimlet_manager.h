// NimletManager: builds nimlet bodies (copy of a template, name, tag, place, scale) and
// dresses them with the textures and accessories of their kind; sends the nimlet to food.
// Besides the kinds it dresses the characters that wear the same body: the god ("God",
// also asked for as "god") and the five rangers ("MofuRangerRed", ...Blue, ...Yellow,
// ...Green, ...Pink), whose looks lie under Prefab/Nimlet/<name>/ like a kind's.
//
// Contract:
// - A SingletonComponent of the main, play-room and minigame scenes; lives and dies with
//   its scene. nimletBox is the parent of every body it creates (none: scene root).
// - BuildNimletModel() makes the nimlet template: an inactive object tree (the body with
//   bones metarig/hips/spine/neck/head[/nose] and ".../shoulder.R/upper_arm.R/forearm.R",
//   its "BODY" mesh, character controller, animator with the nimlet controller, FollowObj,
//   freewalk, CharacterClampPosition, and the effect templates FollowObj uses). The caller
//   owns it (it belongs to the active scene) and passes it to CreateNimlet as `model`.
// - CreateNimlet copies `model` (the copy is active), so the template itself never runs.
// - BuildGodModel() makes the god's template: the same body and state machine dressed as
//   the god, standing on a small cloud, without walking or physics (root motion off); a
//   copy floats down into view and then hovers, gesturing, until it is destroyed. His
//   wand is the body's child "metarig/hips/spine/shoulder.R/upper_arm.R/forearm.R/hand".
// - A name without looks logs "<path>という名前のファイルは存在しません" and leaves the body
//   in its default texture; nothing else fails.
// - Positions in metres, angles in degrees. Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
class Texture;
}

namespace nimlet {

class FollowObj;

class NimletManager : public platform::SingletonComponent<NimletManager> {
 public:
  // Parent of all nimlet bodies.
  platform::ObjectHandle nimletBox;
  // Hiding places of the hide-and-seek game, local to nimletBox (scene data).
  std::vector<glm::vec3> randomPos;

  // The nimlet template (see the contract above); inactive, named "NimletModel".
  static platform::GameObject& BuildNimletModel();
  // The god's template (see the contract above); inactive, named "godModel".
  static platform::GameObject& BuildGodModel();

  // The look folder of a name: "god" is the god's "God"; any other name is its own.
  static std::string LookName(const std::string& name);
  // True when the name has looks (its texture asset exists).
  static bool HasLooks(const std::string& name);

  // Body for the main scene and the play room: a copy of `model` under nimletBox named
  // `name` (the kind's English name), tagged "Nimlet", dressed as that kind, placed at a
  // random point of the room (main scene, age 0: at (0, 0.1, 0)), random yaw, scale
  // multiplied by `scale`.
  platform::GameObject& CreateNimlet(const std::string& name, const platform::GameObject& model, float scale);
  // Body for the escape game: the same copy, name, tag and dressing; the runner (the
  // current kind or "god") at x -3 .. 3, z -1 .. 3, every other name at x, z in
  // -6 × scale .. 6 × scale (clamped to -6 .. 6); height 0.5; random yaw; scale. Its
  // wandering and following are off: the game steers it.
  platform::GameObject& CreateEscapeGameNimlet(const std::string& name, const platform::GameObject& model,
                                               float scale);
  // Body for the hide-and-seek game: the body and its direct children tagged "HideNimlet",
  // dressed, at randomPos[posNo] (out of range: logged, at the origin), wandering off,
  // random yaw, scale.
  platform::GameObject& CreateHideAndSeekGameNimlet(const std::string& name, const platform::GameObject& model,
                                                    float scale, int posNo);

  // Dresses a body as kind `name`: the kind's texture on "BODY" and the accessories of
  // the kind (or the shared wing). In the main scene the accessories are recorded in the
  // body's FollowObj (headObj, bodyObj, wingObj, handObj) so a costume change can remove them.
  void SelectTexture(platform::GameObject& clone, const std::string& name);

  // Sends the player's nimlet to the nearest food when it can eat, else clears its
  // target; runs at the next possible moment (delay 0).
  void CheckFoodBoxChild();

  // Asset path of a kind's texture ("Butterfly" has a night texture 21:00 .. 03:59 local).
  static std::string TexturePath(const std::string& name, int localHour);

  void Awake() override;

 private:
  // Copy of model under nimletBox, named and tagged, not yet active.
  platform::GameObject& Copy(const std::string& name, const platform::GameObject& model, const char* tag);
  // Attaches one accessory `path` to `clone`; returns it, or null when the asset is absent.
  static platform::GameObject* SetParameter(platform::GameObject* obj, platform::GameObject& clone, const std::string& path,
                                     const std::shared_ptr<platform::Texture>& tex, const std::string& name);
  // Dressing itself; `follow` (may be null) records the accessories.
  static void Dress(platform::GameObject& clone, const std::string& name, FollowObj* follow);
  void _CheckFoodBoxChild();
  // The object with that tag nearest to the nimlet (straight-line distance; first found wins a tie).
  platform::GameObject* nearTagObj(platform::GameObject& nimlet, const std::string& tagName);
};

// On the god's copies: asks the state machine for the hovering pose once it runs.
class GodPose : public platform::Component {
 public:
  void Start() override;
};

}  // namespace nimlet

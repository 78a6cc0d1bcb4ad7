// NimletManager: builds nimlet bodies (copy of a template, name, tag, place, scale) and
// dresses them with the textures and accessories of their kind; sends the nimlet to food.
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
// - Positions in metres, angles in degrees. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"

namespace platform {
class Texture;
}

namespace nimlet {

class NimletManager : public platform::SingletonComponent<NimletManager> {
 public:
  // Parent of all nimlet bodies.
  platform::ObjectHandle nimletBox;

  // The nimlet template (see the contract above); inactive, named "NimletModel".
  static platform::GameObject& BuildNimletModel();

  // Body for the main scene and the play room: a copy of `model` under nimletBox named
  // `name` (the kind's English name), tagged "Nimlet", dressed as that kind, placed at a
  // random point of the room (main scene, age 0: at (0, 0.1, 0)), random yaw, scale
  // multiplied by `scale`.
  platform::GameObject& CreateNimlet(const std::string& name, const platform::GameObject& model, float scale);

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
  // Attaches one accessory `path` to `clone`; returns it, or null when the asset is absent.
  platform::GameObject* SetParameter(platform::GameObject* obj, platform::GameObject& clone, const std::string& path,
                                     const std::shared_ptr<platform::Texture>& tex, const std::string& name);
  void _CheckFoodBoxChild();
  // The object with that tag nearest to the nimlet (straight-line distance; first found wins a tie).
  platform::GameObject* nearTagObj(platform::GameObject& nimlet, const std::string& tagName);
};

}  // namespace nimlet

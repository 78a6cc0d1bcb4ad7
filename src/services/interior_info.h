// InteriorInfo: the own component of a furniture piece, on every furniture prefab. It
// holds the piece's category and asset name, its footprint in floor units, whether it
// snaps to the grid or is a loose piece that is lifted, and, while the arrangement
// mode carries it, whether it overlaps something and which look it shows.
//
// Contract:
// - Prefab type "InteriorInfo" (fields ScaleX, ScaleZ, ScaleY, isGrid, isPick) once
//   RegisterInteriorInfo() ran; the room loader and the card that creates a piece write
//   myCategory and myAssetName.
// - A piece that is not loose has a kinematic body: placed, nothing pushes it.
// - SetCarried(true) turns the colliders into triggers (a loose piece floats instead),
//   so the piece passes through others and reports overlaps; SetCarried(false) makes
//   them solid again (a loose piece falls). While carried, a trigger contact with
//   an object tagged "Interior", "Nimlet" or "Food" sets ishitOtherObj, its end clears
//   it (loose pieces never set it).
// - ShowWarning swaps every renderer under the piece to the shared warning material and
//   back to the renderers' own materials (taken the first time).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace platform {
struct Material;
class MeshRenderer;
}  // namespace platform

namespace nimlet {

class InteriorInfo : public platform::Component {
 public:
  std::string myCategory, myAssetName;
  float ScaleX = 1, ScaleZ = 1, ScaleY = 1;
  bool ishitOtherObj = false;
  bool isGrid = false;
  bool isPick = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(platform::GameObject& other) override;
  void OnTriggerStay(platform::GameObject& other) override;
  void OnTriggerExit(platform::GameObject& other) override;

  // A piece that is not loose gets a kinematic body; done by Start at the latest, and
  // by whoever makes the piece, so that not even the first physics step moves it.
  void HoldStill();
  void SetCarried(bool carried);
  bool isCarried() const { return carried_; }
  void ShowWarning(bool on);
  bool showsWarning() const { return warning_; }

  // The see-through red every piece shows where it may not stand.
  static std::shared_ptr<platform::Material> OutOfAreaMaterial();

 private:
  struct Look {
    platform::Ref<platform::MeshRenderer> renderer;
    std::shared_ptr<platform::Material> material;
  };
  void TakeOriginalMaterials();
  static bool Blocks(const platform::GameObject& other);

  std::vector<Look> originalMat;
  bool carried_ = false;
  bool warning_ = false;
  bool materialsTaken_ = false;
  bool bodyReady_ = false;
  int pickState_ = -1;  // unknown, 0 resting, 1 lifted
};

// Registers the prefab factory "InteriorInfo".
void RegisterInteriorInfo();

}  // namespace nimlet

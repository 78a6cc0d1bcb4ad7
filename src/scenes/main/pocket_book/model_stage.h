// ModelStage: a nimlet model shown in the interface. The model stands on a small stage
// far below the room with its own camera, which draws it into a texture that this
// element's RawImage shows; the camera clears to transparent, so only the model is seen.
//
// Contract:
// - On an interface element with a RawImage; Setup() once after adding it. The stage,
//   its camera and the model live and die with this element; the camera runs only while
//   the element is active in the hierarchy.
// - Show(kind, known): replaces the model by a nimlet body of that kind, dressed by its
//   English name when known, else dark (notYetMat on "BODY", no accessories). Clear()
//   destroys it. model() is the shown body (empty handle when none).
// - yaw (degrees) turns the model about the vertical axis; spin (degrees a second) turns
//   it on its own; both stay with the stage across Show().
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace platform {
struct Material;
class Texture;
}  // namespace platform

namespace nimlet {

class ModelStage : public platform::Component {
 public:
  // Pixels of the texture, and how far the camera stands from a model of scale 1.
  void Setup(int pixels, float distance = 2.4f);
  void Show(int kind, bool known, const std::shared_ptr<platform::Material>& notYetMat, float scale = 1);
  void Clear();
  platform::ObjectHandle model() const { return model_; }
  // The English name the model was dressed as ("None" for an unknown kind).
  const std::string& shownName() const { return shownName_; }

  float yaw = 180;  // facing the camera
  float spin = 0;

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::ObjectHandle stage_, camera_, model_;
  std::string shownName_;
};

}  // namespace nimlet

// A turning 3D picture of a good (a shop card, a furniture card of the arrangement
// mode): a small stage far below the room, with its own camera drawing a copy of the
// good's model into a texture that a card or a pop-up shows.
//
// Contract:
// - ModelPreview sits on the element that shows the picture (it adds the RawImage). Show
//   builds the stage; Clear, disabling or destroying the element takes it down again,
//   so only cards on screen keep a camera. Main thread only.
// - The copy has no rigid body and no collider, lives on the UI layer (the main camera
//   leaves it out) and is fitted so its largest side is one unit.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace nimlet {

class ModelPreview : public platform::Component {
 public:
  glm::vec4 background{1, 1, 1, 1};
  // Drawn at this many pixels square.
  int pixels = 192;
  // Extra scale after the fit (items are smaller than furniture).
  float modelScale = 1;

  // Builds the stage for the prefab at path; false (with a warning) when there is none.
  bool Show(const std::string& prefabPath);
  void Clear();
  bool shown() const { return stage_.Get() != nullptr; }
  // The model copy on the stage (tests).
  platform::GameObject* model() const { return model_.Get(); }

  void OnDisable() override { Clear(); }
  void OnDestroy() override { Clear(); }

 private:
  platform::ObjectHandle stage_;
  platform::ObjectHandle model_;
};

// The largest of a furniture prefab's InteriorInfo ScaleX, ScaleZ and ScaleY (1 when it
// has none), and its ScaleY.
struct InteriorSize {
  float largest = 1;
  float height = 1;
};
InteriorSize InteriorSizeOf(const std::string& prefabPath);

}  // namespace nimlet

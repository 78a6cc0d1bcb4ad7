// The "Main" scene: the nimlet's cardboard room with its lights, the containers of
// hearts, furniture, food and bubbles, the camera rig, the interface (status box with
// point, hunger and rest gauges, level, age and name, the light switch, the harvest
// badge, the certificate pop-up, the dialogue box) and the room's controllers.
//
// Contract: call BuildMainScene() as the builder of the scene "Main" (it calls
// BuildSceneCommon itself). Interface objects held in fields are named after the field.
// Main thread only.
#pragma once

namespace nimlet {

void BuildMainScene();

}  // namespace nimlet

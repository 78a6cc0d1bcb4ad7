// The "Main" scene: the nimlet's cardboard room with its lights, the containers of
// hearts, furniture, food and bubbles, the camera rig, the interface (status box with
// point, hunger and rest gauges, level, age and name, the light switch, the harvest
// badge, the certificate pop-up, the dialogue box) and the room's controllers.
//
// Contract: RegisterMainScene() registers the builder of "Main" with
// platform::SceneManager. Interface objects held in fields are named after the field.
// Main thread only.
#pragma once

namespace nimlet {

void RegisterMainScene();

}  // namespace nimlet

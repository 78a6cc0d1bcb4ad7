// The "Sandbox" scene: the living example of the engine layer. Each engineer builds a
// part of it in a file of this folder:
//   sandbox_room.cpp     the lit cardboard-box room, props, particles, lamp, sky and a
//                        render-to-texture preview (render, assets)
//   sandbox_ui.cpp       the interface panel and texts over it (ui)
//   sandbox_physics.cpp  things that fall, roll and collide (physics)
// The scene builder calls the room first, then physics, then the interface; a part
// whose file is not in the folder is simply left out (the build checks which exist).
#pragma once

#include <memory>

namespace platform {
class Texture;
}

// Registers "Sandbox" with the scene manager (and the sandbox's own prefab components).
void RegisterSandboxScene();

// The parts, each making its objects in the active scene.
void BuildSandboxRoom();
void BuildSandboxUi();
void BuildSandboxPhysics();

// The picture of the sandbox's preview camera (objects on the UI layer, turning on a
// stand), for an interface card to show as a raw image. Null before the room is built.
std::shared_ptr<platform::Texture> SandboxPreviewTexture();

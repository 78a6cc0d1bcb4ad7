// The "Shop" scene: buying and selling interior goods and items for coins, and coin
// packs. RegisterShopScene registers its builder (the room frame of services/room_scene.h,
// then the shop's room and interface); the scene list calls it once at start-up.
// Main thread only.
#pragma once

namespace nimlet {

void RegisterShopScene();

}  // namespace nimlet

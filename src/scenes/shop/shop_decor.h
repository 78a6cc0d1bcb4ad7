// The shop's room: shelves of goods along the back wall, a counter with a till, goods on
// show on the floor and an awning over the counter, inside the scene's cardboard box.
// Decoration only: nothing here takes touches or physics. Main thread only.
#pragma once

namespace nimlet {

void BuildShopDecor();

}  // namespace nimlet

/*
 * Spawns one small interface coin per unit of value and sends each along its own curve to the
 * goal, then optionally pops up the number. All sprites share one container under the room's
 * canvas. Tweens drive everything after the call returns, so their callbacks hold handles and look
 * the objects up again on each step. The arrival callback is shared by the coins and runs once for
 * each coin that lands while the goal still exists.
 */
#include "scenes/playroom/coin_sprite.h"

#include <string>

#include "core/coin_count.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/playroom/room_script.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
namespace ui = platform::ui;

namespace {

// Reuses the canvas's box when there is one. Without a canvas there is nowhere to search, so the
// new box gets no parent.
GameObject& SpriteBox(RoomScript& room) {
  GameObject* canvas = room.canvas.Get();
  if (canvas)
    if (platform::Transform* box = canvas->transform().Find("CoinSpriteBox")) return box->gameObject();
  GameObject& box = ui::CreateUiObject("CoinSpriteBox", canvas ? &canvas->transform() : nullptr);
  RectOf(box).Stretch();
  return box;
}

glm::vec2 CanvasPointOf(const GameObject& o) {
  const glm::vec3 p = o.transform().position();
  return {p.x, p.y};
}

}  // namespace

void CreateCoinSprite(RoomScript& room, int value, glm::vec2 canvasPoint, glm::vec4 textColor,
                      const platform::ObjectHandle& goal, std::function<void()> onArrive, bool showNumber) {
  if (value <= 0) return;
  GameObject& box = SpriteBox(room);
  const glm::vec2 start = canvasPoint + glm::vec2(0, -40);  // a little above the catch
  const float s = CoinSpriteScale(value);
  auto arrive = std::make_shared<std::function<void()>>(std::move(onArrive));
  for (int i = 0; i < value; ++i) {
    GameObject& coin = ui::CreateUiObject("CoinSprite", &box.transform());
    auto& rect = RectOf(coin);
    rect.sizeDelta = {44, 44};
    coin.transform().SetPosition({start.x, start.y, 0});
    coin.transform().SetLocalScale({s, s, 1});
    auto& image = coin.AddComponent<ui::Image>(ui::EmojiSprite("🪙", 64));
    image.raycastTarget = false;
    // The curve's control point lies up to 120 units from the start on each axis: a draw of 5
    // gives 60.
    const glm::vec2 bend = start + glm::vec2(platform::Random::Range(-10, 10), platform::Random::Range(-10, 10)) * 12.0f;
    const float time = platform::Random::Range(0.5f, 1.5f);
    platform::TweenArgs a;
    a.time = time;
    a.easeType = "easeOutQuad";
    platform::ObjectHandle self = coin.handle(), to = goal;
    a.onComplete = [self, to, arrive] {
      GameObject* c = self.Get();
      if (!c) return;
      if (to.Get() && *arrive) (*arrive)();
      GameObject::Destroy(*c, 0.5f);
    };
    platform::Tween::ValueTo(coin, 0.0f, 1.0f, a, [self, start, bend, to](float t) {
      GameObject* c = self.Get();
      if (!c) return;
      const GameObject* g = to.Get();
      // Read on every step, so the coin follows a moving goal; if the goal is gone, it curves back
      // to its start.
      const glm::vec2 end = g ? CanvasPointOf(*g) : start;
      // Quadratic Bezier: at t = 0.5 the weights are 0.25, 0.5 and 0.25.
      const glm::vec2 p = (1 - t) * (1 - t) * start + 2 * (1 - t) * t * bend + t * t * end;
      c->transform().SetPosition({p.x, p.y, 0});
    });
  }
  if (!showNumber || value < 2) return;
  GameObject& number = ui::CreateUiObject("CoinSpriteText", &box.transform());
  RectOf(number).sizeDelta = {200, 80};
  number.transform().SetPosition({start.x, start.y - 30, 0});
  number.transform().SetLocalScale(glm::vec3(0));
  ui::Text& t = AddLabel(number, 56, textColor);
  t.fontStyle = ui::FontStyle::Bold;
  t.text = std::to_string(value);
  auto& edge = number.AddComponent<ui::Outline>();
  edge.effectColor = {0.35f, 0.22f, 0.1f, 0.9f};
  edge.effectDistance = {2, 2};
  platform::TweenArgs grow = platform::TweenArgs::Vec(glm::vec3(1));
  grow.time = 0.8f;
  grow.easeType = "easeOutBack";
  platform::ObjectHandle h = number.handle();
  grow.onComplete = [h] {
    GameObject* n = h.Get();
    if (!n) return;
    platform::TweenArgs shrink = platform::TweenArgs::Vec(glm::vec3(0));
    shrink.time = 0.8f;
    shrink.easeType = "easeInExpo";
    platform::Tween::ScaleTo(*n, shrink);
  };
  platform::Tween::ScaleTo(number, grow);
  // Growing and shrinking take 0.8 s each, so the number has vanished by 1.6 s, before this
  // removal.
  GameObject::Destroy(number, 2.0f);
}

}  // namespace nimlet

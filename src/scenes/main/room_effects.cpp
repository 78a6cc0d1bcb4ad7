// Small room effects.
#include "scenes/main/room_effects.h"

#include <cmath>

#include "core/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/menu/ui_manager.h"

namespace nimlet {

using platform::Tween;
using platform::TweenArgs;

// Swells the heart to 1.2 times its scale and back, one second each way: 0.5 goes to 0.6. The old
// pulse is stopped and the size reset first, so the new one starts from the new scale and not from
// a half-swollen heart.
void FeelingHeartScale::ScaleTween() {
  Tween::Stop(gameObject());
  transform().SetLocalScale(glm::vec3(scale));
  TweenArgs args;
  args.x = 1.2f * scale;
  args.y = 1.2f * scale;
  args.time = 1;
  args.easeType = "easeOutQuad";
  args.loopType = platform::LoopType::PingPong;
  Tween::ScaleTo(gameObject(), args);
}

void WallTransparent::Start() {
  if (auto* r = gameObject().GetComponent<platform::MeshRenderer>()) {
    // The colour is kept as the base for every later fade, and blending is switched on because
    // alpha would not show without it.
    color = r->material().color;
    r->material().blend = platform::BlendMode::AlphaBlend;
  }
}

void WallTransparent::Update() {
  platform::Camera* cam = platform::Camera::main();
  auto* r = gameObject().GetComponent<platform::MeshRenderer>();
  if (!cam || !r) return;
  const float d = std::abs(cam->transform().localPosition().z);
  // Despite its name, alpha holds the last camera distance. It starts at -1, which no distance
  // equals, so the first frame always sets the colour.
  if (d == alpha) return;
  alpha = d;
  glm::vec4 c = color;
  // Replaces the base alpha: distance 23 gives 0, 38 gives 0.5 and 53 gives 1.
  c.a = AlphaFor(d);
  r->material().color = c;
}

void AssetChangeEmission::Update() {
  timeLeft -= platform::Time::deltaTime();
  if (timeLeft > 0) return;
  // A full interval starts again from this frame; time overrun is not carried over.
  timeLeft = changeInterval;
  auto* r = gameObject().GetComponent<platform::MeshRenderer>();
  if (!r) return;
  if (tex.size() > 1) {
    // The index moves on before it is used, so the first change, on the first frame, shows entry
    // 1. Textures and colours count separately and may differ in number; a list of one is left
    // alone.
    texLengthCount = (texLengthCount + 1) % tex.size();
    r->material().emissionMap = tex[texLengthCount];
  }
  if (color.size() > 1) {
    colorLengthCount = (colorLengthCount + 1) % color.size();
    r->material().emissionColor = color[colorLengthCount];
  }
}

// Splits the circle into six sectors of 60 degrees, and f is the way through the sector. Hue 90 at
// full s and v gives sector 1 with f 0.5, hence (0.5, 1, 0). h must not be negative, as fmod keeps
// the sign; 360 wraps to 0.
glm::vec4 RainbowColor::HsvToRgb(float h, float s, float v) {
  h = std::fmod(h, 360.0f) / 60.0f;
  const int i = static_cast<int>(h);
  const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void RainbowColor::Update() {
  // Runs backwards through the colours, a full circle every 2 seconds.
  hue -= 180 * platform::Time::deltaTime();
  if (hue <= 0) hue += 360;
  if (auto* image = gameObject().GetComponent<platform::ui::Image>())
    image->color = HsvToRgb(std::floor(hue), 50.0f / 255.0f, 1);
}

void UVScroll::Start() {
  // The setting is read once, at the start.
  if (platform::PrefsStore::GetInt(DataManager::SETTING_BATTERY_SAVING_MODE) != 0) SetEnabled(false);
  startTime = platform::Time::time();
}

void UVScroll::Update() {
  auto* r = gameObject().GetComponent<platform::MeshRenderer>();
  if (!r || !r->sharedMaterial) return;
  const double v = (platform::Time::time() - startTime) * scrollSpeed;
  // Only the fraction is kept, so the offset stays small and precise however long the room is
  // open: 25 s at 0.1 gives 2.5, hence (0.5, -0.5).
  const float f = static_cast<float>(v - std::floor(v));
  // The shared material is changed, so everything drawn with it scrolls too.
  r->sharedMaterial->mainTextureOffset = {f, -f};
}

void Grid::LateUpdate() {
  // The snap grid is a tool for placing furniture: shown while arranging only, so the
  // room itself never looks like an editor.
  UIManager* ui = UIManager::InstanceIfAny();
  platform::GameObject* panel = ui ? ui->rearrangePanel.Get() : nullptr;
  if (!panel || !panel->activeInHierarchy()) return;
  const glm::vec4 c(1, 1, 1, 0.2f);
  for (int i = -7; i <= 7; ++i) {
    // The lines lie 0.02 above y = 0, which keeps them from flickering against a floor at that
    // height.
    platform::DebugDraw::Line({i, 0.02f, -7}, {i, 0.02f, 7}, c);
    platform::DebugDraw::Line({-7, 0.02f, i}, {7, 0.02f, i}, c);
  }
}

void RenderCamMove::Update() {
  // Follows position only; without a nimlet the camera stays where it was.
  if (platform::GameObject* n = myNimlet.Get()) transform().SetPosition(n->transform().position() + offset);
}

void GodFloatSky::Update() {
  // The same request every frame leaves a running float undisturbed.
  TweenArgs args;
  args.y = floatValue;
  args.time = 2;
  args.easeType = "easeInOutQuad";
  args.loopType = platform::LoopType::PingPong;
  Tween::MoveBy(gameObject(), args);
}

void TurnLightText::Start() {
  auto* group = gameObject().GetComponent<platform::ui::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<platform::ui::CanvasGroup>();
  // The tween loops on, so its callback tests a handle and not a bare pointer to the group.
  platform::Ref<platform::ui::CanvasGroup> g = group;
  TweenArgs args;
  args.time = 2;
  args.easeType = "easeOutQuad";
  args.loopType = platform::LoopType::PingPong;
  Tween::ValueTo(gameObject(), 0.0f, 1.0f, args, [g](float a) {
    if (auto* cg = g.Get()) cg->alpha = a;
  });
}

void PresentFloatSky::Awake() {
  RegisterMethod("StartMove", [this] { StartMove(); });
}

void PresentFloatSky::StartMove() {
  const std::vector<glm::vec3>* path = platform::TweenPath::Find("Path1");
  if (!path || path->empty()) {
    // With no path to fly, the present is hidden at once.
    CompleteHandler();
    return;
  }
  transform().SetPosition(path->front());
  TweenArgs move;
  move.path = *path;
  move.time = 30;
  move.easeType = "linear";
  move.onComplete = [this] { CompleteHandler(); };
  Tween::MoveTo(gameObject(), move);
  TweenArgs turn;
  turn.y = 180;
  turn.time = 10;
  turn.isLocal = true;
  turn.easeType = "easeInOutQuad";
  // The turn swings to and fro without an end of its own; CompleteHandler stops it when the flight
  // is over.
  turn.loopType = platform::LoopType::PingPong;
  Tween::RotateTo(gameObject(), turn);
}

void PresentFloatSky::CompleteHandler() {
  Tween::Stop(gameObject());
  gameObject().SetActive(false);
}

}  // namespace nimlet

// HideAndSeekGame's panel: the mode choice, the score with its coins, the clock, the six
// marks with the count left, the compass button and its arrow, and the pause button.
#include <string>

#include "core/localization.h"
#include "core/text_table.h"
#include "pet/point_to_nimlet.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/playroom/hide_and_seek/hide_and_seek_game.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/room_script.h"
#include "services/localization_components.h"
#include "scenes/playroom/playroom_look.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {

using namespace playroom_look;


// The marks' colours: the player's nimlet, then Red, Blue, Yellow, Green, Pink.
const glm::vec4 kMarkColours[kHiderCount] = {{1.0f, 0.97f, 0.9f, 1},  {0.93f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.93f, 1},
                                             {0.98f, 0.85f, 0.25f, 1}, {0.35f, 0.78f, 0.4f, 1}, {0.97f, 0.55f, 0.75f, 1}};

// The radius is half the shorter side, so a square size gives a circle: 130 by 130 passes 65. The
// returned reference lets a caller hang an icon and a caption on the button and take its handle.
ui::Button& Button(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, anchor, pos, size);
  RoundedPanel(b, color, std::min(size.x, size.y) / 2, 4, glm::vec4(1));
  auto& button = b.AddComponent<ui::Button>();
  button.onClick.AddListener(std::move(onClick));
  return button;
}

ui::Text& Number(GameObject& o, float size) {
  ui::Text& t = AddFitLabel(o, size, kUiInk);
  t.fontStyle = ui::FontStyle::Bold;
  return t;
}

// Builds the mode choice as a child of the whole panel and leaves it hidden. BuildPanel hides the
// parent as well, so both have to be active before the choice can be seen. The game keeps only the
// handle of the outer box.
void BuildModeSelect(Transform* panel, HideAndSeekGame& game) {
  // The click handlers hold a Ref instead of the game itself and resolve it at each click, so a
  // click after the game is gone does nothing.
  platform::Ref<HideAndSeekGame> g = &game;
  GameObject& p = CentredBox("ModeSelectPanel", panel, {0.5f, 0.5f}, {0, 0}, {820, 420});
  RoundedPanel(p, kCream, 36, 6, kPeach);
  GameObject& band = CentredBox("TitleBand", &p.transform(), {0.5f, 0}, {0, 8}, {520, 72});
  RoundedPanel(band, kPeach, 36, 4, glm::vec4(1));
  GameObject& title = CentredBox("TitleText", &band.transform(), {0, 0}, {480, 60});
  Say(title, TextAll("SEEK_CHOOSE_A_MODE"), 34, glm::vec4(1)).fontStyle =
      ui::FontStyle::Bold;
  // One row for each card; mode is the number handed to SelectMode. With x at -190 and 190 and a
  // card width of 330, the cards cover -355 to -25 and 25 to 355, which leaves 50 between them and
  // fits the 820 wide panel.
  struct Mode {
    const char* name;
    float x;
    const char* emoji;
    TextQuad title, caption;
    glm::vec4 colour;
    int mode;
  } modes[] = {
      {"Btn_TimeAttack", -190, "⏱️", TextAll("SEEK_TIME_ATTACK"),
       TextAll("SEEK_FIND_THEM_IN_100"),
       kRose, 1},
      {"Btn_Endless", 190, "♾️", TextAll("SEEK_ENDLESS"),
       TextAll("SEEK_NO_CLOCK_TAKE_YOUR"),
       kSky, 2},
  };
  for (const Mode& m : modes) {
    // The handler needs its own copy of the number: m refers into a local array that no longer
    // exists when the card is clicked.
    const int mode = m.mode;
    ui::Button& b = Button(m.name, &p.transform(), {0.5f, 0.5f}, {m.x, 30}, {330, 270}, glm::vec4(1), [g, mode] {
      if (HideAndSeekGame* x = g.Get()) x->SelectMode(mode);
    });
    GameObject& card = b.gameObject();
    // The card is created white and then tinted here: a quarter of the mode's colour on top of
    // 0.75, so a channel of 0.4 becomes 0.85 and none falls below 0.75. Alpha stays 1. This keeps
    // the dark text readable on either colour.
    if (auto* image = card.GetComponent<ui::Image>()) image->color = glm::vec4(glm::vec3(m.colour) * 0.25f + 0.75f, 1);
    GameObject& e = CentredBox("Emoji", &card.transform(), {0, -70}, {90, 90});
    // The picture takes no raycasts, so a tap on it reaches the card underneath.
    e.AddComponent<ui::Image>(ui::EmojiSprite(m.emoji, 109)).raycastTarget = false;
    GameObject& t = CentredBox("Title", &card.transform(), {0, 10}, {300, 50});
    Say(t, m.title, 32).fontStyle = ui::FontStyle::Bold;
    GameObject& c = CentredBox("Caption", &card.transform(), {0, 80}, {300, 80});
    Say(c, m.caption, 22, {0.45f, 0.36f, 0.28f, 1});
  }
  p.SetActive(false);
  game.ModeSelectPanel = p.handle();
}

// Hangs the arrow under the game's own transform, so it moves with that object, and hands one
// handle to both the game and the camera. A missing MoveCamera is allowed: the arrow is still
// built, but its target function then returns an empty handle.
void BuildCompassArrow(HideAndSeekGame& game) {
  MoveCamera* cam = game.gameObject().GetComponent<MoveCamera>();
  GameObject& arrow = GameObject::Create("compass");
  arrow.transform().SetParent(&game.transform(), false);
  arrow.transform().SetLocalPosition({0, -0.32f, 1.0f});  // low, so it is seen from above
  // The cone lies along +z, the way LookAt turns the arrow.
  GameObject& cone = GameObject::Create("Arrow");
  cone.transform().SetParent(&arrow.transform(), false);
  // The tilt sits on the child, so turning the parent toward a target does not overwrite it.
  cone.transform().SetLocalEulerAngles({90, 0, 0});
  auto mat = platform::Material::Create({1.0f, 0.45f, 0.35f, 1});
  mat->emissionColor = {0.3f, 0.1f, 0.05f};
  cone.AddComponent<platform::MeshRenderer>(platform::Mesh::Cone(0.03f, 0.2f, 20), mat);
  auto& p = arrow.AddComponent<PointToNimlet>();
  platform::Ref<MoveCamera> c = cam;
  // The target is read from the camera at each call, so the arrow follows a change of camTarget
  // made after it was built.
  p.cameraTarget = [c] { return c.Get() ? c->camTarget : platform::ObjectHandle(); };
  arrow.SetActive(false);
  game.compass = arrow.handle();
  if (cam) cam->compassObj = arrow.handle();
}

}  // namespace

// Builds the play panel once the room has a canvas; with none it returns before any field is set.
// The text pointers and the button and mark handles are stored on the game, the handles of the
// boxes around them on the room. An anchor runs from 0, 0 at the top left to 1, 1 at the bottom
// right, and a positive y offset goes down.
void HideAndSeekGame::BuildPanel(RoomScript& room) {
  GameObject* canvas = room.canvas.Get();
  if (!canvas) return;
  platform::Ref<HideAndSeekGame> g = this;
  platform::Ref<RoomScript> r = &room;
  GameObject& panel = ui::CreateUiObject("hideAndSeekPanel", &canvas->transform());
  // The panel fills the canvas, so the corner anchors used below are the corners of the canvas.
  RectOf(panel).Stretch();
  // Under the result pop-up and the dialogs, above the room.
  panel.transform().SetSiblingIndex(room.BlackBackGround.Get() ? room.BlackBackGround->gameObject().transform().GetSiblingIndex() : 0);
  Transform* t = &panel.transform();

  GameObject& score = UiBox("scoreUnit", t, {0, 0}, {290, 18}, {220, 74});
  RoundedPanel(score, kCream, 37, 4, kGold);
  GameObject& se = CentredBox("ScoreIcon", &score.transform(), {-70, 0}, {54, 54});
  se.AddComponent<ui::Image>(ui::EmojiSprite("💰", 109)).raycastTarget = false;
  GameObject& st = CentredBox("getCoinText", &score.transform(), {30, 0}, {130, 60});
  getCoinText = &Number(st, 38);
  room.scoreUnit = score.handle();

  GameObject& clock = CentredBox("countDownUnit", t, {0.5f, 0}, {0, 55}, {200, 84});
  RoundedPanel(clock, {0.36f, 0.25f, 0.16f, 0.85f}, 42, 4, kGold);
  GameObject& ct = CentredBox("countDownText", &clock.transform(), {0, 0}, {180, 72});
  countDownText = &Number(ct, 52);
  // Number gives the dark ink colour; the clock has a dark ground and needs white.
  countDownText->color = glm::vec4(1);
  room.countDownUnit = clock.handle();

  GameObject& count = UiBox("nimletCountUnit", t, {1, 0}, {-20, 18}, {470, 74});
  RoundedPanel(count, kCream, 37, 4, kGold);
  for (int i = 0; i < kHiderCount; ++i) {
    // The marks stand 50 apart and are 44 wide, which leaves gaps of 6. They run from x = -205 for
    // mark 0 to x = 45 for mark 5, whose right edge at 67 stays clear of the count text, which
    // starts at 75. A wider mark or a seventh one would run into the text.
    GameObject& m = CentredBox("nimletMark" + std::to_string(i), &count.transform(), {-205 + i * 50.0f, 0}, {44, 44});
    RoundedPanel(m, kMarkColours[i], 22, 3, kUiInk).raycastTarget = false;
    // The index is the same as in kMarkColours, so mark 0 belongs to the player's nimlet. Code
    // that uses nimletMark has to keep that order.
    nimletMark[i] = m.handle();
  }
  GameObject& nt = CentredBox("nimletCountText", &count.transform(), {150, 0}, {150, 60});
  nimletCountText = &Number(nt, 32);
  room.nimletCountUnit = count.handle();

  // The click only forwards to UseCompass. The price below is a plain label from the text table,
  // so a changed cost has to be changed there too.
  ui::Button& compassBtn = Button("btnCompass", t, {1, 1}, {-90, -100}, {130, 130}, kSky, [g] {
    if (HideAndSeekGame* x = g.Get()) x->UseCompass();
  });
  GameObject& ce = CentredBox("Icon", &compassBtn.transform(), {0, -12}, {72, 72});
  ce.AddComponent<ui::Image>(ui::EmojiSprite("🧭", 109)).raycastTarget = false;
  GameObject& cp = CentredBox("Price", &compassBtn.transform(), {0, 40}, {110, 34});
  Say(cp, TextAll("SEEK_10_COINS"), 22, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;
  btnCompass = compassBtn.gameObject().handle();

  // Pausing goes through the room, not straight to the game, so this handler holds the room's Ref.
  ui::Button& pause = Button("btnPauseGame", t, {0, 1}, {80, -80}, {104, 104}, kRose, [r] {
    if (RoomScript* x = r.Get()) x->PauseGame();
  });
  GameObject& pi = CentredBox("Icon", &pause.transform(), {0, 0}, {60, 60});
  pi.AddComponent<ui::Image>(ui::IconSprite("pause", 96)).raycastTarget = false;
  btnPauseGame = pause.gameObject().handle();

  // The mode choice is added after the score, clock, marks and buttons; as a later sibling it is
  // drawn over them.
  BuildModeSelect(t, *this);
  BuildCompassArrow(*this);
  // Everything is built while the panel is active and hidden in one step at the end; the room
  // shows it through the handle stored next.
  panel.SetActive(false);
  room.hideAndSeekPanel = panel.handle();
}

}  // namespace nimlet

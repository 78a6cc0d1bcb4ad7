// EscapeGame's panel: the coins of this game and the best result, the explanation, the
// five danger marks, the dash button and the pause button.
#include <string>

#include "platform/ui/ui.h"
#include "scenes/playroom/escape/escape_game.h"
#include "scenes/playroom/escape/escape_texts.h"
#include "scenes/playroom/playroom_look.h"
#include "scenes/playroom/room_script.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;
using namespace playroom_look;

namespace {

// Builds the game's interface once, hidden, from a few small helpers for icons, numbers, round
// buttons and explanation rows. BuildPanel hangs everything under one root and keeps handles to
// the parts: some in EscapeGame, some in the room, which StartGame and FinishGame later use to
// switch them. The dash and pause buttons sit in a panel of their own inside that root, so the
// score can show before the buttons do. Pictures and backgrounds that are not buttons mostly
// ignore taps, which leaves the floor beneath them free for steering.
ui::Image& Emoji(const std::string& name, Transform* parent, const char* emoji, glm::vec2 pos, float size) {
  GameObject& o = CentredBox(name, parent, pos, {size, size});
  auto& image = o.AddComponent<ui::Image>(ui::EmojiSprite(emoji, 109));
  // An icon often lies on a button; as a tap target it could take the press meant for the button.
  image.raycastTarget = false;
  return image;
}

ui::Text& Number(GameObject& o, float size) {
  ui::Text& t = AddFitLabel(o, size, kUiInk);
  t.fontStyle = ui::FontStyle::Bold;
  return t;
}

GameObject& RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size,
                        glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, anchor, pos, {size, size});
  // A corner radius of half the side turns the square into a circle.
  RoundedPanel(b, color, size / 2, 4, glm::vec4(1));
  b.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
  return b;
}

// The icon and the text share one row: the icon, 52 wide at -290, ends at -264, and the text, 560
// wide around 36, begins at -244, which leaves 20 between them.
void ExplainRow(Transform* panel, float y, const char* emoji, const TextQuad& text) {
  GameObject& row = CentredBox("ExplainRow", panel, {0, y}, {660, 70});
  RoundedPanel(row, {1, 1, 1, 0.9f}, 24, 3, kMint).raycastTarget = false;
  Emoji("Icon", &row.transform(), emoji, {-290, 0}, 52);
  GameObject& t = CentredBox("Text", &row.transform(), {36, 0}, {560, 60});
  Say(t, text, 28, kUiInk, ui::TextAnchor::MiddleLeft).raycastTarget = false;
}

}  // namespace

void EscapeGame::BuildPanel(RoomScript& room) {
  GameObject* canvas = room.canvas.Get();
  if (!canvas) return;
  // The button callbacks outlive this call, so they hold Refs and check them on each press instead
  // of keeping bare pointers.
  platform::Ref<EscapeGame> g = this;
  platform::Ref<RoomScript> r = &room;
  GameObject& root = ui::CreateUiObject("escapeUi", &canvas->transform());
  RectOf(root).Stretch();
  // Under the result pop-up and the dialogs, above the room.
  root.transform().SetSiblingIndex(
      room.BlackBackGround.Get() ? room.BlackBackGround->gameObject().transform().GetSiblingIndex() : 0);
  Transform* t = &root.transform();
  escapeUi_ = root.handle();

  GameObject& score = UiBox("scoreUnit", t, {0, 0}, {290, 18}, {220, 74});
  RoundedPanel(score, kCream, 37, 4, kGold);
  Emoji("ScoreIcon", &score.transform(), "💰", {-70, 0}, 54);
  GameObject& st = CentredBox("getCoinText", &score.transform(), {30, 0}, {130, 60});
  getCoinText = &Number(st, 38);
  // The room keeps this handle and the one for the best score, because StartGame shows both units
  // through the room.
  room.scoreUnit = score.handle();

  GameObject& best = UiBox("bestScoreUnit", t, {1, 0}, {-20, 18}, {300, 74});
  RoundedPanel(best, kCream, 37, 4, kGold);
  Emoji("BestIcon", &best.transform(), "👑", {-112, 0}, 50);
  GameObject& bl = CentredBox("BestLabel", &best.transform(), {-38, 0}, {96, 56});
  Say(bl, escape_texts::BestLabel(), 26, {0.55f, 0.42f, 0.3f, 1});
  GameObject& bt = CentredBox("bestCoinText", &best.transform(), {76, 0}, {120, 60});
  bestCoinText = &Number(bt, 36);
  room.bestScoreUnit = best.handle();

  for (int i = 0; i < kHunterCount; ++i) {
    // Anchored to the canvas corner with no offset, because PlaceMarks later writes plain canvas
    // coordinates into the anchored position.
    GameObject& mark = CentredBox("dangerMark" + std::to_string(i + 1), t, {0, 0}, {0, 0}, {76, 76});
    mark.AddComponent<ui::Image>(ui::EmojiSprite("❗", 109)).raycastTarget = false;
    mark.SetActive(false);
    // Stored by index before the rangers are spawned; StartGame hands mark i to ranger i.
    dangerMark[static_cast<size_t>(i)] = mark.handle();
  }

  GameObject& explain = CentredBox("explainPanel", t, {0.5f, 0.5f}, {0, -10}, {760, 360});
  RoundedPanel(explain, kCream, 36, 6, kPeach).raycastTarget = false;
  // One group over the whole panel lets ExplainSequence fade the title and rows through a single
  // alpha.
  explainGroup = &explain.AddComponent<ui::CanvasGroup>();
  // Without this the explanation could swallow steering taps while it is still fading.
  explainGroup->blocksRaycasts = false;
  GameObject& band = CentredBox("TitleBand", &explain.transform(), {0.5f, 0}, {0, 8}, {560, 72});
  RoundedPanel(band, kRose, 36, 4, glm::vec4(1)).raycastTarget = false;
  GameObject& title = CentredBox("TitleText", &band.transform(), {0, 0}, {520, 60});
  Say(title, escape_texts::ExplainTitle(), 34, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;
  // Rows are 82 apart and 70 high, which leaves a gap of 12; a fourth would need a taller panel.
  ExplainRow(&explain.transform(), -66, "👆", escape_texts::ExplainSteer());
  ExplainRow(&explain.transform(), 16, "🪙", escape_texts::ExplainCoins());
  ExplainRow(&explain.transform(), 98, "❗", escape_texts::ExplainRangers());
  explain.SetActive(false);
  explainPanel = explain.handle();

  GameObject& play = ui::CreateUiObject("escapePanel", t);
  RectOf(play).Stretch();
  GameObject& dash = RoundButton("btnDash", &play.transform(), {1, 1}, {-110, -110}, 150, kRose, [g] {
    if (EscapeGame* x = g.Get()) x->UseDashItem();
  });
  Emoji("Icon", &dash.transform(), "⚡", {0, -16}, 78);
  GameObject& dl = CentredBox("Label", &dash.transform(), {0, 44}, {130, 36});
  Say(dl, escape_texts::DashLabel(), 26, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;
  btnDash = dash.handle();
  GameObject& pause = RoundButton("btnPauseGame", &play.transform(), {0, 1}, {80, -80}, 104, kRose, [r] {
    if (RoomScript* x = r.Get()) x->PauseGame();
  });
  GameObject& pi = CentredBox("Icon", &pause.transform(), {0, 0}, {60, 60});
  pi.AddComponent<ui::Image>(ui::IconSprite("pause", 96)).raycastTarget = false;
  btnPauseGame = pause.handle();
  // Hidden separately from the root: StartGame shows the root, but the buttons wait for
  // ShowPlayPanel.
  play.SetActive(false);
  room.escapePanel = play.handle();
  // Switched off last, so the finished interface stays out of sight until StartGame turns it on.
  root.SetActive(false);
}

}  // namespace nimlet

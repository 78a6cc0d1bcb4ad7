/*
 * Builds the result and pause dialogs once, both hidden, and leaves what changes during play to
 * RoomScript. Number texts, row boxes and pictures are handed over through the room's fields, so
 * whoever ends a game fills in the values first and then shows the parts it needs. The buttons
 * hold no state: each keeps a Ref to the room, asks it at the tap and calls one room operation, or
 * does nothing if the room is gone. The pause dialog is built second and so lies above the result.
 */
#include "scenes/playroom/result_ui.h"

#include <functional>
#include <string>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/ui/ui.h"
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


// Fixed at 250 by 78, with radius 39 for round ends. Two pills side by side therefore need centres
// more than 250 apart; the dialogs here use 300 and 280.
ui::Button& Pill(const std::string& name, Transform* parent, glm::vec2 pos, const TextQuad& label, glm::vec4 color,
                 std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, pos, {250, 78});
  RoundedPanel(b, color, 39, 4, glm::vec4(1));
  auto& button = b.AddComponent<ui::Button>();
  button.onClick.AddListener(std::move(onClick));
  GameObject& t = CentredBox("Label", &b.transform(), {0, 0}, {220, 62});
  Say(t, label, 32, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;
  return button;
}

// A labelled result row: the label at the left, the number text (returned) at the right.
ui::Text& ResultBox(const std::string& name, Transform* parent, float y, const TextQuad& label, glm::vec4 color,
                    platform::ObjectHandle& field) {
  GameObject& box = CentredBox(name, parent, {150, y}, {440, 74});
  // Takes no raycasts, so a tap on a row is left to the pop-up behind it, whose own button hurries
  // the count.
  RoundedPanel(box, glm::vec4(1), 24, 4, color).raycastTarget = false;
  GameObject& l = CentredBox("Label", &box.transform(), {-100, 0}, {220, 60});
  Say(l, label, 28, kUiInk, ui::TextAnchor::MiddleLeft);
  // The number object's name is chosen from the box's name, and whatever is not the score or time
  // bonus box becomes resultParticipationText. A fourth kind of row needs its own case, or two
  // objects would share that name.
  GameObject& n = CentredBox(name == "resultScoreBox"           ? "resultScoreText"
                             : name == "resultTimeBonusBox"     ? "resultTimeBonusText"
                                                                : "resultParticipationText",
                             &box.transform(), {100, 0}, {200, 60});
  ui::Text& number = AddFitLabel(n, 38, kUiInk, ui::TextAnchor::MiddleRight);
  number.fontStyle = ui::FontStyle::Bold;
  number.text = "0";
  field = box.handle();
  // The row starts hidden with the number 0. The caller gets the text as the return value and the
  // box through field, so a game can set the number before the row appears.
  box.SetActive(false);
  return number;
}

void BuildResultPopUp(Transform* canvas, RoomScript& room) {
  platform::Ref<RoomScript> r = &room;
  GameObject& p = CentredBox("resultPopUp", canvas, {0.5f, 0.5f}, {0, 0}, {900, 560});
  RoundedPanel(p, kCream, 40, 6, kPeach);
  Transform* t = &p.transform();

  GameObject& belt = CentredBox("resultBeltImage", t, {0.5f, 0}, {0, 6}, {620, 84});
  room.resultBeltImage = &RoundedPanel(belt, kRose, 42, 4, glm::vec4(1));
  // The group lets the belt and the title on it fade as one, without touching each colour.
  room.resultBeltGroup = &belt.AddComponent<ui::CanvasGroup>();
  GameObject& title = CentredBox("ResultTitle", &belt.transform(), {0, 0}, {580, 66});
  Say(title, TextAll("PLAY_RESULT"), 40, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;

  // Both pictures are made now and kept by the room, so a finished game only has to swap the
  // sprite of resultImage. It starts with the escape picture, so hide and seek must set its own.
  room.EscapeGameImage = ui::EmojiSprite("🏃", 190);
  room.hideAndSeekImage = ui::EmojiSprite("🔍", 190);
  GameObject& picture = CentredBox("resultImage", t, {0, -20}, {190, 190});
  auto& image = picture.AddComponent<ui::Image>(room.EscapeGameImage);
  image.raycastTarget = false;
  room.resultImage = &image;

  room.resultScoreText = &ResultBox("resultScoreBox", t, -150, TextAll("PLAY_SCORE"), kSky, room.resultScoreBox);
  // This row and the participation row below share the height -66. Only one of them may be shown
  // at a time, or they would cover each other.
  room.resultTimeBonusText = &ResultBox("resultTimeBonusBox", t, -66, TextAll("PLAY_TIME_BONUS"),
                                        kMint, room.resultTimeBonusBox);
  room.resultParticipationText = &ResultBox("resultParticipationBox", t, -66,
                                            TextAll("PLAY_ENTRY_BONUS"), kMint,
                                            room.resultParticipationBox);

  GameObject& get = CentredBox("resultGetCoinText", t, {150, 30}, {440, 84});
  ui::Text& getText = AddFitLabel(get, 46, {0.85f, 0.5f, 0.1f, 1});
  getText.fontStyle = ui::FontStyle::Bold;
  room.resultGetCoinText = &getText;
  // Hidden like the rows, whereas the best-result text below stays active inside the pop-up and
  // has no words until a game sets them.
  get.SetActive(false);

  GameObject& best = CentredBox("resultBestCoinText", t, {-128, 110}, {300, 50});
  ui::Text& bestText = AddFitLabel(best, 26, {0.55f, 0.42f, 0.3f, 1});
  room.resultBestCoinText = &bestText;

  Pill("Btn_RetryGame", t, {-150, 200}, TextAll("PLAY_RETRY"), kGold, [r] {
    if (RoomScript* x = r.Get()) x->RetryGame();
  });
  Pill("Btn_ReturnRoom", t, {150, 200}, TextAll("BOOK_BACK"), kSky, [r] {
    if (RoomScript* x = r.Get()) x->ReturnRoom();
  });
  // A tap on the pop-up hurries the coin count.
  auto& skip = p.AddComponent<ui::Button>();
  // This button sits on the pop-up's own panel, so the whole area answers, not just a marked spot.
  skip.onClick.AddListener([r] {
    if (RoomScript* x = r.Get()) x->SkipCoinCount();
  });
  p.SetActive(false);
  room.resultPopUp = p.handle();
}

// Pausing and resuming are the room's work; this dialog only passes on the choice. It starts
// hidden, as the result does.
void BuildPausePopUp(Transform* canvas, RoomScript& room) {
  platform::Ref<RoomScript> r = &room;
  GameObject& p = CentredBox("pausePopUp", canvas, {0.5f, 0.5f}, {0, 0}, {620, 380});
  RoundedPanel(p, kCream, 36, 6, kPeach);
  Transform* t = &p.transform();
  GameObject& title = CentredBox("PauseTitle", t, {0, -110}, {520, 70});
  Say(title, TextAll("PLAY_PAUSED"), 42).fontStyle = ui::FontStyle::Bold;
  GameObject& note = CentredBox("PauseNote", t, {0, -30}, {540, 60});
  Say(note, TextAll("PLAY_RETIRING_STILL_USES_THE"),
      24, {0.55f, 0.42f, 0.3f, 1});
  Pill("Btn_ResumeGame", t, {-140, 90}, TextAll("PLAY_RESUME"), kMint, [r] {
    if (RoomScript* x = r.Get()) x->ResumeGame();
  });
  Pill("Btn_RetireGame", t, {140, 90}, TextAll("PLAY_RETIRE"), kRose, [r] {
    if (RoomScript* x = r.Get()) x->RetireGame();
  });
  p.SetActive(false);
  room.pausePopUp = p.handle();
}

}  // namespace

void BuildResultInterface(GameObject& canvas, RoomScript& room) {
  BuildResultPopUp(&canvas.transform(), room);
  BuildPausePopUp(&canvas.transform(), room);
}

}  // namespace nimlet

// The play room's interface.
#include "scenes/playroom/playroom_ui.h"

#include <string>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/ui/ui.h"
#include "scenes/playroom/move_camera.h"
#include "scenes/playroom/naming_box.h"
#include "scenes/playroom/playroom_story_commands.h"
#include "scenes/playroom/result_ui.h"
#include "scenes/playroom/room_script.h"
#include "services/localization_components.h"
#include "scenes/playroom/playroom_look.h"
#include "services/widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;

namespace {

using namespace playroom_look;


// Decoration only: with raycastTarget off, a tap on the icon is left to the button or panel
// beneath it. The parent's centre is the origin of pos, and in this interface y grows downwards,
// so a negative y lies above the centre.
ui::Image& Icon(const std::string& name, Transform* parent, const char* icon, glm::vec2 pos, float size,
                glm::vec4 color = glm::vec4(1)) {
  GameObject& o = CentredBox(name, parent, pos, {size, size});
  auto& image = o.AddComponent<ui::Image>(ui::IconSprite(icon, 96), color);
  image.raycastTarget = false;
  return image;
}

// Takes no tint, unlike Icon; a caller that needs one sets color on the returned image, as the dim
// star slots in BuildTopBar do. It leaves taps to what lies beneath in the same way.
ui::Image& Emoji(const std::string& name, Transform* parent, const char* emoji, glm::vec2 pos, float size) {
  GameObject& o = CentredBox(name, parent, pos, {size, size});
  auto& image = o.AddComponent<ui::Image>(ui::EmojiSprite(emoji, 109));
  image.raycastTarget = false;
  return image;
}

// Adds a new outline component to the text's own object, so it belongs once on each text, after
// the text has been made.
void Soft(ui::Text& t) {
  auto& edge = t.gameObject().AddComponent<ui::Outline>();
  edge.effectColor = {1.0f, 0.97f, 0.9f, 0.9f};
  edge.effectDistance = {2, 2};
}

// The corner radius is half the size, which turns the square into a circle: size 72 gives radius
// 36. The anchor is a point of the parent, {0, 0} for its top left and {1, 1} for its bottom
// right, and pos is the offset from there to the button's centre.
ui::Button& RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size,
                        const char* icon, glm::vec4 color, std::function<void()> onClick) {
  GameObject& b = CentredBox(name, parent, anchor, pos, {size, size});
  RoundedPanel(b, color, size / 2, 4, glm::vec4(1));
  auto& button = b.AddComponent<ui::Button>();
  button.onClick.AddListener(std::move(onClick));
  Icon("Icon", &b.transform(), icon, {0, 0}, size * 0.58f);
  return button;
}

// A pill button with an icon and a label.
ui::Button& PillButton(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, const char* icon,
                       const TextQuad& label, glm::vec4 color, std::function<void()> onClick) {
  // All inner measures follow from the height, so the icon and label keep clear of each other at
  // other sizes. For 220 by 70 the icon is 42 wide and centred at -71.5, ending at -50.5; the
  // label is 129 wide and centred at 21, starting at -43.5. A pill narrower than 1.3 heights would
  // give the label a negative width.
  GameObject& b = CentredBox(name, parent, pos, size);
  RoundedPanel(b, color, size.y / 2, 4, glm::vec4(1));
  auto& button = b.AddComponent<ui::Button>();
  button.onClick.AddListener(std::move(onClick));
  Icon("Icon", &b.transform(), icon, {-size.x / 2 + size.y * 0.55f, 0}, size.y * 0.6f);
  GameObject& t = CentredBox("Label", &b.transform(), {size.y * 0.3f, 0}, {size.x - size.y * 1.3f, size.y - 12});
  Say(t, label, 30, glm::vec4(1));
  return button;
}

// A centred panel with a title and a close button; returns the panel.
GameObject& Dialog(const std::string& name, Transform* canvas, glm::vec2 size, const TextQuad& title,
                   std::function<void()> onClose, const std::string& closeName) {
  // The title band hangs on the top edge and the close button on the top right corner, so callers
  // lay out their own content around the centre and leave the top strip free. The onClose action
  // must hide the panel itself; nothing here does it.
  GameObject& p = CentredBox(name, canvas, {0.5f, 0.5f}, {0, 0}, size);
  RoundedPanel(p, kCream, 36, 6, kPeach);
  GameObject& band = CentredBox("TitleBand", &p.transform(), {0.5f, 0}, {0, 8}, {size.x * 0.62f, 72});
  RoundedPanel(band, kPeach, 36, 4, glm::vec4(1));
  GameObject& t = CentredBox("TitleText", &band.transform(), {0, 0}, {size.x * 0.58f, 60});
  Say(t, title, 34, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;
  RoundButton(closeName, &p.transform(), {1, 0}, {-12, 12}, 72, "close", kRose, std::move(onClose));
  // Hidden before it is returned. Callers go on adding children to the hidden panel, and the room
  // shows it later through the handle they store.
  p.SetActive(false);
  return p;
}

platform::ObjectHandle Handle(GameObject& o) { return o.handle(); }

// ---- the top bar ----

void BuildTopBar(Transform* canvas, RoomScript& room) {
  GameObject& bar = UiBox("top_bar", canvas, {0, 0}, {0, 0}, {1334, 110});
  // The anchors replace the fixed 1334 width given above: with anchorMin.x 0, anchorMax.x 1 and
  // sizeDelta.x 0 the bar is as wide as its canvas, and only the height of 110 is fixed. The
  // position is set last because it is measured from the anchors and pivot.
  auto& barRect = RectOf(bar);
  barRect.anchorMin = {0, 0};
  barRect.anchorMax = {1, 0};
  barRect.pivot = {0.5f, 0};
  barRect.sizeDelta = {0, 110};
  barRect.SetAnchoredPosition({0, 0});
  Transform* t = &bar.transform();
  room.top_bar = Handle(bar);

  // Coins.
  GameObject& coins = UiBox("coinUnit", t, {0, 0}, {20, 18}, {250, 74});
  // Radius 37 is half the height of 74, which gives the unit round ends; the star and ticket units
  // use the same pair, so a new height needs a new radius in all three.
  RoundedPanel(coins, kCream, 37, 4, {1.0f, 0.85f, 0.45f, 1});
  Emoji("CoinIcon", &coins.transform(), "🪙", {-88, 0}, 56);
  GameObject& coinText = CentredBox("myCoinText", &coins.transform(), {34, 0}, {160, 60});
  ui::Text& ct = AddFitLabel(coinText, 36, kUiInk, ui::TextAnchor::MiddleRight);
  ct.fontStyle = ui::FontStyle::Bold;
  room.myCoinText = &ct;

  // Stars and their countdown.
  GameObject& stars = UiBox("starUnit", t, {1, 0}, {-312, 18}, {330, 74});
  RoundedPanel(stars, kCream, 37, 4, {1.0f, 0.85f, 0.45f, 1});
  for (int i = 0; i < 3; ++i) {
    // The dim slot is made first and the bright star second at the same place, so a star that is
    // switched off leaves its empty slot visible. The three stand at x -126, -66 and -6. Names
    // count from 1 but the field's index from 0: gameCountStar1 is gameCountStar[0].
    Emoji("StarSlot", &stars.transform(), "⭐", {-126 + i * 60.0f, 0}, 50).color = {0.55f, 0.5f, 0.45f, 0.25f};
    ui::Image& star = Emoji("gameCountStar" + std::to_string(i + 1), &stars.transform(), "⭐", {-126 + i * 60.0f, 0}, 50);
    room.gameCountStar[i] = &star;
  }
  GameObject& count = CentredBox("gameCountText", &stars.transform(), {100, 0}, {110, 56});
  ui::Text& cnt = AddFitLabel(count, 30, kUiInk);
  cnt.fontStyle = ui::FontStyle::Bold;
  room.gameCountText = &cnt;
  room.starUnit = Handle(stars);

  // Tickets and the add-ticket button.
  GameObject& tickets = UiBox("gameTicketUnit", t, {1, 0}, {-20, 18}, {270, 74});
  RoundedPanel(tickets, kCream, 37, 4, {1.0f, 0.85f, 0.45f, 1});
  room.ticketIcon = &Emoji("ticketIcon", &tickets.transform(), "🎟️", {-96, 0}, 56);
  GameObject& tt = CentredBox("gameTicketText", &tickets.transform(), {-12, 0}, {100, 56});
  ui::Text& ticketText = AddFitLabel(tt, 32, kUiInk);
  ticketText.fontStyle = ui::FontStyle::Bold;
  room.gameTicketText = &ticketText;
  // Callbacks keep a Ref, not a plain pointer or reference, and ask it for the room at each tap.
  // If it gives null the tap does nothing. The other builders follow the same pattern, and a new
  // button should too.
  platform::Ref<RoomScript> r = &room;
  ui::Button& add = RoundButton("btnAddTicket", &tickets.transform(), {0.5f, 0.5f}, {92, 0}, 62, "add", kRose, [r] {
    if (RoomScript* x = r.Get()) x->OpenAddTicketPanel(true);
  });
  // Starts hidden, while its handle is stored all the same, so the room can show it when it wants
  // to offer a ticket.
  add.gameObject().SetActive(false);
  room.btnAddTicket = add.gameObject().handle();
  room.gameTicketUnit = Handle(tickets);

  // The visitor label, under the bar.
  GameObject& present = CentredBox("presentText", canvas, {0.5f, 0}, {0, 150}, {760, 56});
  // Made under the canvas and not under the bar, so hiding top_bar does not hide it. It also
  // starts inactive: SetPresentShown turns it on once a visitor has really been placed.
  ui::Text& pt = AddFitLabel(present, 30, {0.85f, 0.36f, 0.42f, 1});
  pt.fontStyle = ui::FontStyle::Bold;
  Soft(pt);
  present.SetActive(false);
  room.presentText = &pt;
}

// ---- the room panel and the slider ----

void BuildRoomPanel(Transform* canvas, RoomScript& room) {
  GameObject& panel = ui::CreateUiObject("roomPanel", canvas);
  // The panel fills the canvas, so its children can be anchored to the corners of the screen, and
  // the whole set of room controls can be shown or hidden through the one roomPanel handle.
  RectOf(panel).Stretch();
  Transform* t = &panel.transform();
  room.roomPanel = Handle(panel);
  platform::Ref<RoomScript> r = &room;
  // Anchored to the bottom left: a 104 button centred 76 in and 76 up leaves a margin of 24. The
  // help button beside it spans x 158 to 242, clear of this one, which ends at 128.
  RoundButton("Btn_Back", t, {0, 1}, {76, -76}, 104, "arrow_back", {0.80f, 0.62f, 0.42f, 1}, [r] {
    if (RoomScript* x = r.Get()) x->ReturnMain();
  });
  ui::Button& help = RoundButton("btnOperation", t, {0, 1}, {200, -76}, 84, "help", kSky, [r] {
    if (RoomScript* x = r.Get()) x->OpenOparetionPanel(true);
  });
  room.btnOperation = help.gameObject().handle();
  // Built by hand because its icon and label sit closer together than PillButton's proportions
  // allow. It is anchored to the bottom right, and its handle is kept so that other code can reach
  // the button without searching by name.
  GameObject& play = CentredBox("btnGame", t, {1, 1}, {-150, -84}, {240, 120});
  room.btnGame = play.handle();
  RoundedPanel(play, {0.98f, 0.55f, 0.45f, 1}, 60, 6, glm::vec4(1));
  play.AddComponent<ui::Button>().onClick.AddListener([r] {
    if (RoomScript* x = r.Get()) x->OpenSelecetGame(true);
  });
  Icon("Icon", &play.transform(), "sports_esports", {-62, 0}, 70);
  GameObject& label = CentredBox("Label", &play.transform(), {36, 0}, {130, 90});
  Say(label, TextAll("PLAY_PLAY"), 40, glm::vec4(1)).fontStyle = ui::FontStyle::Bold;

  GameObject& title = CentredBox("sceneTitleText", t, {0.5f, 1}, {0, -50}, {520, 70});
  ui::Text& tt = Say(title, TextAll("PLAY_PLAY_ROOM"), 44, {0.36f, 0.25f, 0.16f, 1});
  tt.fontStyle = ui::FontStyle::Bold;
  Soft(tt);
}

void BuildAngleSlider(Transform* canvas, RoomScript& room, MoveCamera& camera) {
  GameObject& s = CentredBox("angleSlider", canvas, {1, 0.5f}, {-58, 20}, {64, 330});
  RoundedPanel(s, {1, 1, 1, 0.55f}, 28, 3, glm::vec4(1));
  auto& slider = s.AddComponent<ui::Slider>();
  slider.direction = ui::SliderDirection::BottomToTop;
  // The value runs from 0 at the bottom to 10 at the top. CamAngleChanger works on this slider, so
  // a change of range has to be checked against it as well.
  slider.minValue = 0;
  slider.maxValue = 10;
  GameObject& fill = ui::CreateUiObject("Fill", &s.transform());
  RectOf(fill).Stretch();
  // The fill and the handle are only pictures; with their raycasts off, touches are left to the
  // slider's own panel behind them.
  RoundedPanel(fill, {0.62f, 0.86f, 0.74f, 0.9f}, 24).raycastTarget = false;
  slider.fillRect = platform::Ref<ui::RectTransform>(&RectOf(fill));
  GameObject& handle = CentredBox("Handle", &s.transform(), {0, 0}, {64, 64});
  RoundedPanel(handle, glm::vec4(1), 32, 4, kMint).raycastTarget = false;
  Icon("Icon", &handle.transform(), "camera_alt", {0, 0}, 38, {0.4f, 0.6f, 0.5f, 1});
  slider.handleRect = platform::Ref<ui::RectTransform>(&RectOf(handle));
  // The start value 2, a fifth of the way up, is set silently, so no listener is told of a change
  // the player did not make.
  slider.SetValueWithoutNotify(2);
  auto& changer = s.AddComponent<CamAngleChanger>();
  // The camera is handed over only after AddComponent has returned, so nothing that
  // CamAngleChanger does while it is being added may rely on roomCamera.
  changer.roomCamera = &camera;
  room.angleSlider = Handle(s);
}

// ---- the panels ----

void GameFrame(const std::string& name, Transform* panel, glm::vec2 pos, const char* emoji, const TextQuad& title,
               const TextQuad& caption, glm::vec4 color, const std::string& buttonName, std::function<void()> play,
               platform::ObjectHandle& field) {
  // One card of the game choice, 380 square, stacked from the top: picture, title, caption, start
  // button. The card's handle goes out through field, so the caller decides which member of the
  // room receives it.
  GameObject& f = CentredBox(name, panel, pos, {380, 380});
  RoundedPanel(f, glm::vec4(1), 30, 5, color);
  GameObject& picture = CentredBox("Picture", &f.transform(), {0, -105}, {340, 130});
  // Mixes the card's colour with white for a pale backdrop: a channel becomes 0.35 times itself
  // plus 0.65, so 0.98, 0.60, 0.50 turns into about 0.99, 0.86, 0.83. A channel of 1 stays 1, so
  // the sum cannot go over. Alpha is set to 1 whatever the colour had.
  RoundedPanel(picture, glm::vec4(glm::vec3(color) * 0.35f + glm::vec3(0.65f), 1), 22).raycastTarget = false;
  Emoji("Emoji", &picture.transform(), emoji, {0, 0}, 104);
  GameObject& t = CentredBox("Title", &f.transform(), {0, -4}, {350, 56});
  Say(t, title, 34).fontStyle = ui::FontStyle::Bold;
  GameObject& c = CentredBox("Caption", &f.transform(), {0, 64}, {340, 76});
  ui::Text& ct = Say(c, caption, 22, {0.45f, 0.36f, 0.28f, 1});
  ct.lineSpacing = 1.1f;
  PillButton(buttonName, &f.transform(), {0, 144}, {220, 70}, "play_arrow", TextAll("PLAY_START"), color,
             std::move(play));
  field = f.handle();
}

void BuildSelectGamePanel(Transform* canvas, RoomScript& room) {
  platform::Ref<RoomScript> r = &room;
  // The same room operation opens and closes this panel: btnGame passes true and the close button
  // passes false. The panel never hides itself directly.
  GameObject& p = Dialog("selectGamePanel", canvas, {900, 540},
                         TextAll("PLAY_CHOOSE_A_GAME"),
                         [r] {
                           if (RoomScript* x = r.Get()) x->OpenSelecetGame(false);
                         },
                         "Btn_CloseSelectGame");
  Transform* t = &p.transform();
  // Cards 380 wide at x -210 and 210 span -400 to -20 and 20 to 400, which leaves a gap of 40 and
  // fits the panel's 900. A third card would need a new layout.
  GameFrame("escapeGameFrame", t, {-210, 20}, "🏃", TextAll("PLAY_ESCAPE_GAME"),
            TextAll("PLAY_ESCAPE_THE_CHASERS_AND"),
            {0.98f, 0.60f, 0.50f, 1}, "Btn_PlayEscapeGame",
            [r] {
              // The number picks the game, 1 for escape and 2 for hide and seek, and must agree
              // with what RoomScript::PlayGame expects.
              if (RoomScript* x = r.Get()) x->PlayGame(1);
            },
            room.escapeGameFrame);
  GameFrame("hideAndSeekGameFrame", t, {210, 20}, "🔍", TextAll("PLAY_HIDE_AND_SEEK"),
            TextAll("PLAY_FIND_THE_NIMLETS_HIDING"),
            {0.45f, 0.74f, 0.93f, 1}, "Btn_PlayHideAndSeekGame",
            [r] {
              if (RoomScript* x = r.Get()) x->PlayGame(2);
            },
            room.hideAndSeekGameFrame);
  // Anchored to the bottom edge: its centre is 34 above it, so the text starts 4 below the cards,
  // which end at y 210. There is no slack for taller cards.
  GameObject& cost = CentredBox("CostText", t, {0.5f, 1}, {0, -34}, {700, 44});
  Say(cost, TextAll("PLAY_EACH_GAME_TAKES_ONE"), 26,
      {0.55f, 0.42f, 0.3f, 1});
  room.selectGamePanel = p.handle();
}

void BuildAddTicketPanel(Transform* canvas, RoomScript& room) {
  platform::Ref<RoomScript> r = &room;
  GameObject& p = Dialog("addTicketPanel", canvas, {640, 400}, TextAll("PLAY_GAME_TICKET"),
                         [r] {
                           if (RoomScript* x = r.Get()) x->OpenAddTicketPanel(false);
                         },
                         "Btn_CloseAddTicket");
  Transform* t = &p.transform();
  Emoji("TicketPicture", t, "🎟️", {0, -62}, 110);
  GameObject& text = CentredBox("AddTicketText", t, {0, 40}, {560, 90});
  Say(text,
      TextAll("PLAY_WATCH_A_VIDEO_TO"),
      28);
  // Only asks the room to start the video. Giving the ticket and closing the panel are not done
  // here.
  PillButton("Btn_WatchMovie", t, {0, 136}, {280, 76}, "videocam", TextAll("MENU_WATCH"),
             {0.98f, 0.60f, 0.50f, 1}, [r] {
               if (RoomScript* x = r.Get()) x->WatchMovie();
             });
  room.addTicketPanel = p.handle();
}

// One line of help, with y as its centre. None of the pictures takes raycasts. The badge ends at x
// -228 and the text starts at -220, so a wider badge would run into the words.
void HelpRow(Transform* panel, float y, const char* icon, const TextQuad& text) {
  GameObject& row = CentredBox("HelpRow", panel, {0, y}, {640, 84});
  RoundedPanel(row, {1, 1, 1, 0.9f}, 26, 3, kMint).raycastTarget = false;
  GameObject& badge = CentredBox("Badge", &row.transform(), {-262, 0}, {68, 68});
  RoundedPanel(badge, kMint, 34).raycastTarget = false;
  Icon("Icon", &badge.transform(), icon, {0, 0}, 46);
  GameObject& t = CentredBox("Text", &row.transform(), {40, 0}, {520, 70});
  Say(t, text, 28, kUiInk, ui::TextAnchor::MiddleLeft);
}

void BuildOperationPanel(Transform* canvas, RoomScript& room) {
  platform::Ref<RoomScript> r = &room;
  GameObject& p = Dialog("operationPanel", canvas, {760, 440}, TextAll("PLAY_HOW_TO_PLAY"),
                         [r] {
                           if (RoomScript* x = r.Get()) x->OpenOparetionPanel(false);
                         },
                         "Btn_CloseOperation");
  Transform* t = &p.transform();
  // The rows are 98 apart and 84 high, which leaves 14 between them; the last one ends at y 150,
  // inside the panel's lower edge at 220.
  HelpRow(t, -88, "e89f", TextAll("PLAY_DRAG_TO_LOOK_AROUND"));
  HelpRow(t, 10, "e925", TextAll("PLAY_HOLD_TO_WALK_FORWARD"));
  HelpRow(t, 108, "e913", TextAll("PLAY_TAP_TO_PICK_UP"));
  room.operationPanel = p.handle();
}

void BuildMarks(Transform* canvas, RoomScript& room, MoveCamera& camera) {
  // Placed a little right of and below the centre, and hidden until a story step needs it. Like
  // the other marks it takes no raycasts, so it cannot catch the tap it asks for.
  GameObject& tap = CentredBox("tapMark", canvas, {0.5f, 0.5f}, {190, 40}, {120, 120});
  tap.AddComponent<ui::Image>(ui::IconSprite("e913", 96), glm::vec4(1, 1, 1, 0.95f)).raycastTarget = false;
  auto& tapEdge = tap.AddComponent<ui::Outline>();
  tapEdge.effectColor = {0.85f, 0.4f, 0.5f, 0.9f};
  tapEdge.effectDistance = {3, 3};
  tap.SetActive(false);
  room.tapMark = tap.handle();

  GameObject& aim = CentredBox("aimingMark", canvas, {0, 0}, {0, 0}, {90, 90});
  aim.AddComponent<ui::Image>(ui::IconSprite("e1b3", 96), glm::vec4(1, 0.5f, 0.4f, 1)).raycastTarget = false;
  aim.SetActive(false);
  // This handle goes to the camera and not to the room: MoveCamera owns the showing and placing of
  // the mark. The position {0, 0} given above is only a start value.
  camera.aimingMark = aim.handle();

  GameObject& pop = CentredBox("DropItemText_prefab", canvas, {0, 0}, {0, 0}, {460, 80});
  ui::Text& pt = AddLabel(pop, 36, glm::vec4(1));
  pt.fontStyle = ui::FontStyle::Bold;
  auto& edge = pop.AddComponent<ui::Outline>();
  edge.effectColor = {0.45f, 0.28f, 0.15f, 0.9f};
  edge.effectDistance = {2, 2};
  // A template, never shown itself: RoomScript::ShowDropLabel clones it for each collected item
  // and switches the clone on. It has to stay inactive, or an empty label would sit on the screen.
  pop.SetActive(false);
  room.DropItemText_prefab = pop.handle();
}

}  // namespace

void BuildPlayroomInterface(GameObject& canvas, RoomScript& room, MoveCamera& camera) {
  Transform* c = &canvas.transform();
  // Stored because later pop-ups are made under it; ShowDropLabel shows nothing without it.
  room.canvas = canvas.handle();
  BuildRoomPanel(c, room);
  BuildTopBar(c, room);
  BuildAngleSlider(c, room, camera);
  BuildMarks(c, room, camera);

  // Order matters here, as children are stacked in the order they are made. The dark sheet comes
  // after the room's controls and before the dialogs, so it dims the first and leaves the second
  // clear. A new panel must be built on the side of it where it belongs.
  GameObject& black = ui::CreateUiObject("BlackBackGround", c);
  RectOf(black).Stretch();
  // No sprite, only a black tint at 58 percent. Its raycastTarget is not turned off, unlike that
  // of the decorations.
  room.BlackBackGround = &black.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.58f));
  black.SetActive(false);

  BuildSelectGamePanel(c, room);
  BuildAddTicketPanel(c, room);
  BuildOperationPanel(c, room);
  BuildResultInterface(canvas, room);
  // Made after the dialogs, so the dialogue box lies over them. The story commands are added to
  // the very object that holds the TextManager, and the naming box is given the same one, so all
  // three work on a single conversation.
  TextManager& talk = TextManager::CreateNovelPanel(canvas.transform());
  talk.gameObject().AddComponent<PlayroomStoryCommands>();
  BuildNamingBox(canvas.transform(), talk);
}

}  // namespace nimlet

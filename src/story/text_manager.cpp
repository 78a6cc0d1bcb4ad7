// The dialogue box: run state, typing, speakers, and the box's scene objects.
#include "story/text_manager.h"

#include <algorithm>
#include <vector>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "services/sound_manager.h"
#include "story/text_method.h"

namespace nimlet {

using platform::GameObject;
using platform::ui::Image;
using platform::ui::Text;

namespace {

// The box sits this far below the middle of the screen for ordinary speakers.
constexpr float kBoxLow = -270;
// Heights here count upward, the opposite of canvas y, and PlaceBox flips the sign. This is the
// height of tutorial lines and also the floor for a raised box.
constexpr float kBoxMiddle = 0;
// A command that keeps starting runs from its own row would never return.
constexpr int kMaxCommandDepth = 8;
// The arrow's bob, canvas units down and back.
constexpr float kArrowBob = 10;

// Bytes the UTF-8 character takes, read from its first byte alone: 0x41 gives 1, 0xE3 (1110 0011)
// gives 3. The following bytes are not checked; a character cut off at the end of the text is
// still harmless, because substr clamps and the callers' loops stop at size().
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte counts as one character
}

// A tag the text toolkit understands: <color=..>, </color>, <size=..>, </size>, <b>,
// </b>, <i>, </i>. Returns its length at pos, 0 when pos does not start one.
size_t TagAt(std::string_view text, size_t pos, std::string* name, bool* closing) {
  // pos must lie inside the text; both callers test i < text.size() first. name and closing are
  // written only when a tag is found.
  if (text[pos] != '<') return 0;
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return 0;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  bool close = !body.empty() && body[0] == '/';
  if (close) body.remove_prefix(1);
  // Without an '=' find returns npos and tag is the whole body, so equal sizes below mean "no
  // value": "color=red" has tag size 5 against body size 9.
  std::string_view tag = body.substr(0, body.find('='));
  if (tag != "color" && tag != "size" && tag != "b" && tag != "i") return 0;
  if (close && tag.size() != body.size()) return 0;
  // A bare <color> or <size> is not a tag, so it is counted and typed as ordinary characters.
  if (!close && (tag == "color" || tag == "size") && tag.size() == body.size()) return 0;
  *name = std::string(tag);
  *closing = close;
  return end - pos + 1;
}

platform::ui::SpritePtr BoxSprite(const char* name, glm::vec4 fill, glm::vec4 border) {
  platform::ui::PanelStyle style;
  style.radius = 26;
  style.borderWidth = 5;
  style.fill = fill;
  style.borderColor = border;
  // The name goes on a copy, so the sprite that PanelSprite returned keeps its own.
  auto sprite = std::make_shared<platform::ui::Sprite>(*platform::ui::PanelSprite(style));
  sprite->name = name;
  return sprite;
}


}  // namespace

// Counts characters outside tags: "<b>Hi</b>" gives 2. It must step through the text exactly as
// VisiblePrefix does, since Update compares this count with the number of characters shown.
int TextManager::VisibleLength(std::string_view text) {
  int count = 0;
  std::string name;
  bool closing = false;
  for (size_t i = 0; i < text.size();) {
    if (size_t tag = TagAt(text, i, &name, &closing)) {
      i += tag;
      continue;
    }
    i += CodePointLength(static_cast<unsigned char>(text[i]));
    ++count;
  }
  return count;
}

// The first count characters with their tags, and every tag still open closed at the end:
// "<b>Hi</b>" with count 1 gives "<b>H</b>". A count of zero or less shows no characters, only
// leading tags and their closings.
std::string TextManager::VisiblePrefix(std::string_view text, int count) {
  std::string out;
  std::vector<std::string> open;
  std::string name;
  bool closing = false;
  int shown = 0;
  for (size_t i = 0; i < text.size();) {
    if (size_t tag = TagAt(text, i, &name, &closing)) {
      // Tags are copied as they come, so a closing tag right after the last character
      // still closes what it should.
      out.append(text.substr(i, tag));
      if (closing) {
        // The search runs from the innermost tag outward, so of two nested <color> tags the later
        // one is closed. A closing tag with no partner leaves the list as it is.
        for (size_t k = open.size(); k-- > 0;)
          if (open[k] == name) {
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
            break;
          }
      } else {
        open.push_back(name);
      }
      i += tag;
      continue;
    }
    if (shown >= count) break;
    size_t len = CodePointLength(static_cast<unsigned char>(text[i]));
    out.append(text.substr(i, len));
    i += len;
    ++shown;
  }
  // Innermost first, so the tags stay nested: after "<b><i>" come "</i></b>".
  for (size_t k = open.size(); k-- > 0;) out += "</" + open[k] + ">";
  return out;
}

// Seconds to wait between characters. Update shows at most one character a frame, so at 60 frames
// a second 0.01 means one every frame and 0.04 one every third frame.
float TextManager::TextSpeedFor(std::string_view lang) { return lang == "EN" ? 0.01f : 0.04f; }

void TextManager::Awake() {
  if (!God_BG) God_BG = BoxSprite("God_BG", {1, 0.97f, 0.86f, 1}, {0.86f, 0.62f, 0.18f, 1});
  if (!Satoko_BG) Satoko_BG = BoxSprite("Satoko_BG", {1, 0.94f, 0.96f, 1}, {0.92f, 0.5f, 0.64f, 1});
  if (!Other_BG) Other_BG = BoxSprite("Other_BG", {1, 1, 1, 0.97f}, {0.42f, 0.5f, 0.62f, 1});
}

void TextManager::Start() {
  std::string lang = CurrentLanguage();
  textSpeed = TextSpeedFor(lang);
  if (lang == "TW") {
    if (Text* text = NovelText.Get()) {
      text->language = chineseFont;
      text->bestFit = true;
      text->maxSize = 34;
      text->lineSpacing = 0.84f;
    }
  }
}

// A table set on the component takes precedence over the master data.
const StoryData& TextManager::Table() const { return storyTable ? *storyTable : MasterData::Get().storyData; }

int TextManager::NextTextLength() const { return VisibleLength(nextText); }

void TextManager::DisplayText(int _start) {
  // Equal numbers mark the first row of a run, which NextText shows without the message sound. A
  // start of 0 means no run and closes the box.
  startNo = textNo = _start;
  if (GameObject* panel = NovelPanel.Get()) panel->SetActive(true);
  // A new run replaces a line still typing; otherwise the advance would only complete
  // that line and the run would then skip its own first row.
  IsShowingText = false;
  NextText();
}

void TextManager::StartArrowBob() {
  GameObject* arrow = NovelArrow.Get();
  if (!arrow) return;
  arrow->SetActive(false);
  // Relative, so it bobs around wherever the layout puts the arrow; asking again while it
  // bobs leaves the running tween alone.
  platform::TweenArgs bob;
  bob.y = kArrowBob;  // canvas y runs down
  bob.time = 0.35f;
  bob.easeType = "easeOutQuad";
  bob.loopType = platform::LoopType::PingPong;
  platform::Tween::MoveBy(*arrow, bob);
}

// Returns after the first match, so the component list is not walked on after a command that may
// have changed it. An unknown name is only logged; NextText ignores the result and shows the row.
bool TextManager::RunCommand(const std::string& method) {
  // The commands live on components of this object (TextMethod and whatever the story
  // adds beside it); the first that knows the name answers.
  for (const auto& component : gameObject().components()) {
    if (component->HasMethod(method)) {
      component->CallMethod(method);
      return true;
    }
  }
  platform::LogError("TextMethod has no command \"" + method + "\" (row " + std::to_string(textNo) +
                     "); the row is shown without it");
  return false;
}

// One step of the box, taken by a tap or by DisplayText: it closes the box when no run is left
// (textNo 0), completes a line still typing, or shows row textNo. Row 0 can therefore never be
// shown.
void TextManager::NextText() {
  if (textNo == 0) {
    CloseBox();
    return;
  }
  StartArrowBob();
  if (IsShowingText) {
    // The next frame completes the line.
    textLength = NextTextLength() - 1;
    // With a 12-character line textLength becomes 11 and the timer is full, so the next Update
    // raises it to 12 and ends the line there. Ending it in Update keeps the arrow and the row
    // advance in one place.
    timer = textSpeed;
    return;
  }
  if (textNo != startNo) PlayEffect("SE_sendMessage");
  if (Text* text = NovelText.Get()) text->text.clear();

  const StoryData& table = Table();
  if (textNo < 0 || textNo >= static_cast<int>(table.size())) {
    platform::LogError("Story row " + std::to_string(textNo) + " is outside the story table (" +
                       std::to_string(table.size()) + " rows); the talk ends here");
    CloseBox();
    return;
  }
  nextMethod = table.Row(textNo).method;
  if (!nextMethod.empty()) {
    // A command that starts a run comes back into this method before it returns, one level deeper
    // each time. Eight nested commands may run; the ninth is refused.
    if (depth_ >= kMaxCommandDepth) {
      platform::LogError("Story command \"" + nextMethod + "\" keeps restarting the talk; stopped at row " +
                         std::to_string(textNo));
      CloseBox();
      return;
    }
    // A counter and not a flag, because StartTyping raises it for table rows and direct lines
    // alike, at any nesting depth.
    int shownBefore = linesShown_;
    ++depth_;
    RunCommand(nextMethod);
    --depth_;
    // The command put its own line up (a run or a direct line): that line stands.
    if (linesShown_ != shownBefore) return;
    // The command may have had this object destroyed; nothing more is shown then.
    if (!gameObject().activeInHierarchy() && gameObject().destroyPending()) return;
    if (textNo == 0) {
      CloseBox();
      return;
    }
    // The command may have moved textNo, so the range is checked again and the row below is read
    // afresh.
    if (textNo < 0 || textNo >= static_cast<int>(table.size())) {
      platform::LogError("Story command \"" + nextMethod + "\" moved the talk outside the table");
      CloseBox();
      return;
    }
  }
  const StoryParam& row = table.Row(textNo);
  SetSpeaker(row.character);
  nextText = row.Text(CurrentLanguage());
  TextPos(nextName == kTutorial ? 2 : 1);
  // An empty text ends the run, but the row's command has already run by now, so a talk can finish
  // with an action.
  if (nextText.empty()) {
    CloseBox();
    return;
  }
  StartTyping();
}

// Shows a line that is not in the table, always at the ordinary height. An empty text changes
// nothing, and a line that comes while another is typing is dropped. textNo is left alone: if it
// is 53, the next tap after the line shows row 54; if it is 0, that tap closes the box.
void TextManager::DirectDeisplayText(const std::string& _name, const std::string& _text) {
  if (_text.empty()) return;
  if (GameObject* panel = NovelPanel.Get()) panel->SetActive(true);
  if (IsShowingText) return;
  if (Text* text = NovelText.Get()) text->text.clear();
  SetSpeaker(_name);
  nextText = _text;
  TextPos(1);
  StartTyping();
}

void TextManager::StartTyping() {
  ++linesShown_;
  int length = NextTextLength();
  // Tutorial lines start one character short of the end, so they appear almost whole and the first
  // tick in Update completes them. Other lines start empty.
  textLength = nextName == kTutorial ? length - 1 : 0;
  timer = 0;
  IsShowingText = true;
  if (GameObject* arrow = NovelArrow.Get()) arrow->SetActive(false);
  ShowPrefix();
}

void TextManager::ShowPrefix() {
  if (Text* text = NovelText.Get()) text->text = VisiblePrefix(nextText, textLength);
}

void TextManager::Update() {
  if (!IsShowingText) return;
  timer += platform::Time::deltaTime();
  if (timer <= textSpeed) return;
  ++textLength;
  // Reset and not reduced by textSpeed, so a long frame still adds just one character.
  timer = 0;
  ShowPrefix();
  // At least, not equal: a line of tags alone has length 0 and is already at 1 here.
  if (textLength >= NextTextLength()) {
    if (nextName != kTutorial)
      if (GameObject* arrow = NovelArrow.Get()) arrow->SetActive(true);
    IsShowingText = false;
    // Moves to the row the next tap will show. Outside a run textNo stays 0, so that tap closes
    // the box.
    if (textNo != 0) ++textNo;
  }
}

void TextManager::CloseBox() {
  textLength = startNo = textNo = endNo = 0;
  IsShowingText = false;
  if (GameObject* panel = NovelPanel.Get()) {
    // Counted only while the panel is open, so closing twice, as when a command has already closed
    // the box, counts one ending.
    if (panel->activeSelf()) ++storiesEnded;
    panel->SetActive(false);
  }
}

// Names must match exactly. Any other speaker, the tutorial included, gets no name plate and the
// neutral background.
void TextManager::SetSpeaker(const std::string& name) {
  nextName = name;
  bool satoko = name == kSatoko;
  bool god = name == kGod;
  if (GameObject* plate = NovelName_satoko.Get()) plate->SetActive(satoko);
  if (GameObject* plate = NovelName_god.Get()) plate->SetActive(god);
  if (Image* background = NovelBackground.Get()) background->sprite = god ? God_BG : satoko ? Satoko_BG : Other_BG;
}

// 0 and 1 put the box low, 2 in the middle; other values leave it where it is. The height is kept
// in designY_ so that RaiseBox(false) can restore it.
void TextManager::TextPos(int tutorial) {
  if (tutorial == 0 || tutorial == 1) {
    designY_ = kBoxLow;
  } else if (tutorial == 2) {
    designY_ = kBoxMiddle;
  } else {
    return;
  }
  PlaceBox();
}

void TextManager::RaiseBox(bool raised) {
  if (raised == raised_) return;
  raised_ = raised;
  PlaceBox();
}

void TextManager::PlaceBox() {
  // Raising never lowers a box: -270 becomes 0, and a box already in the middle stays there.
  const float y = raised_ ? std::max(designY_, kBoxMiddle) : designY_;
  GameObject* panel = NovelPanel.Get();
  if (!panel) return;
  if (platform::Transform* box = panel->transform().Find("NovelBox"))
    if (auto* rect = box->gameObject().GetComponent<platform::ui::RectTransform>())
      rect->SetAnchoredPosition({rect->anchoredPosition().x, -y});  // canvas y runs down
}

// Undoes the sign flip of PlaceBox, so an anchored y of 270 reads as -270. Without a panel or box
// it returns 0, the same value as the middle.
float TextManager::BoxY() const {
  GameObject* panel = NovelPanel.Get();
  if (!panel) return 0;
  if (platform::Transform* box = panel->transform().Find("NovelBox"))
    if (auto* rect = box->gameObject().GetComponent<platform::ui::RectTransform>()) return -rect->anchoredPosition().y;
  return 0;
}

// ---- the box's scene objects ----

namespace {

// Builds a hidden plate centred on the box's top edge, 27 of its 54 units above and 27 below; the
// radius of 27 makes its ends fully round. SetSpeaker shows and hides it.
GameObject& NamePlate(const std::string& objectName, platform::Transform& box, glm::vec4 colour,
                      const std::string& label) {
  using namespace platform::ui;
  GameObject& plate = CreateUiObject(objectName, &box);
  auto& rect = *plate.GetComponent<RectTransform>();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.pivot = {0, 0.5f};
  rect.sizeDelta = {250, 54};
  rect.SetAnchoredPosition({40, 0});
  PanelStyle style;
  style.radius = 27;
  style.borderWidth = 3;
  style.borderColor = {1, 1, 1, 1};
  plate.AddComponent<Image>(PanelSprite(style), colour).raycastTarget = false;
  GameObject& text = CreateUiObject(objectName + "Text", &plate.transform());
  text.GetComponent<RectTransform>()->Stretch();
  auto& t = text.AddComponent<Text>(label, 28, glm::vec4(1));
  t.alignment = TextAnchor::MiddleCenter;
  t.fontStyle = FontStyle::Bold;
  t.bestFit = true;
  t.maxSize = 28;
  t.raycastTarget = false;
  auto& outline = text.AddComponent<Outline>();
  outline.effectColor = {0, 0, 0, 0.25f};
  plate.SetActive(false);
  return plate;
}

}  // namespace

TextManager& TextManager::CreateNovelPanel(platform::Transform& canvas) {
  using namespace platform::ui;
  GameObject& root = CreateUiObject("TextManager", &canvas);
  root.GetComponent<RectTransform>()->Stretch();
  // The manager sits on the root and not on NovelPanel, so hiding the panel does not switch off
  // its Update. TextMethod must share this object, because RunCommand searches only the components
  // here.
  auto& manager = root.AddComponent<TextManager>();
  root.AddComponent<TextMethod>();

  GameObject& panel = CreateUiObject("NovelPanel", &root.transform());
  panel.GetComponent<RectTransform>()->Stretch();
  manager.NovelPanel = panel;

  GameObject& box = CreateUiObject("NovelBox", &panel.transform());
  auto& boxRect = *box.GetComponent<RectTransform>();
  boxRect.sizeDelta = {1140, 200};
  boxRect.SetAnchoredPosition({0, -kBoxLow});
  auto& tap = box.AddComponent<Button>();
  tap.colors.pressedColor = {0.94f, 0.94f, 0.94f, 1};
  // The listener holds a Ref, so a tap that comes after the manager is gone does nothing.
  tap.onClick.AddListener([ref = platform::Ref<TextManager>(manager)] {
    if (TextManager* m = ref.Get()) m->NextText();
  });

  GameObject& background = CreateUiObject("NovelBackground", &box.transform());
  background.GetComponent<RectTransform>()->Stretch();
  auto& image = background.AddComponent<Image>(manager.Other_BG);
  image.type = ImageType::Sliced;
  manager.NovelBackground = image;
  tap.targetGraphic = platform::Ref<Graphic>(&image);

  GameObject& text = CreateUiObject("NovelText", &box.transform());
  auto& textRect = *text.GetComponent<RectTransform>();
  // Once stretched, the size is relative to the box: 1140 - 130 = 1010 units wide and 200 - 50 =
  // 150 high.
  textRect.Stretch();
  // Room for the three lines a story row may have.
  textRect.sizeDelta = {-130, -50};
  textRect.SetAnchoredPosition({-20, 2});
  auto& label = text.AddComponent<Text>("", 30, glm::vec4(0.27f, 0.19f, 0.13f, 1));
  label.lineSpacing = 1.0f;
  label.raycastTarget = false;
  manager.NovelText = label;

  manager.NovelName_satoko = NamePlate("NovelName_satoko", box.transform(), {0.93f, 0.45f, 0.6f, 1},
                                       GameText("STORY_SATOKO"));
  manager.NovelName_god = NamePlate("NovelName_god", box.transform(), {0.9f, 0.62f, 0.14f, 1},
                                    GameText("STORY_GOD_NIMLET"));

  GameObject& arrow = CreateUiObject("NovelArrow", &box.transform());
  auto& arrowRect = *arrow.GetComponent<RectTransform>();
  arrowRect.SetAnchors({1, 1}, {1, 1});
  arrowRect.sizeDelta = {56, 56};
  arrowRect.SetAnchoredPosition({-56, -46});
  auto& arrowImage = arrow.AddComponent<Image>(IconSprite("e5c5", 96), glm::vec4(0.86f, 0.5f, 0.2f, 1));
  arrowImage.raycastTarget = false;
  arrow.SetActive(false);
  manager.NovelArrow = arrow;

  // Hidden until DisplayText or DirectDeisplayText opens it.
  panel.SetActive(false);
  return manager;
}

}  // namespace nimlet

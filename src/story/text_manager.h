// TextManager: the one dialogue box of every scene with talk. It shows either a run of
// story-table rows or a single line built by code, types it out character by
// character, shows the speaker's name plate and background, and moves on at each tap.
//
// Contract:
// - A scene SingletonComponent; CreateNovelPanel builds the box under a canvas and puts
//   TextManager and TextMethod on one object, so a row's `method` reaches the commands.
// - Rows are read from storyTable (null: MasterData::Get().storyData) by position.
// - Seconds of scaled frame time; at most one character is added per frame. A
//   "character" is one code point of the visible text: rich-text tags are never cut and
//   a partly typed line closes the tags it opened.
// - A row's command runs before anything else of the row. Commands may start runs,
//   change textNo, show a direct line or change scene; when a command put a line on
//   screen itself, that line stands and the row is not shown over it.
// - Box position: the design's local y of "NovelBox" (up positive, -270 the bottom);
//   BoxY() reads it back.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/master_data.h"
#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace nimlet {

class TextManager : public platform::SingletonComponent<TextManager> {
 public:
  // Speakers with their own plate and background.
  static constexpr const char* kSatoko = "サトコ";
  static constexpr const char* kGod = "神にむれっと";
  static constexpr const char* kTutorial = "tutorial";

  // ---- scene objects (set by CreateNovelPanel) ----
  platform::ObjectHandle NovelPanel;
  platform::ObjectHandle NovelName_satoko;
  platform::ObjectHandle NovelName_god;
  platform::ObjectHandle NovelArrow;
  platform::Ref<platform::ui::Text> NovelText;
  platform::Ref<platform::ui::Image> NovelBackground;
  // Face of traditional Chinese texts.
  std::string chineseFont = "TW";
  platform::ui::SpritePtr God_BG, Satoko_BG, Other_BG;

  // ---- run state ----
  int startNo = 0;
  int textNo = 0;  // row shown on the next advance; 0: the next advance closes the box
  int endNo = 0;
  std::string nextName;
  std::string nextText;
  std::string nextMethod;
  int textLength = 0;
  bool IsShowingText = false;
  float timer = 0;
  float textSpeed = 0.04f;  // seconds per character; 0.01 in English

  // The story rows; null reads the shipped table. Must outlive this component.
  const StoryData* storyTable = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Starts a run at row _start (a line still typing is cut off).
  void DisplayText(int _start);
  // Completes a line being typed, shows the next row, or closes the box.
  void NextText();
  // One line from code, outside the table; dropped while another line is typing.
  void DirectDeisplayText(const std::string& _name, const std::string& _text);
  // Runs the story command of that name: the first component of this object that knows
  // it answers (TextMethod's shared ones, and those the scene added beside it). False,
  // and an error naming the row, when none does.
  bool RunCommand(const std::string& method);
  // Runs of talk that have ended since the box was made: a scene that brings its
  // interface back when talk ends compares it after its update.
  int storiesEnded = 0;

  // 0 or 1: bottom (-270); 2: middle (0); other values leave the box where it is.
  void TextPos(int tutorial);
  // Raised, the box stands at least at the middle (0), wherever TextPos put it, so a
  // layer of the scene along the bottom stays in reach; lowered, it goes back.
  void RaiseBox(bool raised);

  // The box's local y in the design's space (up positive).
  float BoxY() const;
  // Visible characters of nextText (tags not counted).
  int NextTextLength() const;
  // The first count visible characters of text, with every tag they pass kept and
  // the tags still open closed.
  static std::string VisiblePrefix(std::string_view text, int count);
  static int VisibleLength(std::string_view text);
  // Seconds per character for a language code.
  static float TextSpeedFor(std::string_view lang);

  // Builds the dialogue layer (hidden) under canvas, with TextManager and TextMethod on
  // the "NovelPanel" object. Returns the TextManager.
  static TextManager& CreateNovelPanel(platform::Transform& canvas);

  // Closes the box at once, as the last tap would (a scene that moves on without it).
  void CloseBox();

 private:
  void SetSpeaker(const std::string& name);
  void StartTyping();
  void ShowPrefix();
  const StoryData& Table() const;
  void StartArrowBob();

  void PlaceBox();
  float designY_ = -270;  // where TextPos put the box
  bool raised_ = false;
  int linesShown_ = 0;  // lines put on screen; tells a command that showed one
  int depth_ = 0;       // NextText nesting through commands
};

}  // namespace nimlet

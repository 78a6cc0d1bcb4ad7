// Naming the newborn: the choice box, the typed name, the decided name.
#include "scenes/playroom/naming_box.h"

#include "core/csv_manager.h"
#include "core/data_manager.h"
#include "core/localization.h"
#include "core/naming_rules.h"
#include "core/text_table.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/title_widgets.h"
#include "services/widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
namespace ui = platform::ui;

namespace {


// Leads the player from a choice box to a stored name, with the talk running in between.
// GodSelectName draws a name and ConfirmName takes the typed one; both leave it in inputName and
// answer through Say, which also sets the row where the talk goes on. ShowSelectNameBox2nd then
// offers the name for a decision, and DecideName checks it once more before it starts the new
// generation. The component needs a TextManager on its own object, which is why BuildNamingBox
// adds it to the talk's.
void SetLabel(const platform::Ref<ui::Text>& label, const TextQuad& text) {
  if (ui::Text* t = label.Get()) t->text = StringTranslationText(text);
}


}  // namespace

// These strings are how the steps are reached by name, so a renamed step must keep its string or
// have its callers changed with it. ConfirmName is not among them: the text field and the OK
// button call it directly.
void NamingBox::Awake() {
  RegisterMethod("ShowSelectNameBox", [this] { ShowSelectNameBox(); });
  RegisterMethod("GodSelectName", [this] { GodSelectName(); });
  RegisterMethod("SelfSelectName", [this] { SelfSelectName(); });
  RegisterMethod("ShowKeyBoard", [this] { ShowKeyBoard(); });
  RegisterMethod("ShowSelectNameBox2nd", [this] { ShowSelectNameBox2nd(); });
  RegisterMethod("DecideName", [this] { DecideName(); });
}

// With no room the answer is false, as for a first birth. It only affects which reply DecideName
// gives.
bool NamingBox::LaterGeneration() const {
  RoomScript* room = RoomScript::InstanceIfAny();
  return room && room->isNewNimletBirthTime;
}

// Without a TextManager on this object the line is not shown and the talk's row stays where it
// was.
void NamingBox::Say(const NameReply& reply) {
  TextManager* tm = gameObject().GetComponent<TextManager>();
  if (!tm) return;
  tm->DirectDeisplayText(TextManager::kGod, StringTranslationText(reply.line));
  // The next tap goes on at the reply's row.
  tm->textNo = reply.nextRow;
}

void NamingBox::ShowSelectNameBox() {
  SetActive(selectNameBox, true);
  SetActive(godSelectButton, true);
  SetActive(selfSelectButton, true);
  // There is no name to decide on yet. The button is hidden explicitly because the second choice
  // leaves it active.
  SetActive(decideButton, false);
  SetLabel(godSelectText, TextAll("NAMING_GOD_SELECT"));
  SetLabel(selfSelectText, TextAll("NAMING_SELF_SELECT"));
}

void NamingBox::GodSelectName() {
  SetActive(selectNameBox, false);
  const CSVManager* csv = CSVManager::InstanceIfAny();
  // A named empty list gives the reference below something to bind to when there is no CSVManager,
  // and it has to live as long as that reference.
  const std::vector<std::string> none;
  const std::vector<std::string>& list = csv ? csv->nameList : none;
  // An empty list gives a draw of -1, so no index into it is ever made up; RandomName gets the
  // list and the draw together.
  const int draw = list.empty() ? -1 : platform::Random::Range(0, static_cast<int>(list.size()));
  inputName = NamingRules::RandomName(list, draw, platform::Random::Range(0, 5), CurrentLanguage());
  Say(NamingRules::ProposalReply(inputName));
}

// Only closes the box and moves the talk on. The text field opens later through ShowKeyBoard, and
// inputName keeps its old value until ConfirmName runs.
void NamingBox::SelfSelectName() {
  SetActive(selectNameBox, false);
  if (TextManager* tm = gameObject().GetComponent<TextManager>()) tm->DisplayText(56);
}

void NamingBox::ShowKeyBoard() {
  SetActive(keyboardPanel, true);
  // Arms ConfirmName, which ignores calls while this is false.
  isShowKeyboard = true;
  if (ui::InputField* field = nameInput.Get()) {
    field->SetText("");
    field->ActivateInputField();
  }
}

// Both the end of editing and the OK button lead here, often for the same entry. The first call
// clears the flag and the second returns at once, so the god answers only once. The flag is
// cleared before the field is deactivated, so an end of editing raised by that is ignored too.
void NamingBox::ConfirmName() {
  if (!isShowKeyboard) return;
  isShowKeyboard = false;
  if (ui::InputField* field = nameInput.Get()) {
    inputName = field->text();
    field->DeactivateInputField();
  }
  SetActive(keyboardPanel, false);
  // The typed name is already stored in inputName even when the check refuses it, so DecideName
  // has to test it again.
  Say(NamingRules::ConfirmReply(NamingRules::CheckName(inputName), inputName));
}

void NamingBox::ShowSelectNameBox2nd() {
  SetActive(selectNameBox, true);
  SetActive(godSelectButton, true);
  SetActive(selfSelectButton, true);
  SetActive(decideButton, true);
  SetLabel(godSelectText, NamingRules::AnotherGodNameText());
  SetLabel(selfSelectText, NamingRules::AnotherOwnNameText());
  // Built from inputName at each showing, so the button carries the latest name.
  SetLabel(decideText, NamingRules::DecideText(inputName));
}

void NamingBox::DecideName() {
  // Only a name the god would accept becomes a nimlet's.
  if (NamingRules::CheckName(inputName) != NameCheck::Accepted) return;
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_coin);
  SetActive(selectNameBox, false);
  // The reply is chosen before the new generation starts, so it uses the room's birth flag as it
  // stands at the decision. Without a DataManager the reply is still given, but no generation
  // starts.
  Say(NamingRules::DecidedReply(inputName, LaterGeneration()));
  if (DataManager* dm = DataManager::Instance()) StartNewGeneration(*dm, inputName);
}

// Adds the component to the talk's object and builds both of its boxes, the choices and the text
// field, under the canvas. Both are left hidden for the show steps to open.
void BuildNamingBox(platform::Transform& canvas, TextManager& talk) {
  NamingBox& naming = talk.gameObject().AddComponent<NamingBox>();

  // The choice box takes the dialogue box's place at the bottom (the talk is closed
  // while it shows), leaving the baby in view above it.
  GameObject& box = CentredBox("selectNameBox", &canvas, {0.5f, 0.5f}, {0, 200}, {620, 300});
  naming.selectNameBox = box;
  GameButtonStyle style;
  style.size = {580, 78};
  style.fontSize = 30;
  const TextQuad empty{"", "", "", ""};
  platform::Ref<NamingBox> self = &naming;
  // Builds the three choices with one handler that calls the given member function. It changes the
  // shared style by reference, which works because it runs only inside this function; the click
  // handler outlives it and so copies self and op.
  auto button = [&](const char* name, float y, glm::vec4 fill, void (NamingBox::*op)()) -> ui::Button& {
    style.fill = fill;
    ui::Button& b = MakeGameButton(name, box.transform(), {0.5f, 0}, {0, y}, empty, style, [self, op] {
      if (NamingBox* n = self.Get()) (n->*op)();
    });
    return b;
  };
  // The rows stand 100 apart and are 78 high, which leaves gaps of 22. They fill the 300 high box
  // from 11 to 289, so a fourth row needs a taller box.
  ui::Button& god = button("Btn_GodSelect", 50, {0.98f, 0.62f, 0.24f, 1}, &NamingBox::GodSelectName);
  ui::Button& own = button("Btn_SelfSelect", 150, {0.42f, 0.63f, 0.87f, 1}, &NamingBox::SelfSelectName);
  ui::Button& decide = button("Btn_Decide", 250, {0.45f, 0.75f, 0.42f, 1}, &NamingBox::DecideName);
  naming.godSelectButton = god.gameObject();
  naming.selfSelectButton = own.gameObject();
  naming.decideButton = decide.gameObject();
  // Finds the text inside a button, inactive ones included, and renames its object after the field
  // that holds it. If there is none the Ref is empty, and SetLabel skips it.
  auto labelOf = [](ui::Button& b, const char* fieldName) {
    ui::Text* t = b.gameObject().GetComponentInChildren<ui::Text>(true);
    if (t) t->gameObject().SetName(fieldName);
    return platform::Ref<ui::Text>(t);
  };
  naming.godSelectText = labelOf(god, "godSelectText");
  naming.selfSelectText = labelOf(own, "selfSelectText");
  naming.decideText = labelOf(decide, "decideText");
  box.SetActive(false);

  // The player's own name: a text field and its OK button.
  GameObject& keys = CentredBox("keyboardPanel", &canvas, {0.5f, 0.5f}, {0, 190}, {640, 200});  // under the newborn, where the choices were
  RoundedPanel(keys, {1.0f, 0.97f, 0.9f, 0.97f}, 24, 4, {0.95f, 0.7f, 0.35f, 1});
  GameObject& fieldObj = CentredBox("nameInput", &keys.transform(), {0.5f, 0}, {0, 60}, {560, 72});
  RoundedPanel(fieldObj, glm::vec4(1), 14, 3, {0.8f, 0.7f, 0.55f, 1});
  auto& field = fieldObj.AddComponent<ui::InputField>();
  GameObject& fieldText = CentredBox("nameInputText", &fieldObj.transform(), {0.5f, 0.5f}, {0, 0}, {520, 60});
  ui::Text& typed = AddLabel(fieldText, 34, {0.3f, 0.22f, 0.15f, 1});
  field.textComponent = &typed;
  field.characterLimit = 16;  // room to type past eight, so the god can say it is too long
  // Finishing the entry in the field confirms the name just as the OK button does; ConfirmName
  // sorts out the double call.
  field.onEndEdit.AddListener([self](const std::string&) {
    if (NamingBox* n = self.Get()) n->ConfirmName();
  });
  naming.nameInput = &field;
  naming.keyboardPanel = keys;
  // The style is used again for the OK button with a new size and fill, while the font size of 30
  // carries over. At y = 150 and 70 high, the button starts at 115, below the field's lower edge
  // at 96.
  style.size = {220, 70};
  style.fill = {0.45f, 0.75f, 0.42f, 1};
  MakeGameButton("Btn_NameOK", keys.transform(), {0.5f, 0}, {0, 150}, TextAll("BUTTON_OK"), style, [self] {
    if (NamingBox* n = self.Get()) n->ConfirmName();
  });
  keys.SetActive(false);
}

}  // namespace nimlet

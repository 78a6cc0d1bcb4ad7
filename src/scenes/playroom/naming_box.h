// Naming the newborn, in the play room's birth story: the choice box (`selectNameBox`
// with the buttons of `godSelectText`, `selfSelectText` and `decideText`), the name the
// player types (`nameInput`, the platform's text input with IME), and the story
// commands that drive them: ShowSelectNameBox, GodSelectName, SelfSelectName,
// ShowKeyBoard, ShowSelectNameBox2nd, DecideName. The rules are core/naming_rules.h.
//
// Contract: BuildNamingBox makes the box and the keyboard panel (hidden) under the
// canvas and adds the commands beside the dialogue box of `talk`. A decided name starts
// the next generation on the record at once. Main thread only.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace nimlet {

class TextManager;
struct NameReply;

class NamingBox : public platform::Component {
 public:
  std::string inputName;
  bool isShowKeyboard = false;
  platform::ObjectHandle selectNameBox, keyboardPanel;
  platform::Ref<platform::ui::Text> godSelectText, selfSelectText, decideText;
  platform::ObjectHandle godSelectButton, selfSelectButton, decideButton;
  platform::Ref<platform::ui::InputField> nameInput;

  void Awake() override;

  void ShowSelectNameBox();
  void GodSelectName();
  void SelfSelectName();
  void ShowKeyBoard();
  // The typed name, checked: the god's line and the talk's next row.
  void ConfirmName();
  void ShowSelectNameBox2nd();
  void DecideName();

 private:
  void Say(const NameReply& reply);
  bool LaterGeneration() const;
};

void BuildNamingBox(platform::Transform& canvas, TextManager& talk);

}  // namespace nimlet

// Message dialog: SDL's native box when windowed, otherwise state the UI draws.
#include "platform/services/dialog.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace platform {

MessageDialog& MessageDialog::Instance() {
  static MessageDialog instance;
  return instance;
}

bool MessageDialog::Show(DialogSpec spec, AnswerHandler onAnswer) {
  if (open_) {
    LogWarning("dialog: \"" + spec.title + "\" not shown, \"" + open_->title + "\" is still open");
    return false;
  }
  if (mode_ == DialogMode::Native) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      bool yes = false;
      // Counts as open while the box blocks, so nothing re-enters Show meanwhile.
      open_ = spec;
      bool shown = ShowNative(spec, yes);
      open_.reset();
      if (shown) {
        if (onAnswer) onAnswer(yes);
        return true;
      }
    }
    LogWarning("dialog: native message box unavailable, using the in-game dialog");
  }
  open_ = std::move(spec);
  onAnswer_ = std::move(onAnswer);
  return true;
}

bool MessageDialog::ShowFatalNotice(const std::string& title, const std::string& message) {
  if (mode_ != DialogMode::Native || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), SDL_GL_GetCurrentWindow()) != 0) {
    LogError(std::string("dialog: SDL_ShowSimpleMessageBox failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool MessageDialog::ShowNative(const DialogSpec& spec, bool& yes) {
  const SDL_MessageBoxButtonData buttons[] = {
      {0, 0, spec.noText.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, spec.yesText.c_str()},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = SDL_GL_GetCurrentWindow();
  data.title = spec.title.c_str();
  data.message = spec.message.c_str();
  data.numbuttons = 2;
  data.buttons = buttons;
  // No button takes Escape, and closing the box's window answers nothing: ask again
  // until a button is pressed, as the dialog must not be cancellable.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
      LogError(std::string("dialog: SDL_ShowMessageBox failed: ") + SDL_GetError());
      return false;
    }
    if (pressed == 0 || pressed == 1) {
      yes = pressed == 1;
      return true;
    }
  }
  return false;
}

bool MessageDialog::Answer(bool yes) {
  if (!open_) return false;
  AnswerHandler handler = std::move(onAnswer_);
  onAnswer_ = nullptr;
  open_.reset();
  // Cleared first, so the handler may open the next dialog.
  if (handler) handler(yes);
  return true;
}

void MessageDialog::Update() {
  if (open_ && defaultAnswer_) Answer(*defaultAnswer_);
}

void MessageDialog::Reset() {
  open_.reset();
  onAnswer_ = nullptr;
  defaultAnswer_.reset();
  mode_ = DialogMode::InGame;
}

}  // namespace platform

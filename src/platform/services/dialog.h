// Two-button message dialog that the player must answer (no cancel by tapping outside).
//
// Contract:
// - Main thread only. At most one dialog is open; Show() while one is open returns false
//   and changes nothing.
// - Native mode (windowed runs) uses SDL_ShowMessageBox, which blocks until a button is
//   pressed; the answer callback runs right after. In-game mode (the default; always in
//   headless runs and tests, where SDL's box would hang) keeps the dialog open as state
//   for the UI to draw through DialogPresenter, and the callback runs when Answer() is
//   called: by the UI, by the script command "answer yes|no", or by the default answer
//   on the next Update().
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

struct DialogSpec {
  std::string title;
  std::string message;
  std::string yesText;  // the positive button ("Open")
  std::string noText;   // the negative button ("Cancel")
};

// What the in-game dialog's UI needs: the open dialog, if any, and a way to answer it.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // The open dialog, or nullptr. Valid until it is answered.
  virtual const DialogSpec* OpenDialog() const = 0;
  // Presses a button; false when no dialog is open.
  virtual bool Answer(bool yes) = 0;
};

enum class DialogMode { InGame, Native };

class MessageDialog : public DialogPresenter {
 public:
  using AnswerHandler = std::function<void(bool yes)>;

  static MessageDialog& Instance();

  // Native mode falls back to in-game when SDL video is not running.
  void SetMode(DialogMode mode) { mode_ = mode; }
  DialogMode Mode() const { return mode_; }

  // An answer given automatically on the next Update() after a dialog opens in in-game
  // mode; nothing means the dialog waits for the UI or a script.
  void SetDefaultAnswer(std::optional<bool> yes) { defaultAnswer_ = yes; }

  bool Show(DialogSpec spec, AnswerHandler onAnswer);
  // A one-button error notice that blocks until dismissed, for a failure the program
  // can not go on from. Native mode with SDL video only; false when it could not be
  // shown (the caller has already logged the failure).
  bool ShowFatalNotice(const std::string& title, const std::string& message);
  bool IsOpen() const { return open_.has_value(); }

  const DialogSpec* OpenDialog() const override { return open_ ? &*open_ : nullptr; }
  bool Answer(bool yes) override;

  // Applies the default answer. Once per frame (PollServices).
  void Update();

  // Closes any open dialog without an answer and clears settings (tests).
  void Reset();

 private:
  bool ShowNative(const DialogSpec& spec, bool& yes);

  DialogMode mode_ = DialogMode::InGame;
  std::optional<bool> defaultAnswer_;
  std::optional<DialogSpec> open_;
  AnswerHandler onAnswer_;
};

}  // namespace platform

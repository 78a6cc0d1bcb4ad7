// The settings panel of the main room: the reference code with its copy button, the four
// language buttons, battery saving, the music and effect volumes, and the About layout
// with the help, credits, privacy-policy and legal-notice pages.
//
// Contract: BuildSettingPanel makes "SettingPanel" (inactive) under the canvas, fills the
// settings handles of UIManager, adds the panel's back handler (BackOrder::SettingsPanel)
// and its script operations:
//   ui OpenSetting 1|0        ui OpenAbout           ui ChangeBatterySavingMode
//   ui ChangeLanguage EN|JP|TW|CN                    ui SetVolume bgm|se 0..10
//   ui CopyMyCode             ui OpenHelp | OpenCredit | OpenPrivacyPolicy | OpenTrade
// Main thread only; the objects live with the scene.
#pragma once

#include "platform/core/transform.h"

namespace nimlet {

class UIManager;

void BuildSettingPanel(platform::Transform& canvas, UIManager& u);

}  // namespace nimlet

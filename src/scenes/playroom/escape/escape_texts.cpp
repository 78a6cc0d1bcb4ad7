// The escape game's texts (see escape_texts.h).
#include "scenes/playroom/escape/escape_texts.h"

#include <array>

namespace nimlet::escape_texts {

namespace {

const std::array<TextQuad, kGodLineCount>& GodLines() {
  static const std::array<TextQuad, kGodLineCount> lines = {{
      {"これはわしの出番かのう", "I think here comes my time.", "我想現在是我的時間", "我想现在是我的时间"},
      {"一生懸命がんばるのじゃ", "I'll do my best!", "盡力而為！", "尽力而为！"},
      {"一肌脱ぐとするかのう", "I'll come and help you.", "我會來幫助你", "我会来帮助你"},
      {"わしにまかせるのじゃ！", "Leave it to me!", "交給我吧！", "交给我吧！"},
      {"ふぉふぉふぉ\n何枚とれるかのう", "Ho ho ho\nSee how many coins you can get.", "呵呵呵\n看看您可以得到幾枚硬幣",
       "呵呵呵\n看看您可以得到几枚硬币"},
      {"わしが代わりに走るのじゃ！", "I'll run on behalf of you!", "我要為您而跑！", "我要为您而跑！"},
      {"こう見えても\n足腰には自信があるんじゃよ", "Believe it or not,\nI have strong legs and loins.",
       "信不信由您，\n我的腿和腰都很結實", "信不信由您，\n我的腿和腰都很结实"},
      {"うまく走れるといいがのう", "Hope I can run well.", "希望我能夠跑得不錯", "希望我能够跑得不错"},
      {"わしもまだまだ現役じゃよ", "I'm still an active person.", "我仍然是一個活躍的人", "我仍然是一个活跃的人"},
      {"わしの走りを\n目に焼き付けるのじゃ！", "Remember my run!", "讓您不會忘記我跑步的樣子！",
       "让您不会忘记我跑步的样子！"},
  }};
  return lines;
}

}  // namespace

const TextQuad& GodLine(int n) {
  const auto& lines = GodLines();
  return n >= 0 && n < kGodLineCount ? lines[static_cast<size_t>(n)] : lines[0];
}

const TextQuad& ExplainTitle() {
  static const TextQuad t{"レンジャーから にげろ！", "Run from the rangers!", "快逃離遊俠！", "快逃离游侠！"};
  return t;
}

const TextQuad& ExplainSteer() {
  static const TextQuad t{"ゆかを タップした ほうへ はしるよ", "Tap the floor to run that way", "點擊地板，朝那裡跑",
                          "点击地板，朝那里跑"};
  return t;
}

const TextQuad& ExplainCoins() {
  static const TextQuad t{"コインを あつめよう　ドリンクで はやくなるよ", "Grab coins; drinks make you faster",
                          "收集金幣，飲料讓你跑更快", "收集金币，饮料让你跑更快"};
  return t;
}

const TextQuad& ExplainRangers() {
  static const TextQuad t{"！が でたら おいかけてくるよ", "A ! means a ranger is after you", "出現！表示遊俠在追你",
                          "出现！表示游侠在追你"};
  return t;
}

const TextQuad& DashLabel() {
  static const TextQuad t{"ダッシュ", "Dash", "衝刺", "冲刺"};
  return t;
}

const TextQuad& BestLabel() {
  static const TextQuad t{"ベスト", "Best", "最佳", "最佳"};
  return t;
}

}  // namespace nimlet::escape_texts

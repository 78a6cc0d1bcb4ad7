// RoomScript: the end of a game. The result pop-up's timed sequence, the coin count-up
// and its skip, pause and resume, retry, retire and the return to a fresh play room.
#include <string>

#include "core/coin_count.h"
#include "core/data_manager.h"
#include "core/play_allowance.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "scenes/playroom/minigame.h"
#include "scenes/playroom/room_script.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::ObjectHandle;
namespace ui = platform::ui;

namespace {



// An empty handle and an object without a rect both give null, so callers have one case to test.
ui::RectTransform* RectOf(const ObjectHandle& h) {
  GameObject* o = h.Get();
  return o ? o->GetComponent<ui::RectTransform>() : nullptr;
}

// Shows the box and scales it down from 2 x 2 to its size.
void PopIn(const ObjectHandle& h, float time, const char* ease) {
  GameObject* o = h.Get();
  if (!o) return;
  o->SetActive(true);
  o->transform().SetLocalScale({2, 2, 1});
  platform::TweenArgs a = platform::TweenArgs::Vec(glm::vec3(1));
  a.time = time;
  a.easeType = ease;
  platform::Tween::ScaleTo(*o, a);
}

}  // namespace

void RoomScript::ShowResultScreen(float waitTime) {
  running_.push_back(StartCoroutine(ResultSequence(waitTime)));
}

// Everything up to the first wait sets the stage and hides what the later steps bring in one after
// another. The coin count-up runs as the last step of the same coroutine.
platform::Task RoomScript::ResultSequence(float waitTime) {
  canSkipCoinCount = false;
  SetActive(gameTicketUnit, true);
  SetActive(starUnit, true);
  SetActive(scoreUnit, false);
  SetActive(bestScoreUnit, false);
  if (ui::CanvasGroup* belt = resultBeltGroup.Get()) belt->alpha = 0;
  // The music drops to half of the player's setting: a setting of 10 gives 10 * 0.1 * 0.5 = 0.5.
  if (platform::Audio* audio = SoundManager::audio())
    audio->SetMusicVolume(SoundManager::BgmSetting() * 0.1f * 0.5f);
  PlayEffect(SoundManager::SE_whistle);
  // Paid before the first wait, so the play is already spent if the player leaves while the boxes
  // are still appearing.
  PayForGame();
  if (DataManager* dm = DataManager::InstanceIfAny()) dm->AddLovePoint(1);
  if (ui::Image* image = resultImage.Get()) {
    image->sprite = gameNo == kHideAndSeekGame ? hideAndSeekImage : EscapeGameImage;
    image->SetNativeSize();
  }
  GameObject* popUp = resultPopUp.Get();
  ui::RectTransform* popRect = RectOf(resultPopUp);
  if (popUp && popRect) {
    popUp->SetActive(false);
    const ui::RectTransform* canvasRect = RectOf(canvas);
    // The pop-up waits one canvas height from its resting place: a canvas 750 high puts it at y =
    // -750, and the later tween brings it to 0. The same 750 is used when the canvas has no rect.
    popRect->SetAnchoredPosition({0, -(canvasRect ? canvasRect->rect().height : 750.0f)});  // y down: above
  }
  if (ui::Image* ticket = ticketIcon.Get()) {
    ticket->gameObject().SetActive(true);
    ticket->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  }
  if (ui::Text* t = resultGetCoinText.Get()) t->gameObject().SetActive(false);
  for (const ObjectHandle* h : {&resultScoreBox, &resultParticipationBox, &resultTimeBonusBox}) SetActive(*h, false);
  co_await platform::Wait(waitTime);

  if (resultBeltGroup.Get()) {
    if (ui::Image* belt = resultBeltImage.Get()) belt->gameObject().SetActive(true);
    StartCoroutine(SystemManager::FadeCanvasGroup(resultBeltGroup, 0.8f, 0.4f, true));
  }
  if (popUp && popRect) {
    popUp->SetActive(true);
    platform::TweenArgs a;
    a.time = 1.5f;
    a.easeType = "easeOutBounce";
    const glm::vec2 from = popRect->anchoredPosition();
    // The callback runs on later frames, so it holds a Ref and does nothing once the rect is gone.
    platform::Ref<ui::RectTransform> r = popRect;
    platform::Tween::ValueTo(*popUp, from, glm::vec2(0), a, [r](glm::vec2 v) {
      if (ui::RectTransform* t = r.Get()) t->SetAnchoredPosition(v);
    });
  }
  if (BlackBackGround.Get()) StartCoroutine(SystemManager::FadeBlack(BlackBackGround, 0.3f, 0.58f, true));
  co_await platform::Wait(1.2);

  if (ui::Image* image = resultImage.Get()) {
    ui::RectTransform* r = image->gameObject().GetComponent<ui::RectTransform>();
    if (r) {
      platform::TweenArgs a;
      a.time = 0.4f;
      a.easeType = "easeOutQuad";
      platform::Ref<ui::RectTransform> ref = r;
      const glm::vec2 from = r->anchoredPosition();
      // Only x is driven, toward -128; y keeps the value read before the tween.
      platform::Tween::ValueTo(image->gameObject(), from.x, -128.0f, a, [ref, from](float x) {
        if (ui::RectTransform* t = ref.Get()) t->SetAnchoredPosition({x, from.y});
      });
    }
  }
  PopIn(resultScoreBox, 0.4f, "easeInQuad");
  // The delay equals the pop's duration, so the sound falls as the box reaches its size. The next
  // box starts after 0.3, which is 0.1 before this one lands.
  Invoke([this] { SetBoxSound(); }, 0.4f);
  co_await platform::Wait(0.3);

  // One of the two boxes appears, chosen by the game; the other stays hidden as the setup left it.
  PopIn(gameNo == kHideAndSeekGame ? resultTimeBonusBox : resultParticipationBox, 0.4f, "easeInQuad");
  Invoke([this] { SetBoxSound(); }, 0.4f);
  co_await platform::Wait(0.3);

  if (ui::Text* t = resultGetCoinText.Get()) PopIn(t->gameObject().handle(), 0.8f, "easeInQuad");
  Invoke([this] { SetBoxSound(); }, 0.8f);
  co_await platform::Wait(1.0);

  co_await UpdateTotalCoin();
}

// instantMyCoin holds the total that MoveGameScene copied when the game began, while myCoin
// already includes the earnings, so the loop counts through the difference, for example from 120
// to 135. With nothing earned the loop is passed over.
platform::Task RoomScript::UpdateTotalCoin() {
  canSkipCoinCount = true;
  DataManager* dm = DataManager::InstanceIfAny();
  if (!dm) co_return;
  double waited = 0;
  while (instantMyCoin < dm->myCoin) {
    while (waited <= kCoinCountInterval) {
      co_await platform::NextFrame();
      waited += platform::Time::deltaTime();
    }
    waited = 0;
    // The total is read again on each pass, so coins added during the count are counted too.
    const CoinCountStep step = NextCoinCount(instantMyCoin, dm->myCoin);
    instantMyCoin = step.shown;
    if (ui::Text* t = myCoinText.Get()) t->text = std::to_string(instantMyCoin);
    if (step.coinSound) PlayEffect(SoundManager::SE_coin);
    co_await platform::NextFrame();
  }
  // SkipCoinCount changes the number but not the text. If it reaches the total, the loop ends
  // without writing, and this line shows the result.
  if (ui::Text* t = myCoinText.Get()) t->text = std::to_string(dm->myCoin);
}

void RoomScript::SkipCoinCount() {
  DataManager* dm = DataManager::InstanceIfAny();
  // The namespace is spelled out because this method's own name hides the free function.
  if (dm) instantMyCoin = nimlet::SkipCoinCount(instantMyCoin, dm->myCoin, canSkipCoinCount);
}

void RoomScript::SetBoxSound() { PlayEffect(SoundManager::SE_pon); }

// ---- pause, retry, retire, return ----

void RoomScript::PauseGame() {
  Minigame* m = runningGame();
  if (!m || !m->IsPlaying() || m->IsPaused()) return;
  platform::Time::SetTimeScale(0);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PauseBGM();
  SetActive(pausePopUp, true);
  m->PauseGame();
}

void RoomScript::ResumeGame() {
  Minigame* m = runningGame();
  if (!m || !m->IsPaused()) return;
  platform::Time::SetTimeScale(1);
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PauseBGM();
  SetActive(pausePopUp, false);
  m->ResumeGame();
}

void RoomScript::RetryGame() {
  DataManager* dm = DataManager::InstanceIfAny();
  const int tickets = dm && dm->itemValue.size() > 2 ? dm->itemValue[2] : 0;
  // Stars come back with time, so playValue is refreshed before the payment is chosen.
  UpdateGameCount();
  if (ChoosePayment(playValue, tickets) == PlayPayment::Refused) {
    RefuseGame();
    return;
  }
  if (!runningGame()) return;  // nothing was played to retry
  // Nothing is spent yet: the play is paid when this new round ends or is retired. The animation
  // leads to MoveGameScene, which restarts the existing component.
  running_.push_back(StartCoroutine(StartUseAnimation(gameNo)));
  if (BlackBackGround.Get()) StartCoroutine(SystemManager::FadeBlack(BlackBackGround, 1, 0.58f, false));
  SetActive(resultPopUp, false);
}

void RoomScript::RetireGame() {
  if (isUseStar) platform::Log("星使用");
  PayForGame();
  ReturnRoom();
}

void RoomScript::ReturnRoom() {
  // Retiring comes from the pause dialog, where the time scale is 0; without this the reloaded
  // room would stand still.
  platform::Time::SetTimeScale(1);
  if (Minigame* m = runningGame()) {
    // A finished game has already added its coins to the total, so only one still in progress is
    // paid here.
    if (m->IsPlaying())
      if (DataManager* dm = DataManager::InstanceIfAny()) dm->AddCoin(m->CollectedCoins());
    // Cleared after paying, so a second call finds no coins to pay again.
    m->ClearCollectedCoins();
  }
  if (SystemManager* s = SystemManager::Instance()) s->ChangeScean("Room");
}

}  // namespace nimlet

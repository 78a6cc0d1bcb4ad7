// The login scene: calendar, greeting, reward panel and the scene's objects.
#include "scenes/login/login_script.h"

#include "core/data_manager.h"
#include "core/localization.h"
#include "core/login_bonus.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/services/prefs_store.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "services/title_widgets.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::Tween;
using platform::TweenArgs;
using namespace platform::ui;

namespace {

// The width and gap are repeated in ScrollRectTransformController's defaults and in
// BuildLoginScene, and all three have to agree.
constexpr float kCardWidth = 150;
constexpr float kCardHeight = 190;
constexpr float kCardGap = 16;
const glm::vec4 kFifthDayOutline{0xF5 / 255.f, 0x47 / 255.f, 0x64 / 255.f, 1};  // "#F54764FF"


// Read straight from the store by both the strip controller and LoginScript, so the strip can find
// today's place without waiting for LoginScript::Start to set today.
int StoredLoginDays() { return platform::PrefsStore::GetInt(DataManager::LOGIN_DAYS); }

// Reuses an Outline that is already there, so calling it again on the same text does not stack a
// second one.
void OutlineDayText(Text& text) {
  auto* outline = text.gameObject().GetComponent<Outline>();
  if (!outline) outline = &text.gameObject().AddComponent<Outline>();
  outline->effectColor = kFifthDayOutline;
  outline->effectDistance = {2, 2};
  text.color = {1, 1, 1, 1};
}

// Moves by an offset and back again in an endless loop, 0.35 s each way, so the arrow keeps
// returning to where it was placed.
void BobSideways(GameObject& arrow, float by) {
  TweenArgs bob;
  bob.x = by;
  bob.time = 0.35f;
  bob.easeType = "easeOutQuad";
  bob.loopType = platform::LoopType::PingPong;
  Tween::MoveBy(arrow, bob);
}

}  // namespace

// ---- strip ----

void ScrollRectTransformController::Start() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  rect->sizeDelta.x = LoginStripWidth(cardCount, cardWidth, gap);
  // The wanted start is centred on today. Near either end of the month that could leave empty room
  // beside the strip, so the next step limits it to the view and the margin. The height is left as
  // it was.
  const float start = LoginStripStartX(cardCount, cardWidth, gap, StoredLoginDays());
  rect->SetAnchoredPosition({KeepLoginStripInView(start, cardCount, cardWidth, gap, ViewWidth(), kViewMargin),
                             rect->anchoredPosition().y});
}

// The view is the parent's rectangle. Without one, the canvas width stands in, so the limits still
// have something to work with.
float ScrollRectTransformController::ViewWidth() const {
  const platform::Transform* parent = transform().parent();
  const auto* view = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  return view ? view->size().x : platform::Screen::canvasSize().x;
}

// Pulls the strip back after it has been dragged past an end, since the ScrollRect itself is
// unrestricted. The position is written only when the limit changes it, so a strip within its
// range is left alone.
void ScrollRectTransformController::LateUpdate() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  glm::vec2 p = rect->anchoredPosition();
  float clamped = KeepLoginStripInView(ClampLoginStripX(p.x, cardCount, cardWidth, gap), cardCount, cardWidth, gap,
                                       ViewWidth(), kViewMargin);
  if (clamped != p.x) rect->SetAnchoredPosition({clamped, p.y});
}

// ---- cards ----

LoginCardScript& LoginScript::CreateCard(platform::Transform& parent, const LoginScript& owner) {
  // Makes a card with neutral contents: blue, a coin and empty texts. BuildCalendar then fills it
  // through the Refs stored in the returned script.
  GameObject& object = CreateUiObject("card", &parent);
  auto& rect = *object.GetComponent<RectTransform>();
  rect.sizeDelta = {kCardWidth, kCardHeight};
  auto& script = object.AddComponent<LoginCardScript>();
  auto& card = object.AddComponent<Image>(owner.blueCard);
  card.type = ImageType::Sliced;
  card.raycastTarget = false;  // drags reach the strip
  script.card = card;
  Text& day = MakeLabel("dayText", object.transform(), {0.5f, 0}, {0, 28}, {kCardWidth - 16, 40}, "", 28,
                        {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  day.fontStyle = FontStyle::Bold;
  script.dayText = day;
  MakePanel("itemPlate", object.transform(), {0.5f, 0.5f}, {0, 12}, {112, 92}, {1, 1, 1, 0.92f}, 20);
  GameObject& item = CreateUiObject("itemImage", &object.transform());
  auto& itemRect = *item.GetComponent<RectTransform>();
  itemRect.sizeDelta = {72, 72};
  itemRect.SetAnchoredPosition({0, 12});
  auto& itemImage = item.AddComponent<Image>(owner.itemImage_Coin);
  itemImage.preserveAspect = true;
  itemImage.raycastTarget = false;
  script.itemImage = itemImage;
  Text& value = MakeLabel("valueText", object.transform(), {0.5f, 1}, {0, -28}, {kCardWidth - 12, 46}, "", 32,
                          {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  value.fontStyle = FontStyle::Bold;
  auto& valueOutline = value.gameObject().AddComponent<Outline>();
  valueOutline.effectColor = {0, 0, 0, 0.3f};
  script.valueText = value;
  return script;
}

// The rank is a calendar position from 1 to 30, not the running day number. Any picture other than
// the coin box and the drink falls back to the coin.
platform::ui::SpritePtr LoginScript::PictureOf(int rank) const {
  switch (LoginRewardOfDay(rank).picture) {
    case LoginRewardPicture::CoinBox: return itemImage_CoinBox;
    case LoginRewardPicture::Drink: return itemImage_Drink;
    default: return itemImage_Coin;
  }
}

// Two numbers run side by side: i is the card's place in the strip and decides the reward, while n
// is the day number shown on it and decides the label, the red card and whether the day is past.
// Mixing them up would show the wrong reward or grey out the wrong cards.
void LoginScript::BuildCalendar() {
  GameObject* box = contentBox.Get();
  if (!box) return;
  for (int i = 1; i <= kCards; ++i) {
    int n = LoginCardNumber(i, today);
    LoginCardScript& card = CreateCard(box->transform(), *this);
    card.gameObject().SetName("day" + std::to_string(n));
    auto& rect = *card.gameObject().GetComponent<RectTransform>();
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    // Positions count from the left edge to the card's centre: 75 for the first card, 241 for the
    // second, 4889 for the thirtieth, whose right edge lies at 4964.
    rect.SetAnchoredPosition({kCardWidth / 2 + (i - 1) * (kCardWidth + kCardGap), 0});
    card.transform().SetLocalScale(glm::vec3(1));
    card.dayText->text = StringTranslationText(LoginDayLabel(n));
    if (n % 5 == 0) {
      card.card->sprite = redCard;
      OutlineDayText(*card.dayText);
    }
    LoginReward reward = LoginRewardOfDay(i);
    card.valueText->text = StringTranslationText(reward.cardText);
    // A size of 0 keeps the label's own 32. Other sizes are scaled by 0.8, so 40 becomes 32 and 30
    // becomes 24, and the maximum size is set to match.
    if (reward.cardFontSize > 0) {
      card.valueText->fontSize = static_cast<float>(reward.cardFontSize) * 0.8f;
      card.valueText->maxSize = card.valueText->fontSize;
    }
    card.itemImage->sprite = PictureOf(i);
    // Stored by place, so CloseGetPanel can find today's card with today_rank.
    contents[i] = card;
    if (n < today) {
      card.card->color = {0.5f, 0.5f, 0.5f, 1};
      card.itemImage->color = {0.5f, 0.5f, 0.5f, 1};
    } else if (n == today) {
      TweenArgs pulse;
      pulse.x = 1.05f;
      pulse.y = 1.05f;
      pulse.time = 0.5f;
      pulse.easeType = "easeInOutQuad";
      pulse.loopType = platform::LoopType::PingPong;
      // The id is kept because this tween loops until CloseGetPanel stops it.
      pulse_ = Tween::ScaleTo(card.gameObject(), pulse);
    }
  }
}

// Needs today and today_rank from Start. The label and card colour follow the running day, the
// picture and name follow the rank, just as on the calendar cards.
void LoginScript::PrepareGetPanel() {
  if (Text* days = GetPanelDaysText.Get()) {
    days->text = StringTranslationText(LoginDayLabel(today));
    if (today % 5 == 0) OutlineDayText(*days);
  }
  if (Image* card = GetPanelCard.Get()) card->sprite = today % 5 == 0 ? redCard : blueCard;
  if (Image* item = GetPanelItemImage.Get()) item->sprite = PictureOf(today_rank);
  if (Text* name = GetPanelItemNameText.Get()) name->text = StringTranslationText(LoginRewardOfDay(today_rank).name);
}

void LoginScript::RefreshCoinText() {
  if (Text* coins = coinText.Get())
    if (DataManager* data = DataManager::InstanceIfAny()) coins->text = std::to_string(data->myCoin);
}

// today and today_rank are worked out first because the calendar, the reward panel and the
// greeting all read them. They are set only here, so the scene keeps showing the same day after
// the bonus has been granted.
void LoginScript::Start() {
  if (SoundManager* sound = SoundManager::InstanceIfAny()) sound->PlayBGM(SoundManager::BGM_god);
  int d = StoredLoginDays();
  today = LoginToday(d);
  today_rank = LoginTodayRank(d);
  if (Text* days = daysText.Get()) days->text = StringTranslationText(LoginDayLabel(today));
  RefreshCoinText();
  BuildCalendar();
  PrepareGetPanel();
  SpeakTodayComment();
}

// The greeting is shown directly, not from a story row. Setting both row numbers then lets the
// talk carry on from kLoginTalkRow.
void LoginScript::SpeakTodayComment() {
  TextManager* text = TextManager::Instance();
  if (!text) return;
  text->DirectDeisplayText(TextManager::kGod, StringTranslationText(LoginGreeting(today)));
  text->startNo = text->textNo = kLoginTalkRow;
}

void LoginScript::DisplayGetPanel() {
  if (GameObject* panel = GetPanel.Get()) {
    TweenArgs pop;
    pop.x = 0.9f;
    pop.y = 0.9f;
    pop.time = 0.4f;
    pop.easeType = "easeOutBack";
    panel->SetActive(true);
    Tween::ScaleFrom(*panel, pop);
    PlayEffect(SoundManager::SE_coin);
    if (GameObject* sparkle = particle_twinkle.Get()) {
      // A fresh copy each time, since a burst destroys itself when it ends. Being a child of the
      // panel, it is hidden along with it.
      GameObject& copy = GameObject::Instantiate(*sparkle, &panel->transform());
      copy.SetActive(true);
    }
    PlayEffect(SoundManager::SE_twinkle);
  }
  // Outside the panel check, so the bonus does not depend on the panel being there. The coin label
  // is refreshed afterwards to show the new total.
  if (DataManager* data = DataManager::Instance()) GrantLoginBonus(*data);
  RefreshCoinText();
  // CloseGetPanel continues the talk only in JP, so in other languages the way on is offered here
  // already.
  if (CurrentLanguage() != "JP")
    if (GameObject* ok = BtnOK.Get()) ok->SetActive(true);
}

void LoginScript::CloseGetPanel() {
  if (LoginCardScript* card = contents[today_rank].Get()) {
    // Stop the pulse before resetting the scale, or the tween would go on overwriting it and the
    // card could stay up to 5% too large.
    if (pulse_) Tween::Stop(pulse_);
    card->transform().SetLocalScale(glm::vec3(1));
  }
  pulse_ = 0;
  if (GameObject* panel = GetPanel.Get()) panel->SetActive(false);
  // In JP the god adds a remark, and the talk goes on from a row picked by today's rank.
  if (CurrentLanguage() == "JP") {
    if (TextManager* text = TextManager::Instance()) {
      text->DirectDeisplayText("", GameText("LOGIN_GOD_REMARK"));
      text->startNo = text->textNo = LoginRemarkRow(today_rank);
    }
  }
}

void LoginScript::FinishLoginTalk() {
  if (GameObject* ok = BtnOK.Get()) ok->SetActive(true);
  if (GameObject* right = rightArrow.Get()) {
    right->SetActive(true);
    // Both arrows get the same offset, so they sway in step instead of mirroring each other.
    BobSideways(*right, -10);
  }
  if (GameObject* left = leftArrow.Get()) {
    left->SetActive(true);
    BobSideways(*left, -10);
  }
}

void LoginScript::GoMain() {
  if (SystemManager* system = SystemManager::Instance()) system->ChangeScean("Main");
}

}  // namespace nimlet

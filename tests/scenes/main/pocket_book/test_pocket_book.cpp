// The pocket book in the loaded "Main" scene: the records of three generations page by
// page, swiping and the dots, calling generation 1 back, the certificates with a hint
// bought through an advertisement, the encyclopedia with its detail view, damaged
// records, and the back key.
#include <memory>
#include <string>
#include <vector>

#include "common/ad_scene_fixture.h"
#include "common/main_scene_fixture.h"
#include "core/data_manager.h"
#include "core/master_data.h"
#include "core/prefs_ex.h"
#include "online/ad_manager.h"
#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/core/screen.h"
#include "platform/render/render.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/pocket_book/pocket_book.h"
#include "scenes/main/records/record_page.h"
#include "story/text_manager.h"

namespace nimlet {
namespace {

using platform::GameObject;
using platform::PrefsStore;
namespace ui = platform::ui;

// Checks the pocket book against a store whose contents are known in advance. LoadThreeGenerations
// writes the records, kinds and certificates, loads the room and finds the book; OpenBook then
// reaches it by the same taps a player makes. From there the tests turn pages by taps, swipes or
// script commands sent through Ui, and read back texts, dots and which objects are visible. Hints
// go through the advertising network of the fixture, and their waits are measured on the wall
// clock, which is moved by hand.
constexpr const char* kRecords =
    "|1,5,Mochi,2026/01/02,4,0.8,40,20,10,120.5,80|2,23,Pico,2026/05/10,8,0.6,5,30,15,60,70|";

class PocketBookTest : public nimlet_test::AdSceneTest {
 protected:
  PocketBookTest() : AdSceneTest(1) {}

  // Three generations, the third the current nimlet (a panda); certificates 1, 5 and 12
  // held; kinds 0, 1 and 5 raised.
  void LoadThreeGenerations(const char* records = kRecords) {
    StoreAwakeNimlet(platform::WallClock::UtcTicks(), 6, 80);
    SetInt(DataManager::LATEST_NIMLET_GENERATION, 3);
    SetInt(DataManager::NOW_NIMLET_GENERATION, 3);
    SetInt(DataManager::MY_NIMLET_NO, 12);
    SetInt(DataManager::MY_NIMLET_AGE, 2);
    SetInt(DataManager::MY_LEVEL, 2);
    PrefsStore::SetString(DataManager::MY_NIMLET_NICKNAME, "Kuro");
    PrefsStore::SetFloat(DataManager::MY_LOVE_PT, 77);
    // Records are separated by "|" and start after an empty element, so index 1 is generation 1.
    // In kRecords the closing "|" leaves an empty last element at index 3, the current nimlet,
    // whose record is not written yet. The fields begin with generation, kind, nickname, birthday,
    // age and scale.
    PrefsStore::SetString(DataManager::ARRAY_NIMLET_GENERATION, records);
    std::vector<int32_t> got(70, 0), states(38, 0);
    for (int k : {0, 1, 5}) got[static_cast<size_t>(k)] = 1;
    // State 2 is a certificate already held; state 1, used in the last test, is one earned but not
    // yet presented. Index 0 is unused, so 38 entries hold numbers 1 to 37.
    for (int n : {1, 5, 12}) states[static_cast<size_t>(n)] = 2;
    PrefsEx::SetIntArray(DataManager::ARRAY_GET_NIMLET, got);
    PrefsEx::SetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT, states);
    LoadMain();
    if (HasFatalFailure()) return;
    book = PocketBook::InstanceIfAny();
    ASSERT_NE(book, nullptr);
  }

  // The menu has to be opened first and its fan given a second to slide out, because the book's
  // button sits in it.
  void OpenBook() {
    ASSERT_TRUE(Tap("Btn_Menu"));
    Seconds(1);
    ASSERT_TRUE(Tap("Btn_Menu_Pocketbook"));
    Seconds(0.5);
    ASSERT_TRUE(book->isOpen());
  }

  static std::string TextOf(const platform::Ref<ui::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }
  // Looks at the whole chain of parents: an active object under a hidden panel does not count as
  // shown.
  static bool Shown(const platform::ObjectHandle& h) { return h.Get() && h.Get()->activeInHierarchy(); }
  // Returns whether the script command was accepted, so the tests can also check refusals.
  bool Ui(const std::vector<std::string>& args) { return Command("ui", args); }

  // Which dot is lit (0-based), -1 for none or more than one.
  int LitDot() const {
    int lit = -1, count = 0;
    for (size_t i = 0; i < book->ListPageDot.size(); ++i) {
      GameObject* d = book->ListPageDot[i].Get();
      if (d && d->activeSelf() && d->GetComponent<ui::Image>()->color == book->activeDotColor) {
        lit = static_cast<int>(i);
        ++count;
      }
    }
    // Two lit dots are as wrong as none, so both give -1 and no page number can match by chance.
    return count == 1 ? lit : -1;
  }
  int ShownDots() const {
    int n = 0;
    for (const auto& d : book->ListPageDot) n += d.Get() && d.Get()->activeSelf();
    return n;
  }

  // A horizontal drag over the book's card.
  static void Swipe(float dx) {
    const glm::vec2 from = platform::Screen::CanvasToScreen({667, 520});
    platform::Input::InjectPointerDown(0, from);
    Frames();
    for (int i = 1; i <= 10; ++i) {
      platform::Input::InjectPointerMove(0, from + glm::vec2(dx * static_cast<float>(i) / 10, 0));
      Frames();
    }
    platform::Input::InjectPointerUp(0, from + glm::vec2(dx, 0));
    Frames();
  }

  // Watches the rewarded advertisement on screen to its end and closes it.
  void WatchAdvertisement() {
    ASSERT_NE(network->ShowingCard(), nullptr) << "no advertisement came";
    Seconds(1.2);
    ASSERT_TRUE(Tap("Btn_AdClose"));
    Seconds(0.7);  // paid 0.5 s after the close
  }

  // Null until LoadThreeGenerations has run, and valid only as long as that room is loaded.
  PocketBook* book = nullptr;
};

TEST_F(PocketBookTest, RecordsShowEachGenerationInOrderAndTheCurrentOneIsMarked) {
  LoadThreeGenerations();
  // Set before the book opens, because the texts are filled in when its pages are drawn.
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  OpenBook();
  RecordPage* page = book->recordPage.Get();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(book->currentTab, PocketBook::kTabRecords);
  EXPECT_EQ(book->pocketBookPage, 3) << "opens at the current generation";
  EXPECT_EQ(ShownDots(), 3);
  // Dots count from 0 and pages from 1, so page 3 lights dot 2.
  EXPECT_EQ(LitDot(), 2);
  EXPECT_EQ(TextOf(page->nimletNicknameText), "Kuro");
  EXPECT_TRUE(Shown(page->btnNow));
  EXPECT_FALSE(Shown(page->btnCall));

  struct Expect {
    int generation;
    const char *nickname, *birthday, *age, *size, *feeling, *level, *snack;
  };
  // Listed backwards because each pass taps the back arrow once, from page 3 to 2 and then 1. The
  // size fits 6 cm times the stored scale: 0.6 gives 3.6 and 0.8 gives 4.8. The snack share fits
  // the first of the three counts after the scale over their sum: 5 / (5 + 30 + 15) = 10%, and 40
  // / (40 + 20 + 10) = 57% with the fraction dropped.
  for (Expect e : {Expect{2, "Pico", "2026/05/10", "Age 8", "3.6 cm", "Cosy", "16/28", "10%"},
                   Expect{1, "Mochi", "2026/01/02", "Age 4", "4.8 cm", "Moved", "25/28", "57%"}}) {
    SCOPED_TRACE(e.generation);
    ASSERT_TRUE(Tap("BtnBack_PocketBook"));
    EXPECT_EQ(book->pocketBookPage, e.generation);
    EXPECT_EQ(LitDot(), e.generation - 1);
    // The choice between "st" and "nd" only covers the two generations in the table.
    EXPECT_EQ(TextOf(page->nimletGenerationText), std::to_string(e.generation) + (e.generation == 1 ? "st" : "nd"));
    EXPECT_EQ(TextOf(page->nimletNicknameText), e.nickname);
    EXPECT_EQ(TextOf(page->nimletBirthDayText), e.birthday);
    EXPECT_EQ(TextOf(page->nimletAgeText), e.age);
    EXPECT_EQ(TextOf(page->nimletSizeText), e.size);
    EXPECT_EQ(TextOf(page->nimletFeelingText), e.feeling);
    EXPECT_EQ(TextOf(page->nimletFeelingLevelText), e.level);
    EXPECT_EQ(TextOf(page->snackPerText), e.snack);
    EXPECT_TRUE(Shown(page->btnCall));
    EXPECT_FALSE(Shown(page->btnNow));
    // The kinds are the second field of the two records in kRecords.
    const int kind = e.generation == 1 ? 5 : 23;
    EXPECT_EQ(TextOf(page->nimletNimletText), MasterData::Get().nimletData.Row(kind).nameEn);
    ASSERT_NE(page->displaying_MyNimlet.Get(), nullptr);
    EXPECT_EQ(page->displaying_MyNimlet->shownName(), MasterData::Get().nimletData.Row(kind).nameEn)
        << "the model is dressed as its kind";
  }
  EXPECT_FALSE(book->BtnBack_PocketBook.Get()->GetComponent<ui::Button>()->interactable) << "page 1: back greyed";
}

TEST_F(PocketBookTest, SwipesAndArrowsTurnPagesAndTheDotsFollow) {
  LoadThreeGenerations();
  OpenBook();
  ASSERT_TRUE(Ui({"ChangeTabPocketBook", "3"}));
  // 53 kinds at six to a page fill eight pages and part of a ninth.
  EXPECT_EQ(ShownDots(), 9);
  EXPECT_EQ(book->pocketBookPage, 1);
  Swipe(-150);  // leftward: forward
  EXPECT_EQ(book->pocketBookPage, 2);
  EXPECT_EQ(LitDot(), 1);
  Swipe(150);
  EXPECT_EQ(book->pocketBookPage, 1);
  Swipe(-60);
  // The drag needs a minimum length, somewhere between the 60 that fails here and the 150 that
  // turned a page above.
  EXPECT_EQ(book->pocketBookPage, 1) << "a short drag turns nothing";
  Swipe(-400);
  EXPECT_EQ(book->pocketBookPage, 2) << "one turn per drag";
  ASSERT_TRUE(Ui({"ShowPage", "9"}));
  EXPECT_EQ(LitDot(), 8);
  Seconds(2);  // the page sound of before has ended
  Swipe(-150);
  EXPECT_EQ(book->pocketBookPage, 9) << "forward on the last page";
  EXPECT_EQ(audio().PlayingEffectCount(), 0) << "and no page sound";
  // Argument 0 turns back and 1 turns forward.
  ASSERT_TRUE(Ui({"FlipPage", "0"}));
  EXPECT_EQ(book->pocketBookPage, 8);
  EXPECT_TRUE(Tap("BtnNext_PocketBook"));
  EXPECT_EQ(book->pocketBookPage, 9);
  EXPECT_FALSE(Ui({"FlipPage", "sideways"})) << "a bad argument stops the script";
}

TEST_F(PocketBookTest, CallingGenerationOneBackMakesItTheNimletOfTheRoom) {
  LoadThreeGenerations();
  OpenBook();
  ASSERT_TRUE(Ui({"ShowPage", "1"}));
  ASSERT_TRUE(Tap("btnCall"));
  RecordPage* page = book->recordPage.Get();
  ASSERT_TRUE(page->isConfirmOpen());
  EXPECT_EQ(TextOf(page->confirmChangeNimletText), "「Mochi」を\n呼び出しますか？");
  ASSERT_TRUE(Tap("Btn_CallYes"));
  Seconds(2.5);  // the cover, the load and the room's start
  // The call loads the scene again, so the pointers taken before it belong to the old room and
  // must be fetched anew.
  ms = MainScript::InstanceIfAny();
  dm = DataManager::InstanceIfAny();
  ASSERT_NE(ms, nullptr);
  // The values that follow are those of record 1 in kRecords, now in the data manager as the
  // current nimlet.
  EXPECT_EQ(dm->nowNimletGeneration, 1);
  EXPECT_EQ(dm->myNimletNo, 5);
  EXPECT_EQ(dm->myNimletNickName, "Mochi");
  EXPECT_EQ(dm->myNimletAge, 4);
  EXPECT_EQ(dm->myNimletScale, 0.8f);
  EXPECT_EQ(dm->myLovePt, 120.5f);
  const std::string kind = MasterData::Get().nimletData.Row(5).nameEn;
  ASSERT_NE(ms->myNimlet.Get(), nullptr);
  EXPECT_EQ(ms->myNimlet.Get()->name(), kind) << "the room shows generation 1's nimlet";
  const std::vector<std::string> records = *PrefsEx::GetStringArray(DataManager::ARRAY_NIMLET_GENERATION);
  // The empty element at index 0 and three generations; the slot that was empty at the start is
  // now filled.
  ASSERT_EQ(records.size(), 4u);
  // Generation, kind, nickname, an empty birthday and age 2. The birthday is blank because the
  // setup never stores one, and its field must still be there or the later ones would shift.
  EXPECT_EQ(records[3].substr(0, 12), "3,12,Kuro,,2") << "generation 3 stored before it left";
  EXPECT_LT(ms->hungryTime, 5) << "the nimlet called back is fed";
}

TEST_F(PocketBookTest, DamagedAndMissingRecordsShowWhatCanBeRead) {
  // Holds one record, followed by an empty element where generation 2 would be. Its age and scale
  // are words instead of numbers.
  LoadThreeGenerations("|1,5,Mochi,x,old,big|");
  OpenBook();
  RecordPage* page = book->recordPage.Get();
  ASSERT_TRUE(Ui({"ShowPage", "2"}));
  EXPECT_EQ(TextOf(page->nimletNicknameText), "？？？") << "no record was ever written";
  EXPECT_FALSE(Shown(page->btnCall));
  // Passes if the command is refused or if it runs without opening the question; only an open
  // question is an error.
  EXPECT_FALSE(Ui({"OpenConfirmChangeNimletPopUp", "1"}) && page->isConfirmOpen());
  ASSERT_TRUE(Ui({"ShowPage", "1"}));
  EXPECT_EQ(TextOf(page->nimletNicknameText), "Mochi");
  EXPECT_EQ(TextOf(page->nimletBirthDayText), "x");
  // "old" is not a number and reads as 0. "big" leaves a size of 3.0, which at 6 cm per unit of
  // scale is a scale of 0.5. Readable fields keep their text, and the nimlet can still be called.
  EXPECT_EQ(TextOf(page->nimletAgeText), "0さい");
  EXPECT_EQ(TextOf(page->nimletSizeText), "3.0センチ");
  EXPECT_TRUE(Shown(page->btnCall));
}

TEST_F(PocketBookTest, HeldCertificatesOnTheirPagesAndAHintBoughtOnce) {
  LoadThreeGenerations();
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  OpenBook();
  ASSERT_TRUE(Tap("Tab_PocketBook2"));
  // 37 certificates at ten to a page make four pages.
  EXPECT_EQ(ShownDots(), 4);
  const MasterData& md = MasterData::Get();
  auto row = [&](int i) { return TextOf(book->achievementListText[i]); };
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    // Certificate 12 is held too but stands on the second page, so only 1 and 5 have names here. A
    // hint button belongs to every row not yet held.
    const bool held = i == 1 || i == 5;
    EXPECT_EQ(row(i), held ? md.achieveData.Row(i).nameEn : "???");
    EXPECT_EQ(Shown(book->achievementListHintBtn[i]), !held);
  }
  // Three are held and the special item comes at five, hence two more.
  EXPECT_EQ(TextOf(book->getSpecialItemText), "You hold 3 certificates. <color=yellow>2 more</color> and you get a special item!");
  ASSERT_TRUE(Ui({"FlipPage", "1"}));
  // The number is (page - 1) * 10 + row: 10 + 2 = 12.
  EXPECT_EQ(row(2), md.achieveData.Row(12).nameEn) << "certificate 12 is row 2 of page 2";
  EXPECT_EQ(row(1), "???");
  ASSERT_TRUE(Ui({"ShowPage", "4"}));
  EXPECT_EQ(row(7), "???");
  // Row 7 of page 4 is number 30 + 7 = 37, the last; the rows after it are hidden whole, by their
  // parent object.
  for (int i = 8; i <= 10; ++i) EXPECT_FALSE(Shown(book->achievementListText[i]->gameObject().transform().parent()->gameObject())) << i;

  // A held one opens the certificate; an unearned one does not.
  ASSERT_TRUE(Ui({"OpenAchevementPanel", "3"}));
  EXPECT_FALSE(Shown(book->acheivementPanel));
  ASSERT_TRUE(Ui({"ShowPage", "1"}));
  ASSERT_TRUE(Tap("achievementRow5"));
  ASSERT_TRUE(Shown(book->acheivementPanel));
  EXPECT_EQ(TextOf(book->acheivement_subtitle), "【No.5 " + md.achieveData.Row(5).nameEn + "】");
  EXPECT_FALSE(Shown(book->BtnNext_PocketBook)) << "the arrows hide under the certificate";
  PressKey("escape");
  EXPECT_FALSE(Shown(book->acheivementPanel));
  EXPECT_TRUE(book->isOpen()) << "the back key closed the certificate first";
  EXPECT_TRUE(Shown(book->BtnNext_PocketBook));

  // The hint of certificate 3 through the advertisement.
  ASSERT_TRUE(AdManager::Instance()->isLoadedReward);
  ASSERT_TRUE(Tap("achievementListHintBtn3"));
  WatchAdvertisement();
  EXPECT_EQ(row(3), md.achieveData.Row(3).hintEn);
  EXPECT_FALSE(Shown(book->achievementListHintBtn[3]));
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_HINT_ACHIEVEMENT)[3], 1);
  // Stored in whole seconds, not ticks, so the clock value is divided before comparing.
  EXPECT_EQ(PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT),
            platform::WallClock::UtcTicks() / platform::kTicksPerSecond);
  EXPECT_FALSE(book->achievementListHintBtn[4].Get()->GetComponent<ui::Button>()->interactable);

  // A second one within five minutes is refused, even when asked for directly.
  Seconds(1);
  // An advertisement must be ready, or the refusal below would prove nothing about the wait.
  ASSERT_TRUE(AdManager::Instance()->isLoadedReward);
  book->ShowVideoAchievementHint(4);
  Frames(2);
  EXPECT_EQ(network->ShowingCard(), nullptr);
  // Running frames does not bring the wait to its end, so the wall clock is moved 300 s directly.
  // The frames after it give the button time to be enabled again.
  platform::WallClock::Advance(300);
  Seconds(1.1);
  EXPECT_TRUE(book->achievementListHintBtn[4].Get()->GetComponent<ui::Button>()->interactable) << "five minutes later";
}

TEST_F(PocketBookTest, EncyclopediaShowsRaisedKindsAndSilhouettesAndTheDetail) {
  LoadThreeGenerations();
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "TW");
  OpenBook();
  ASSERT_TRUE(Ui({"ChangeTabPocketBook", "3"}));
  const MasterData& md = MasterData::Get();
  // 3 / 53 is 5.66%, shown without its fraction.
  EXPECT_EQ(TextOf(book->percentageText), "5%") << "3 of 53 kinds";
  for (int s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    // On page 1 slot s shows kind s - 1: slots count from 1, kinds from 0. Slots 1, 2 and 6 are
    // therefore the raised ones, and the others show the model "None" on a grey background.
    const int kind = s - 1;
    const bool known = kind == 0 || kind == 1 || kind == 5;
    GameObject* slot = book->zukanList[s].Get();
    ASSERT_TRUE(slot && slot->activeInHierarchy());
    ModelStage* model = book->displaying_ZukanNimlet[s].Get();
    EXPECT_EQ(model->shownName(), known ? md.nimletData.Row(kind).nameEn : "None");
    EXPECT_EQ(slot->GetComponent<ui::Image>()->color, known ? glm::vec4(1) : glm::vec4(0.5f, 0.5f, 0.5f, 1));
  }
  ASSERT_TRUE(Tap("zukanList6"));
  ASSERT_TRUE(book->isDetailOpen());
  EXPECT_EQ(TextOf(book->detailCaptionText), md.nimletData.Row(5).captionTw);
  EXPECT_EQ(TextOf(book->detailNameText), "No.5 " + md.nimletData.Row(5).nameTw);
  EXPECT_TRUE(Shown(book->detailStar[4]));
  EXPECT_FALSE(Shown(book->detailStar[5]));
  EXPECT_FALSE(Shown(book->BtnNext_PocketBook));

  // The hint of kind 5, then the hour's wait for the next.
  ASSERT_TRUE(Tap("nimletHintBtn"));
  WatchAdvertisement();
  EXPECT_EQ(PrefsEx::GetIntArray(DataManager::ARRAY_HINT_NIMLET)[5], 1);
  EXPECT_TRUE(Shown(book->nimletHintText.Get()->gameObject()));
  // The caption and name above are the Traditional Chinese ones, while the hint is taken from the
  // Japanese column.
  EXPECT_EQ(TextOf(book->nimletHintText), "【 進化のヒント 】\n" + md.nimletData.Row(5).hintJa) << "Japanese hints in Chinese";
  EXPECT_TRUE(Shown(book->preNimletImage)) << "the earlier form";
  // Argument 0 closes the detail, which brings the arrows back.
  ASSERT_TRUE(Ui({"OpenZukanDetail", "0"}));
  EXPECT_TRUE(Shown(book->BtnNext_PocketBook));
  // Slot 3 is kind 2, which was never raised, so the detail gives away neither caption nor model.
  ASSERT_TRUE(Tap("zukanList3"));
  Seconds(1.5);
  EXPECT_EQ(TextOf(book->detailCaptionText), "？？？？？？");
  EXPECT_EQ(book->displaying_MyNimlet->shownName(), "None");
  EXPECT_FALSE(book->nimletHintBtn.Get()->GetComponent<ui::Button>()->interactable);
  // Five characters such as "59:30", so the button counts down instead of offering the hint.
  EXPECT_EQ(TextOf(book->nimletHintBtnText).size(), 5u) << "a wait mm:ss";
  // Called directly, past the greyed button: the method has to check the wait itself.
  book->ShowVideoNimletHint();
  Frames(2);
  EXPECT_EQ(network->ShowingCard(), nullptr) << "refused within the hour";
}

TEST_F(PocketBookTest, TheBackKeyClosesTheQuestionThenTheBook) {
  LoadThreeGenerations();
  OpenBook();
  // Generation 2 has a record and is not the current nimlet, so its page can offer the call; page
  // 3, where the book opens, cannot.
  ASSERT_TRUE(Ui({"ShowPage", "2"}));
  ASSERT_TRUE(Ui({"OpenConfirmChangeNimletPopUp", "1"}));
  ASSERT_TRUE(book->recordPage->isConfirmOpen());
  PressKey("escape");
  EXPECT_FALSE(book->recordPage->isConfirmOpen());
  EXPECT_TRUE(book->isOpen());
  PressKey("escape");
  EXPECT_FALSE(book->isOpen());
  UIManager* u = UIManager::InstanceIfAny();
  EXPECT_TRUE(u->mainPanel.Get()->activeSelf()) << "the menu is back";
  EXPECT_FALSE(Ui({"ChangeTabPocketBook", "2"})) << "a closed book takes no page operations";
}

TEST_F(PocketBookTest, TheModelCamerasRunOnlyForTheModelsOnScreen) {
  LoadThreeGenerations();
  // Counts the cameras that draw into a texture, which is how the models reach the book's pages.
  auto modelCameras = [] {
    int n = 0;
    for (platform::Camera* c : platform::Camera::allCameras()) n += c->targetTexture != nullptr;
    return n;
  };
  // The room may have such cameras of its own, so the checks compare against the count with the
  // book closed.
  const int closed = modelCameras();
  OpenBook();
  EXPECT_EQ(modelCameras() - closed, 1) << "the record page's model";
  ASSERT_TRUE(Ui({"ChangeTabPocketBook", "3"}));
  // Exactly six also means that the record page's camera has stopped with the change of tab.
  EXPECT_EQ(modelCameras() - closed, 6) << "the six slots";
  ASSERT_TRUE(Ui({"OpenDetail", "1"}));
  EXPECT_EQ(modelCameras() - closed, 1) << "the detail's model alone (the hint of kind 0 shows no earlier form)";
  PressKey("escape");
  EXPECT_EQ(modelCameras(), closed);
}

TEST_F(PocketBookTest, TheFifthCertificateClosedInTheRoomBringsTheGodsPresent) {
  // Four certificates are held and number 9 waits to be presented, which makes it the fifth. The
  // states must be stored before the room loads, because the presentation happens at its start.
  std::vector<int32_t> states(38, 0);
  for (int n = 1; n <= 4; ++n) states[static_cast<size_t>(n)] = 2;
  states[9] = 1;  // earned while away, presented when the room starts
  PrefsEx::SetIntArray(DataManager::ARRAY_GET_ACHIEVEMENT, states);
  StoreAwakeNimlet(platform::WallClock::UtcTicks(), 6, 80);
  PrefsStore::SetString(DataManager::SETTING_LANGUAGE, "EN");
  LoadMain();
  Seconds(1.5);
  UIManager* u = UIManager::InstanceIfAny();
  ASSERT_TRUE(Shown(u->acheivementPanel)) << "the certificate is presented";
  EXPECT_FALSE(u->mainPanel.Get()->activeSelf());
  // The god's present comes from closing the certificate, so the talk is checked only after this
  // tap.
  ASSERT_TRUE(Tap("Btn_CloseCertificate"));
  EXPECT_FALSE(Shown(u->acheivementPanel));
  EXPECT_TRUE(u->mainPanel.Get()->activeSelf()) << "the menu is back";
  TextManager* tm = TextManager::InstanceIfAny();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->nextText, "Congratulations on getting\n5 certificates! Here is a\n“Mofu-Ranger figure” for you!");
  EXPECT_EQ(tm->textNo, 150) << "the talk goes on with the figures in the shop";
}

}  // namespace
}  // namespace nimlet

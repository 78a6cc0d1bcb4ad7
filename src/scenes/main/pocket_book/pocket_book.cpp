// The pocket book: tabs, pages and dots, the certificate list and its hints, the
// encyclopedia and its detail view, and closing the certificate pop-up.
#include "scenes/main/pocket_book/pocket_book.h"

#include <algorithm>
#include <optional>

#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/localization.h"
#include "core/master_data.h"
#include "core/pocket_book_rules.h"
#include "core/prefs_ex.h"
#include "core/text_table.h"
#include "online/ad_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "scenes/main/pocket_book/book_look.h"
#include "scenes/main/pocket_book/book_widgets.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/records/record_page.h"
#include "scenes/main/room_effects.h"
#include "services/sound_manager.h"
#include "services/system_manager.h"
#include "story/text_manager.h"

namespace nimlet {

using platform::GameObject;
using platform::PrefsStore;
namespace ui = platform::ui;
namespace rules = PocketBookRules;

namespace {


void Refuse() {
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_duck[2]);
}

// UTC in whole seconds, used both for the stored hint times and for comparing with them, so a
// change of time zone does not alter a wait.
int64_t NowSeconds() { return rules::TicksToSeconds(platform::WallClock::UtcTicks()); }

// Without an ad manager this is false, the same answer as for a video that has not loaded.
bool AdLoaded() {
  AdManager* ad = AdManager::InstanceIfAny();
  return ad && ad->isLoadedReward;
}

bool BatterySaving() { return PrefsEx::GetBool(DataManager::SETTING_BATTERY_SAVING_MODE); }

// Element i of a stored int array, 0 when the array is shorter.
int32_t StoredAt(const char* key, int i) {
  const std::vector<int32_t> values = PrefsEx::GetIntArray(key);
  return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0;
}

// An empty reference is skipped, so a page can be filled even when one of its texts does not
// exist.
void SetText(platform::Ref<ui::Text>& t, const std::string& s) {
  if (ui::Text* x = t.Get()) x->text = s;
}


// Arrows and hint buttons are dimmed through their opacity group and locked.
void SetButton(const platform::ObjectHandle& h, bool enabled, float dimmed) {
  GameObject* o = h.Get();
  if (!o) return;
  if (auto* b = o->GetComponent<ui::Button>()) b->interactable = enabled;
  if (auto* g = o->GetComponent<ui::CanvasGroup>()) g->alpha = enabled ? 1 : dimmed;
}

// A kind beyond the end of the saved array counts as unknown, as does one with a count of 0.
bool KindKnown(int kind) {
  DataManager* dm = DataManager::InstanceIfAny();
  return dm && kind >= 0 && static_cast<size_t>(kind) < dm->getNimlet.size() && dm->getNimlet[static_cast<size_t>(kind)] > 0;
}

// The certificate hint buttons go dark while they wait (the button's own tint is its
// press feedback, so the colour carries this).
glm::vec4 HintButtonColor(bool available) {
  // Only the three colour parts are scaled to a fifth; alpha stays 1, so the button turns dark
  // rather than see-through.
  return available ? BookLook::kHintColor : glm::vec4(glm::vec3(BookLook::kHintColor) * 0.2f, 1);
}

int HeldCertificates() {
  DataManager* dm = DataManager::InstanceIfAny();
  return dm ? rules::CountHeld(dm->getAchievement) : 0;
}

}  // namespace

void PocketBook::RegisterRewards() {
  if (AdManager* ad = AdManager::Instance()) {
    // The handlers may run long after this call, so they hold a Ref and check it; a book destroyed
    // in the meantime is then skipped.
    platform::Ref<PocketBook> self = this;
    ad->SetRewardHandler(RewardType::RewardType_NimletHint, gameObject(), [self] {
      if (PocketBook* b = self.Get()) b->AddNimletHintReward();
    });
    ad->SetRewardHandler(RewardType::RewardType_AchivementHint, gameObject(), [self] {
      if (PocketBook* b = self.Get()) b->AddAchievementHintReward();
    });
    ad->SetVideoButtonRefresh(gameObject(), [self] {
      if (PocketBook* b = self.Get()) b->CheckAchievementVideoState();
    });
  }
}

void PocketBook::Update() {
  if (!isOpen()) return;
  // Once a second the hint buttons catch up with the clock and the advertisement.
  secondTimer_ += platform::Time::deltaTime();
  // The timer goes back to 0 and the excess is dropped: 1.02 seconds counts as one check, and the
  // next comes at least a full second later.
  if (secondTimer_ < 1) return;
  secondTimer_ = 0;
  CheckNimletHintVideoState();
  CheckAchievementVideoState();
}

bool PocketBook::isOpen() const {
  // Looks at the panel's own switch, which OpenPocketBook() sets, and not at whether its parents
  // are active.
  const GameObject* p = pocketBookPanel.Get();
  return p && p->activeSelf();
}

// ---- the book ----

void PocketBook::OpenPocketBook() {
  GameObject* panel = pocketBookPanel.Get();
  DataManager* dm = DataManager::InstanceIfAny();
  if (!panel || !dm) return;
  UIManager* u = UIManager::InstanceIfAny();
  // One call both opens and closes, depending on the panel's state. BackPocketBook() relies on
  // this to close the book.
  if (!panel->activeSelf()) {
    // The page limits are read again at each opening, since generations may have been added. At
    // least one page remains, even for generation 0.
    maxPage_babybook = std::max(1, dm->latestNimletGeneration);
    // Certificates are rows 1 on; a page holds ten.
    maxPage_achievement = std::max(1, rules::PageCount(GameTables::AchievementRows() - 1, rules::kCertificatesPerPage));
    maxPage_zukan = rules::kZukanPages;
    panel->SetActive(true);
    currentTab = 0;
    pocketBookPage = dm->nowNimletGeneration;
    // Needs the limits set above: it counts the dots from them and then shows the page of the
    // present generation.
    ChangeTabPocketBook(kTabRecords);
    if (ui::Image* back = pocketBookBackdrop.Get()) {
      back->color.a = 0;
      // The fade runs on after this call returns, so it holds a Ref and stops writing if the
      // backdrop is destroyed.
      platform::Ref<ui::Image> br = back;
      platform::TweenArgs args;
      args.time = 0.3f;
      args.easeType = "linear";
      platform::Tween::ValueTo(back->gameObject(), 0.0f, 0.58f, args, [br](float a) {
        if (ui::Image* b = br.Get()) b->color.a = a;
      });
    }
    // The room's main panel is hidden while the book is open; the closing branch brings it back.
    if (u) SetActive(u->mainPanel, false);
    if (GameObject* card = pocketBookCard.Get()) {
      card->SetActive(false);
      SystemManager::PopUpPanel(*card, true);
    }
    if (AdManager* ad = AdManager::InstanceIfAny()) ad->HideBanner();
  } else {
    // Closing first ends what lies over the pages: an open confirmation and the tween on the
    // heart.
    if (RecordPage* r = recordPage.Get()) {
      if (r->isConfirmOpen()) r->OpenConfirmChangeNimletPopUp(false);
      if (ui::Image* heart = r->feelingImage.Get()) platform::Tween::Stop(heart->gameObject());
    }
    OpenZukanDetail(false);
    // No slot or record model is kept while the book is closed; the next opening builds them again
    // through ShowPage().
    ClearModels();
    pocketBookPage = 0;
    if (u) SetActive(u->mainPanel, true);
    panel->SetActive(false);
  }
}

int PocketBook::PageCountOfTab() const {
  // Uses the limits stored by OpenPocketBook(). A number that is no tab, such as 0, counts as one
  // page.
  switch (currentTab) {
    case kTabRecords: return maxPage_babybook;
    case kTabCertificates: return maxPage_achievement;
    case kTabZukan: return maxPage_zukan;
    default: return 1;
  }
}

void PocketBook::ChangeTabPocketBook(int _no) {
  // Checked before anything moves, so a wrong number leaves the present tab and page as they were.
  if (_no < kTabRecords || _no > kTabZukan) {
    platform::LogError("pocket book: no tab " + std::to_string(_no));
    return;
  }
  DataManager* dm = DataManager::InstanceIfAny();
  for (int i = 1; i <= 3; ++i) {
    GameObject* tab = Tab_PocketBook[i].Get();
    if (!tab) continue;
    // Ends a move still running from an earlier tap; otherwise two tweens would pull the same tab
    // to different heights.
    platform::Tween::Stop(*tab);
    platform::TweenArgs args;
    // The chosen tab goes to kTabUp and the others back to 0, both measured from their parent.
    args.y = i == _no ? kTabUp : 0;
    args.time = 0.4f;
    args.easeType = "easeOutBack";
    args.isLocal = true;
    platform::Tween::MoveTo(*tab, args);
  }
  // Must come before PageCountOfTab(), which counts the pages of currentTab.
  currentTab = _no;

  // One dot per page of the tab.
  const int pages = PageCountOfTab();
  GameObject* box = pageDotBox.Get();
  GameObject* model = pageDotModel.Get();
  // Dots are kept and reused. Going from a tab of 5 pages to one of 12 makes 7 more; going back
  // hides those 7 in the loop below.
  while (box && model && static_cast<int>(ListPageDot.size()) < pages) {
    GameObject& dot = GameObject::Instantiate(*model, &box->transform());
    dot.SetName("pageDot" + std::to_string(ListPageDot.size() + 1));
    ListPageDot.push_back(dot);
  }
  for (size_t i = 0; i < ListPageDot.size(); ++i) {
    if (GameObject* dot = ListPageDot[i].Get()) {
      dot->SetActive(static_cast<int>(i) < pages);
      // Everything starts in the inactive colour; ShowPage() at the end lights the dot of the page
      // shown.
      if (auto* image = dot->GetComponent<ui::Image>()) image->color = inactiveDotColor;
    }
  }
  // Above 20 dots the gap shrinks so that the row does not grow as fast: 20 pages keep a gap of
  // 20, and 30 pages get about 17.1.
  if (box)
    if (auto* grid = box->GetComponent<ui::GridLayoutGroup>())
      grid->spacing.x = pages > 20 ? 20 - static_cast<float>(pages - 20) * 0.2857143f : 20;

  ClearModels();
  // Closing the detail view switches the slot views, the arrows and the completion badge back on,
  // so the new tab does not start with them hidden.
  OpenZukanDetail(false);
  SetActive(nimletPage, _no == kTabRecords);
  SetActive(achievementPage, _no == kTabCertificates);
  SetActive(zukanPage, _no == kTabZukan);

  // Records open at the present generation, the other tabs at page 1. Without a DataManager
  // records open at page 1 too.
  const int page = _no == kTabRecords && dm ? dm->nowNimletGeneration : 1;
  if (_no == kTabCertificates) SetText(getSpecialItemText, rules::CertificateProgressText(HeldCertificates()));
  if (_no == kTabZukan && dm)
    SetText(percentageText, std::to_string(rules::KnownPercentage(dm->getNimlet)) + "%");
  ShowPage(page, 0);
}

void PocketBook::FlipPage(bool _next) {
  // A swipe arrives here whether or not the arrows are visible, so whatever can lie over the page
  // has to be checked: the detail view, the certificate panel and the confirmation.
  if (!isOpen() || isDetailOpen()) return;
  if (GameObject* cert = acheivementPanel.Get(); cert && cert->activeSelf()) return;
  if (RecordPage* r = recordPage.Get(); r && r->isConfirmOpen()) return;
  const int pages = PageCountOfTab();
  const int page = rules::TurnPage(pocketBookPage, pages, _next);
  // At the first or last page the number may come back unchanged; then nothing is redrawn and no
  // page sound plays.
  if (page == pocketBookPage) return;
  // The direction is 1 for forward and -1 for back. Only the record page uses it; the other tabs
  // just show their new page.
  ShowPage(page, _next ? 1 : -1);
  PlayEffect(SoundManager::SE_page);
}

void PocketBook::ShowPage(int _page, int _flip) {
  pocketBookPage = _page;
  // This also brings pocketBookPage into the tab's range, so the steps below must read
  // pocketBookPage and not _page.
  DisplayArrow();
  // Dot i belongs to page i + 1: on page 3 the dot at index 2 is lit.
  for (size_t i = 0; i < ListPageDot.size(); ++i)
    if (GameObject* dot = ListPageDot[i].Get())
      if (auto* image = dot->GetComponent<ui::Image>())
        image->color = static_cast<int>(i) == pocketBookPage - 1 ? activeDotColor : inactiveDotColor;
  switch (currentTab) {
    case kTabRecords:
      if (RecordPage* r = recordPage.Get()) r->ShowGeneration(pocketBookPage, _flip);
      break;
    case kTabCertificates: ShowCertificatePage(pocketBookPage); break;
    case kTabZukan: ShowZukanPage(pocketBookPage); break;
    default: break;
  }
}

// Draws the present page again without a turn, for when its stored data has changed.
void PocketBook::UpdatePage() { ShowPage(pocketBookPage, 0); }

void PocketBook::DisplayArrow() {
  const int pages = PageCountOfTab();
  // Corrects the page before the arrows are judged, so a number out of range cannot unlock both
  // the wrong arrow and a page that does not exist.
  pocketBookPage = rules::ClampPage(pocketBookPage, pages);
  // On page 1 of 4 the next arrow works and the back arrow is locked at opacity 0.2; with a single
  // page both are locked.
  SetButton(BtnNext_PocketBook, pocketBookPage < pages, 0.2f);
  SetButton(BtnBack_PocketBook, pocketBookPage > 1, 0.2f);
}

// Changes visibility only. Which arrow is locked stays with DisplayArrow(), so code that shows the
// arrows again calls both.
void PocketBook::ShowArrows(bool shown) {
  SetActive(BtnNext_PocketBook, shown);
  SetActive(BtnBack_PocketBook, shown);
}

// The earlier form's model in the detail view is not among these; OpenZukanDetail(false) clears
// that one.
void PocketBook::ClearModels() {
  for (int s = 1; s <= 6; ++s)
    if (ModelStage* m = displaying_ZukanNimlet[s].Get()) m->Clear();
  if (ModelStage* m = displaying_MyNimlet.Get()) m->Clear();
  if (RecordPage* r = recordPage.Get()) r->ClearModel();
}

// ---- certificates ----

void PocketBook::ShowCertificatePage(int page) {
  const MasterData& md = MasterData::Get();
  const std::string lang = CurrentLanguage();
  DataManager* dm = DataManager::InstanceIfAny();
  // Holds one entry for each of the ten rows, with 0 for a row that has no certificate.
  const std::vector<int> numbers = rules::CertificatesOnPage(page, GameTables::AchievementRows());
  for (int i = 0; i < rules::kCertificatesPerPage; ++i) {
    ui::Text* text = achievementListText[i + 1].Get();
    if (!text) continue;
    // The text's parent is the row itself, which carries the background picture, the
    // AchievementInfo and the number label.
    GameObject* row = text->transform().parent() ? &text->transform().parent()->gameObject() : nullptr;
    const int n = numbers[static_cast<size_t>(i)];
    // On a last page with 4 certificates, 4 rows are filled and the other 6 are emptied and hidden
    // here.
    if (n == 0) {
      text->text.clear();
      if (row) row->SetActive(false);
      continue;
    }
    // A number beyond the saved array counts as not held, so the size is tested before the entry
    // is read.
    const bool held = dm && static_cast<size_t>(n) < dm->getAchievement.size() &&
                      rules::IsHeld(dm->getAchievement[static_cast<size_t>(n)]);
    // Null when the table is shorter than the row count; a held row then has an empty name and
    // another shows the unknown text.
    const AchieveParam* param = n < static_cast<int>(md.achieveData.size()) ? &md.achieveData.Row(n) : nullptr;
    ui::Image* picture = row ? row->GetComponent<ui::Image>() : nullptr;
    if (held) {
      text->text = param ? param->Name(lang) : "";
      if (picture) picture->color = glm::vec4(1);
      text->color = BookLook::kHeldInk;
      SetActive(achievementListHintBtn[i + 1], false);
    } else {
      if (picture) picture->color = glm::vec4(0.5f, 0.5f, 0.5f, 1);
      text->color = glm::vec4(1);
      // Three states follow: held shows the name, hinted shows the hint, and the rest show the
      // unknown text with a hint button.
      const bool hinted = StoredAt(DataManager::ARRAY_HINT_ACHIEVEMENT, n) == 1;
      text->text = hinted && param ? param->Hint(lang) : GameText("UNKNOWN_SHORT");
      SetActive(achievementListHintBtn[i + 1], !hinted);
    }
    if (row) {
      row->SetActive(true);
      // Rows are reused from page to page and their taps act on myNo, so it must be renewed with
      // the text.
      if (auto* info = row->GetComponent<AchievementInfo>()) info->myNo = n;
      if (ui::Text* no = row->transform().Find("achievementNo")
                             ? row->transform().Find("achievementNo")->gameObject().GetComponent<ui::Text>()
                             : nullptr)
      {
        no->text = "No." + std::to_string(n);
        no->color = held ? BookLook::kBorder : glm::vec4(1, 1, 1, 0.85f);
      }
    }
  }
  // Hint buttons that have just appeared get their state now instead of at the next check in
  // Update().
  CheckAchievementVideoState();
}

void PocketBook::CheckAchievementVideoState() {
  // Stays empty until a first reward has stored its time, so "no hint yet" is told apart from a
  // time of 0.
  std::optional<int64_t> last;
  if (PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT))
    last = PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT);
  // A single stored time serves all certificates, so one answer holds for every hint button on the
  // page.
  const bool available = rules::AchievementHintAvailable(NowSeconds(), last, AdLoaded());
  for (int i = 1; i <= rules::kCertificatesPerPage; ++i) {
    GameObject* b = achievementListHintBtn[i].Get();
    if (!b) continue;
    if (auto* button = b->GetComponent<ui::Button>()) button->interactable = available;
    if (auto* image = b->GetComponent<ui::Image>()) image->color = HintButtonColor(available);
  }
}

void PocketBook::ShowVideoAchievementHint(int no) {
  std::optional<int64_t> last;
  if (PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT))
    last = PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT);
  // The buttons are locked during the cool-down; a request that comes anyway is refused.
  if (no < 1 || no >= GameTables::AchievementRows() || !rules::AchievementHintAvailable(NowSeconds(), last, AdLoaded())) {
    Refuse();
    return;
  }
  // The reward handler receives no number, so the certificate is remembered here for
  // AddAchievementHintReward(), which runs once the video is rewarded.
  achievementHintNo = no;
  if (AdManager* ad = AdManager::Instance()) ad->ShowRewardVideo(RewardType::RewardType_AchivementHint);
}

void PocketBook::AddAchievementHintReward() {
  const int no = achievementHintNo;
  if (no < 1 || no >= GameTables::AchievementRows()) {
    platform::LogError("certificate hint reward for no certificate " + std::to_string(no));
    return;
  }
  std::vector<int32_t> hints = PrefsEx::GetIntArray(DataManager::ARRAY_HINT_ACHIEVEMENT);
  // Grows the saved array to one entry per row, with new entries at 0. The check above keeps no
  // below the row count, so the write stays in bounds.
  if (hints.size() < static_cast<size_t>(GameTables::AchievementRows())) hints.resize(static_cast<size_t>(GameTables::AchievementRows()));
  hints[static_cast<size_t>(no)] = 1;
  PrefsEx::SetIntArray(DataManager::ARRAY_HINT_ACHIEVEMENT, hints);
  // The redraw reads the hint back from the store, so it must follow SetIntArray. If the book is
  // closed or on another tab, the hint is just saved and appears when the page is next shown.
  if (isOpen() && currentTab == kTabCertificates) UpdatePage();
  PlayEffect(SoundManager::SE_coin);
  PrefsEx::SetLong(DataManager::LAST_MOVIE_TIME_FOR_ACHIEVEMENT, NowSeconds());
  // The redraw ran before the new time was stored and may have left the buttons open, so they are
  // locked here directly.
  for (int i = 1; i <= rules::kCertificatesPerPage; ++i) {
    GameObject* b = achievementListHintBtn[i].Get();
    if (!b) continue;
    if (auto* button = b->GetComponent<ui::Button>()) button->interactable = false;
    if (auto* image = b->GetComponent<ui::Image>()) image->color = HintButtonColor(false);
  }
}

void PocketBook::OpenAchevementPanel(int no) {
  DataManager* dm = DataManager::InstanceIfAny();
  GameObject* panel = acheivementPanel.Get();
  // Only a held certificate opens. The range is tested first, as the entry is read in the same
  // condition.
  if (!dm || !panel || no < 1 || static_cast<size_t>(no) >= dm->getAchievement.size() ||
      !rules::IsHeld(dm->getAchievement[static_cast<size_t>(no)]))
    return;
  SetText(acheivement_subtitle, DataManager::CertificateTitle(no));
  SetText(acheivement_text, DataManager::CertificateBody(no));
  SystemManager::PopUpPanel(*panel, true);
  // The arrows stay away while the panel is open; CloseAchevementPanel() brings them back.
  ShowArrows(false);
}

// Closes the panel in both places it can appear: over the book, and in the room after a new
// certificate. It gets the panel from UIManager, so no book is needed.
void CloseAchevementPanel() {
  UIManager* u = UIManager::InstanceIfAny();
  if (GameObject* panel = u ? u->acheivementPanel.Get() : nullptr) SystemManager::PopUpPanel(*panel, false);
  PocketBook* book = PocketBook::InstanceIfAny();
  // Inside the book only the arrows return; leaving here keeps the room's music, main panel and
  // talk untouched.
  if (book && book->isOpen()) {
    book->ShowArrows(true);
    book->DisplayArrow();
    return;
  }
  // A new certificate was presented in the room.
  DataManager* dm = DataManager::InstanceIfAny();
  if (SoundManager* s = SoundManager::InstanceIfAny()) {
    // The music that returns depends on whether the nimlet is asleep; without a DataManager it is
    // the main tune.
    s->StartCoroutine(s->FadeInBGM(dm && dm->isSleeping ? SoundManager::BGM_sleep : SoundManager::BGM_main, 2));
    s->PlaySE(SoundManager::SE_coin);
  }
  if (u) SetActive(u->mainPanel, true);
  MainScript* ms = MainScript::InstanceIfAny();
  // During an evolution the closing ends here, and no talk about a present starts.
  if (ms && ms->isEvolutionTime) return;
  // Chosen by the number of certificates held; an empty message means there is nothing to say at
  // this count.
  const std::string message = rules::PresentMessage(HeldCertificates());
  if (message.empty()) return;
  if (TextManager* tm = TextManager::InstanceIfAny()) {
    tm->DirectDeisplayText(TextManager::kGod, message);
    tm->startNo = tm->textNo = 150;  // the talk goes on with the figures in the shop
  }
  PlayEffect(SoundManager::SE_coin);
}

// ---- encyclopedia ----

void PocketBook::ShowZukanPage(int page) {
  const MasterData& md = MasterData::Get();
  const std::string lang = CurrentLanguage();
  const std::vector<int> kinds = rules::KindsOnPage(page);
  for (int s = 1; s <= rules::kKindsPerPage; ++s) {
    GameObject* slot = zukanList[s].Get();
    if (!slot) continue;
    ZukanInfo* info = slot->GetComponent<ZukanInfo>();
    // Slots are numbered from 1 and the list from 0, so slot 1 shows the first kind of the page.
    const int k = kinds[static_cast<size_t>(s - 1)];
    // A kind outside the table or without an English name has no entry: its texts are emptied and
    // the slot is hidden, while the later slots are still filled.
    if (k >= static_cast<int>(md.nimletData.size()) || md.nimletData.Row(k).nameEn.empty()) {
      platform::Log("データがありません");
      if (info) {
        SetText(info->noText, "");
        SetText(info->nameText, "");
      }
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    const bool known = KindKnown(k);
    if (ModelStage* stage = displaying_ZukanNimlet[s].Get()) {
      stage->Show(k, known, NotYetMat, 1);
      GameObject& view = stage->gameObject();
      // The views are reused, so a drop still running from the page before would go on moving this
      // one. It is stopped and the view put back at its resting place.
      platform::Tween::Stop(view);
      view.transform().SetLocalPosition(glm::vec3(0, 0, 0));
      // Unknown kinds, and all kinds in battery saving mode, stay at the resting place set above
      // without a drop.
      if (known && !BatterySaving()) {
        view.transform().SetLocalPosition({0, -50, 0});  // 50 higher on the canvas
        platform::TweenArgs args;
        args.y = 0;
        // Each view draws its own time, between 0.6 and 1.5 seconds, so the models of a page do
        // not land together.
        args.time = platform::Random::Range(0.6f, 1.5f);
        args.easeType = "easeOutBounce";
        args.isLocal = true;
        platform::Tween::MoveTo(view, args);
      }
    }
    if (auto* picture = slot->GetComponent<ui::Image>())
      picture->color = known ? glm::vec4(1) : glm::vec4(0.5f, 0.5f, 0.5f, 1);
    // OpenDetail() on the slot reads myNimletNo when tapped, so the number must change along with
    // the model.
    if (info) {
      info->myPosNo = s;
      info->myNimletNo = k;
      SetText(info->noText, "No." + std::to_string(k));
      if (ui::Text* no = info->noText.Get()) no->color = known ? BookLook::kBorder : glm::vec4(1, 1, 1, 0.85f);
      SetText(info->nameText, known ? md.nimletData.Row(k).Name(lang) : GameText("UNKNOWN_LONG"));
    }
  }
}

bool PocketBook::isDetailOpen() const {
  const GameObject* d = nimletDetailBox.Get();
  return d && d->activeSelf();
}

void PocketBook::OpenZukanDetail(bool _open) {
  GameObject* detail = nimletDetailBox.Get();
  if (!detail) return;
  if (_open) {
    ShowArrows(false);
  } else {
    // Closing a closed view does nothing, which lets the tab change and the closing of the book
    // call this without asking first.
    if (!detail->activeSelf()) return;
    ShowArrows(true);
    DisplayArrow();
    // Both models of the detail view are destroyed on closing; UpdateZukanDetail() builds them
    // anew for the next kind.
    if (ModelStage* m = displaying_MyNimlet.Get()) m->Clear();
    if (ModelStage* m = preNimletSprite.Get()) m->Clear();
  }
  // The slot views are switched off behind the detail view, which also stops their cameras through
  // ModelStage::OnDisable().
  for (int s = 1; s <= 6; ++s)
    if (ModelStage* m = displaying_ZukanNimlet[s].Get()) m->gameObject().SetActive(!_open);
  // The completion badge stands above the page, where the detail view does not reach.
  if (ui::Text* t = percentageText.Get())
    if (platform::Transform* box = t->transform().parent()) box->gameObject().SetActive(!_open);
  detail->SetActive(_open);
  // Has to follow SetActive: the check returns at once while the box is inactive, so the one made
  // during UpdateZukanDetail() had no effect on a closed view.
  if (_open) CheckNimletHintVideoState();
}

void PocketBook::UpdateZukanDetail(int nimletNum) {
  const MasterData& md = MasterData::Get();
  if (nimletNum < 0 || nimletNum >= static_cast<int>(md.nimletData.size())) {
    platform::LogError("pocket book: no kind " + std::to_string(nimletNum));
    return;
  }
  // Kept for the hint: the video request and its reward both act on this number, and a refused
  // kind leaves it unchanged.
  currentDetailNimletNum = nimletNum;
  const bool known = KindKnown(nimletNum);
  if (ModelStage* m = displaying_MyNimlet.Get()) {
    // Set before Show(), which applies yaw at once. The model faces the camera at 180, so 120
    // turns it 60 degrees away.
    m->yaw = 120;  // turned a little aside, as a portrait
    m->Show(nimletNum, known, NotYetMat, 1);
  }
  if (ui::Text* t = nimletHintText.Get()) t->gameObject().SetActive(false);
  UpdateNimletHint();
  const std::string lang = CurrentLanguage();
  const NimletParam& kind = md.nimletData.Row(nimletNum);
  const std::string name = known ? kind.Name(lang) : "";
  SetText(detailNameText, "No." + std::to_string(nimletNum) + " " + name);
  SetText(detailCaptionText, known ? kind.Caption(lang) : GameText("UNKNOWN_LONG"));
  // A kind not yet known shows no stars. With 3 stars the loop below switches on stars 1 to 3 and
  // hides 4 and 5.
  const int stars = known ? rules::RarityStars(nimletNum) : 0;
  for (int k = 1; k <= 5; ++k) SetActive(detailStar[k], stars >= k);
}

void PocketBook::UpdateNimletHint() {
  const int n = currentDetailNimletNum;
  const MasterData& md = MasterData::Get();
  const std::string lang = CurrentLanguage();
  // An entry of 1 means the hint has been granted: the text and the earlier form take the place of
  // the button. Otherwise both are hidden and the button is offered.
  if (StoredAt(DataManager::ARRAY_HINT_NIMLET, n) == 1) {
    // A kind with no earlier form has the whole picture hidden.
    const std::optional<int> earlier = rules::EarlierForm(n);
    SetActive(preNimletImage, earlier.has_value());
    if (earlier && *earlier < static_cast<int>(md.nimletData.size())) {
      if (ModelStage* m = preNimletSprite.Get()) m->Show(*earlier, true, NotYetMat, 1);
      const std::string name = md.nimletData.Row(*earlier).Name(lang);
      SetText(preNimletText, GameText("BOOK_GROWN_FROM", {{"kind", name}}));
    }
    const NimletParam& kind = md.nimletData.Row(n);
    // Stays empty for kind 0, which is not offered a hint button in the other branch either.
    std::string hint;
    if (n != 0)
      // The hints exist in Japanese and English only; the heading goes with its hint.
      hint = TextIn(lang == "EN" ? "EN" : "JP", "BOOK_EVOLUTION_HINT", {{"hint", kind.Hint(lang)}});
    SetText(nimletHintText, hint);
    if (ui::Text* t = nimletHintText.Get()) t->gameObject().SetActive(true);
    SetActive(nimletHintBtn, false);
  } else {
    SetActive(preNimletImage, false);
    if (ui::Text* t = nimletHintText.Get()) t->gameObject().SetActive(false);
    SetActive(nimletHintBtn, n != 0);
    CheckNimletHintVideoState();
  }
}

void PocketBook::CheckNimletHintVideoState() {
  // Until a first reward has stored its time there is no wait to show, and the button keeps the
  // text and state it already has.
  if (!isDetailOpen() || !PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_NIMLET)) return;
  const rules::HintButton b =
      rules::NimletHintButton(NowSeconds(), PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_NIMLET), AdLoaded());
  // Text and lock come from the same result, so the wording cannot disagree with whether the
  // button works.
  SetText(nimletHintBtnText, b.text);
  SetButton(nimletHintBtn, b.available, 0.5f);
}

void PocketBook::ShowVideoNimletHint() {
  const int n = currentDetailNimletNum;
  // With no stored time no hint has been rewarded yet, so there is no wait to test.
  const bool cooling = PrefsStore::HasKey(DataManager::LAST_MOVIE_TIME_FOR_NIMLET) &&
                       !rules::NimletHintButton(NowSeconds(), PrefsEx::GetLong(DataManager::LAST_MOVIE_TIME_FOR_NIMLET),
                                                AdLoaded())
                            .available;
  // The button is locked during the cool-down; a request that comes anyway is refused.
  if (!isDetailOpen() || n <= 0 || cooling || StoredAt(DataManager::ARRAY_HINT_NIMLET, n) == 1) {
    Refuse();
    return;
  }
  if (AdManager* ad = AdManager::Instance()) ad->ShowRewardVideo(RewardType::RewardType_NimletHint);
}

void PocketBook::AddNimletHintReward() {
  // The reward goes to the kind the detail view holds at this moment, the last one accepted by
  // UpdateZukanDetail().
  const int n = currentDetailNimletNum;
  if (n < 0 || n >= GameTables::KindCount()) {
    platform::LogError("kind hint reward for no kind " + std::to_string(n));
    return;
  }
  std::vector<int32_t> hints = PrefsEx::GetIntArray(DataManager::ARRAY_HINT_NIMLET);
  // Grows the saved array to one entry per kind before the write; the range check above keeps n
  // inside it.
  if (hints.size() < static_cast<size_t>(GameTables::KindCount())) hints.resize(static_cast<size_t>(GameTables::KindCount()));
  hints[static_cast<size_t>(n)] = 1;
  PrefsEx::SetIntArray(DataManager::ARRAY_HINT_NIMLET, hints);
  // Reads the hint back from the store, so it must come after SetIntArray; it then swaps the
  // button for the text.
  UpdateNimletHint();
  PlayEffect(SoundManager::SE_coin);
  // Starts the wait for the next hint, which applies to all kinds together.
  PrefsEx::SetLong(DataManager::LAST_MOVIE_TIME_FOR_NIMLET, NowSeconds());
  if (GameObject* b = nimletHintBtn.Get())
    if (auto* button = b->GetComponent<ui::Button>()) button->interactable = false;
}

// ---- the back key ----

bool PocketBook::BackPocketBook() {
  // One press closes one layer, the topmost first. The certificate panel is tested before the
  // book, since it can also be open in the room while the book is closed.
  if (GameObject* cert = acheivementPanel.Get(); cert && cert->activeSelf()) {
    CloseAchevementPanel();
    return true;
  }
  // False tells the caller that the press was not used here.
  if (!isOpen()) return false;
  if (RecordPage* r = recordPage.Get(); r && r->isConfirmOpen()) {
    r->OpenConfirmChangeNimletPopUp(false);
    return true;
  }
  // The book is known to be open at this point, so the toggle closes it, along with a detail view
  // that is still open.
  OpenPocketBook();
  return true;
}

}  // namespace nimlet

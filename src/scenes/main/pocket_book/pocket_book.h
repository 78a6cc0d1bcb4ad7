// PocketBook: the full-screen book over the main room with three tabs: the nimlet
// records (one page per generation, records/record_page.h), the certificates (ten a
// page) and the encyclopedia of kinds (six a page, with a detail view). Pages turn with
// the arrows or a swipe; the dots show where the reader is. Hints to unknown kinds and
// unearned certificates are unlocked by a rewarded advertisement, at most once an hour
// and once every five minutes. Also the certificate pop-up's closing, shared with the
// presentation of a new certificate in the room, and the god's present for every fifth.
//
// Contract:
// - One per "Main" scene, made by BuildPocketBook (pocket_book_view.h), which fills the
//   handles; every handle may be empty and an operation skips what it lacks.
// - Arrays numbered from 1 (tabs, rows, slots, stars) leave element 0 unused.
// - Canvas units, y down. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/core/singleton_component.h"
#include "platform/ui/ui.h"

namespace platform {
struct Material;
}

namespace nimlet {

class ModelStage;
class RecordPage;

class PocketBook : public platform::SingletonComponent<PocketBook> {
 public:
  // Tabs of the book.
  static constexpr int kTabRecords = 1, kTabCertificates = 2, kTabZukan = 3;
  // Local y of a tab: the chosen one stands 15 higher.
  static constexpr float kTabUp = -15;

  // ---- state ----
  int pocketBookPage = 0;
  int currentTab = 0;
  int maxPage_babybook = 0, maxPage_achievement = 0, maxPage_zukan = 0;
  int achievementHintNo = 0;
  int currentDetailNimletNum = 0;
  glm::vec4 inactiveDotColor{0, 0, 0, 0.4f};
  glm::vec4 activeDotColor{1, 1, 1, 1};

  // ---- the book ----
  platform::ObjectHandle pocketBookPanel, pocketBookCard;
  platform::Ref<platform::ui::Image> pocketBookBackdrop;
  platform::ObjectHandle Tab_PocketBook[4];
  platform::ObjectHandle BtnNext_PocketBook, BtnBack_PocketBook;
  platform::ObjectHandle pageDotModel, pageDotBox;
  std::vector<platform::ObjectHandle> ListPageDot;
  platform::ObjectHandle nimletPage, achievementPage, zukanPage;
  // ---- certificates ----
  platform::Ref<platform::ui::Text> achievementListText[11];
  platform::ObjectHandle achievementListHintBtn[11];
  platform::Ref<platform::ui::Text> getSpecialItemText;
  // The certificate pop-up (built with the main interface) and its two texts.
  platform::ObjectHandle acheivementPanel;
  platform::Ref<platform::ui::Text> acheivement_subtitle, acheivement_text;
  // ---- encyclopedia ----
  platform::ObjectHandle zukanList[7];
  platform::Ref<ModelStage> displaying_ZukanNimlet[7];
  std::shared_ptr<platform::Material> NotYetMat;
  platform::Ref<platform::ui::Text> percentageText;
  platform::ObjectHandle nimletDetailBox, detailNimletPos;
  platform::Ref<ModelStage> displaying_MyNimlet;  // the detail's model
  platform::ObjectHandle detailStar[6];
  platform::Ref<platform::ui::Text> detailNameText, detailCaptionText;
  platform::ObjectHandle preNimletImage;
  platform::Ref<ModelStage> preNimletSprite;  // the earlier form, drawn like the others
  platform::Ref<platform::ui::Text> preNimletText, nimletHintText, nimletHintBtnText;
  platform::ObjectHandle nimletHintBtn;
  // The record page of tab 1.
  platform::Ref<RecordPage> recordPage;

  // ---- component ----
  void Update() override;
  // The hint advertisements' payments and the certificate buttons' refresh; made while
  // the book is still closed, so an advertisement's payment finds them.
  void RegisterRewards();

  // ---- the book ----
  // Opens the book at the current generation's record, or closes it.
  void OpenPocketBook();
  bool isOpen() const;
  void ChangeTabPocketBook(int _no);
  void FlipPage(bool _next);
  // Fills the visible page; _flip +1 / -1 after turning forward / back, 0 otherwise.
  void ShowPage(int _page, int _flip);
  void UpdatePage();
  void DisplayArrow();
  // Pages of the tab shown.
  int PageCountOfTab() const;

  // ---- encyclopedia ----
  void OpenZukanDetail(bool _open);
  void UpdateZukanDetail(int nimletNum);
  void UpdateNimletHint();
  void ShowVideoNimletHint();
  void AddNimletHintReward();
  void CheckNimletHintVideoState();
  bool isDetailOpen() const;

  // ---- certificates ----
  void ShowVideoAchievementHint(int no);
  void AddAchievementHintReward();
  void CheckAchievementVideoState();
  // Shows held certificate no again (nothing for one not held).
  void OpenAchevementPanel(int no);

  // The back key: closes the certificate, the call-back question, then the book.
  bool BackPocketBook();
  // The page arrows hide while a pop-up or the detail view covers the page.
  void ShowArrows(bool shown);

 private:
  void ShowCertificatePage(int page);
  void ShowZukanPage(int page);
  void ClearModels();
  float secondTimer_ = 0;
};

// Closes the certificate pop-up: over the book it only shows the arrows again; in the
// room it brings back the music and the menu and, every fifth certificate held, has the
// god give his present.
void CloseAchevementPanel();

}  // namespace nimlet

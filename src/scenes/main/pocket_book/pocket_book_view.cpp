// The pocket book's layout and its script operations.
#include "scenes/main/pocket_book/pocket_book_view.h"

#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/main/pocket_book/book_look.h"
#include "scenes/main/pocket_book/book_widgets.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/pocket_book/pocket_book.h"
#include "scenes/main/records/record_page.h"
#include "scenes/main/records/record_page_view.h"
#include "services/orders.h"
#include "services/system_manager.h"
#include "services/ui_operations.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;
using namespace BookLook;

namespace {

// The card's size and where its centre sits below the canvas centre (the tabs stand on
// its top edge).
constexpr glm::vec2 kCardSize{1180, 610};
// Canvas y grows downwards, so the card reaches from 40 - 305 = -265 at its top edge to 345 at its
// foot.
constexpr float kCardY = 40;
// Pages sit 12 above the card's centre, so they end at 248 in card coordinates. That leaves the
// dots, at 278, a strip above the card's edge at 305.
constexpr glm::vec2 kPageSize{1140, 520};

// Indexed by tab number, hence the empty element 0.
const glm::vec4 kTabColors[4] = {{}, {0.98f, 0.6f, 0.72f, 1}, {0.96f, 0.72f, 0.25f, 1}, {0.55f, 0.76f, 0.46f, 1}};

// The tabs must be built before the card: both are children of the panel, and the later one is
// drawn on top. The click handlers hold a Ref, so a press after the book is gone does nothing.
void BuildTabs(Transform* panel, PocketBook& book) {
  platform::Ref<PocketBook> br = &book;
  const char* icons[4] = {"", "eb41", "e8d0", "ea19"};
  const std::string labels[4] = {"", GameText("BOOK_RECORDS"), GameText("BOOK_CERTIFICATES"),
                                 GameText("BOOK_ENCYCLOPEDIA")};
  for (int i = 1; i <= 3; ++i) {
    // A zero-sized anchor fixes each tab's place, at x -390, -140 and 110 and y 40 - 305 - 22 =
    // -287. The tab itself stays at local 0, so raising the chosen one only needs a local y of
    // kTabUp, whatever the anchor's position.
    GameObject& anchor = CentredBox("TabAnchor" + std::to_string(i), panel, {0.5f, 0.5f},
                                    {-390 + 250 * (i - 1), kCardY - kCardSize.y / 2 - 22}, {0, 0});
    // At rest a tab 84 high spans -329 to -245, so its lowest 20 lie behind the card, whose top is
    // at -265. Raised by 15 it still reaches 5 behind it, and no gap opens.
    GameObject& tab = Pill("Tab_PocketBook" + std::to_string(i), &anchor.transform(), {0, 0}, {236, 84}, icons[i],
                           labels[i], kTabColors[i], [br, i] {
                             if (PocketBook* b = br.Get()) b->ChangeTabPocketBook(i);
                           });
    // The label sits in the upper part: the card covers the tab's foot.
    if (Transform* l = tab.transform().Find("Label")) {
      l->SetLocalPosition(l->localPosition() + glm::vec3(0, -10, 0));
      // One line: too low for two, a long name shrinks instead of wrapping.
      RectOf(l->gameObject()).SetSize({RectOf(l->gameObject()).size().x, 44});
    }
    // The icon moves by the same 10 as the label, so the two stay in line.
    if (Transform* g = tab.transform().Find("Image")) g->SetLocalPosition(g->localPosition() + glm::vec3(0, -10, 0));
    book.Tab_PocketBook[i] = tab;
  }
}

// Certificates: the progress line, then ten rows in two columns of five.
void BuildCertificatePage(GameObject& page, PocketBook& book) {
  Transform* p = &page.transform();
  ui::Text& special = Label("getSpecialItemText", p, {0, -232}, {1040, 44}, 26, ui::TextAnchor::MiddleCenter);
  special.gameObject().AddComponent<ui::Outline>().effectColor = {0.35f, 0.22f, 0.1f, 0.9f};
  special.color = glm::vec4(1);
  book.getSpecialItemText = special;
  GameObject& band = CentredBox("getSpecialItemBand", p, {0, -232}, {1060, 50});
  RoundedPanel(band, glm::vec4(0.62f, 0.46f, 0.3f, 1), 25).raycastTarget = false;
  // The band is created after the text and would be drawn over it. Taking the text's sibling index
  // puts it just before the text, and so behind it.
  band.transform().SetSiblingIndex(special.transform().GetSiblingIndex());
  for (int i = 1; i <= 10; ++i) {
    const int col = (i - 1) / 5, line = (i - 1) % 5;
    GameObject& row = CentredBox("achievementRow" + std::to_string(i), p, {-282 + 564 * col, -158 + 88 * line}, {548, 78});
    RoundedPanel(row, kPaperDark, 16, 3, kBorder);
    AchievementInfo& info = row.AddComponent<AchievementInfo>();
    platform::Ref<AchievementInfo> ir = &info;
    // The handler passes no certificate number, because a row is only one of ten places on a page.
    // The row's AchievementInfo has to know which certificate it stands for at the time of the
    // press.
    row.AddComponent<ui::Button>().onClick.AddListener([ir] {
      if (AchievementInfo* x = ir.Get()) x->OpenAchevementPanel();
    });
    Transform* r = &row.transform();
    Icon("achievementIcon", r, {-240, 0}, 46, "e8d0", glm::vec4(0.85f, 0.62f, 0.2f, 1));
    ui::Text& no = Label("achievementNo", r, {-172, 0}, {76, 30}, 18, ui::TextAnchor::MiddleLeft);
    no.color = kBorder;
    ui::Text& text = Label("achievementListText" + std::to_string(i), r, {62, 0}, {384, 70}, 24);
    book.achievementListText[i] = text;
    GameObject& hint = Pill("achievementListHintBtn" + std::to_string(i), r, {196, 0}, {130, 52}, "e04b",
                            GameText("BOOK_HINT"), kHintColor, [ir] {
                              if (AchievementInfo* x = ir.Get()) x->ShowVideoAchievementHint();
                            });
    book.achievementListHintBtn[i] = hint;
  }
}

// The box has the full size of a page, so while active it covers the six slots and the completion
// box. Only the frame is made here; name, caption, stars and models are left empty for the book to
// set through the handles.
void BuildDetail(GameObject& zukan, PocketBook& book) {
  platform::Ref<PocketBook> br = &book;
  GameObject& box = CentredBox("nimletDetailBox", &zukan.transform(), {0, 0}, kPageSize);
  RoundedPanel(box, kPaper, 24, 4, kBorder);
  book.nimletDetailBox = box;
  Transform* d = &box.transform();
  GameObject& pos = CentredBox("detailNimletPos", d, {-300, 10}, {460, 460});
  // The corner radius of 230 is half of the 460 side, which turns the square into a circle.
  RoundedPanel(pos, glm::vec4(0.99f, 0.92f, 0.82f, 1), 230, 4, kBorder);
  book.detailNimletPos = pos;
  GameObject& view = ModelView("displaying_ZukanDetail", &pos.transform(), {0, 0}, 440);
  ModelStage& stage = view.AddComponent<ModelStage>();
  stage.Setup(448, 3.0f);
  book.displaying_MyNimlet = &stage;
  pos.AddComponent<RotateZukanNimlet>().stage = &stage;

  ui::Text& name = Label("detailNameText", d, {180, -212}, {420, 56}, 34);
  name.fontStyle = ui::FontStyle::Bold;
  book.detailNameText = name;
  for (int k = 1; k <= 5; ++k) {
    // Stars are 42 wide and step by 46: the first is centred at x -4, the third at 88, the fifth
    // at 180. The first starts at -25, close to the left edge of the name's box at 180 - 210 =
    // -30.
    ui::Image& star = Icon("detailStar" + std::to_string(k), d, {-4 + 46.0f * static_cast<float>(k - 1), -158}, 42, "star",
                           glm::vec4(0.98f, 0.75f, 0.2f, 1));
    book.detailStar[k] = star.gameObject();
  }
  ui::Text& caption = Label("detailCaptionText", d, {250, -68}, {560, 140}, 24, ui::TextAnchor::UpperLeft);
  book.detailCaptionText = caption;

  // The hint: the earlier form and the tip once unlocked, else the button.
  GameObject& pre = CentredBox("preNimletImage", d, {30, 50}, {120, 120});
  RoundedPanel(pre, kPaperDark, 60, 3, kBorder).raycastTarget = false;
  GameObject& preView = ModelView("preNimletSprite", &pre.transform(), {0, 0}, 116);
  ModelStage& preStage = preView.AddComponent<ModelStage>();
  preStage.Setup(128, 2.2f);
  book.preNimletSprite = &preStage;
  book.preNimletImage = pre;
  // A child of the picture, so hiding preNimletImage hides this text too. Its x of 224 counts from
  // the picture's centre, which makes 254 in the detail box.
  book.preNimletText = Label("preNimletText", &pre.transform(), {224, 0}, {300, 100}, 24);
  ui::Text& hint = Label("nimletHintText", d, {250, 176}, {560, 136}, 22, ui::TextAnchor::UpperLeft);
  book.nimletHintText = hint;
  // The button takes y 65 to 135. It overlaps the earlier form's text, which ends at 100, and the
  // tip, which starts at 108, so the button and the unlocked hint must not be shown together.
  GameObject& btn = Pill("nimletHintBtn", d, {250, 100}, {300, 70}, "e04b",
                         GameText("BOOK_HINT_2"), kHintColor, [br] {
                           if (PocketBook* b = br.Get()) b->ShowVideoNimletHint();
                         });
  btn.AddComponent<ui::CanvasGroup>();
  book.nimletHintBtn = btn;
  book.nimletHintBtnText = btn.transform().Find("Label")->gameObject().GetComponent<ui::Text>();
  Pill("Btn_CloseDetail", d, {470, -212}, {170, 56}, "arrow_back", GameText("BOOK_BACK"), kNoColor, [br] {
    if (PocketBook* b = br.Get()) b->OpenZukanDetail(false);
  });
  box.SetActive(false);
}

// Encyclopedia: the completion, six slots, the detail view over them.
void BuildZukanPage(GameObject& page, PocketBook& book) {
  Transform* p = &page.transform();
  GameObject& done = CentredBox("percentageBox", p, {-420, -238}, {260, 48});
  RoundedPanel(done, glm::vec4(0.55f, 0.76f, 0.46f, 1), 24).raycastTarget = false;
  Label("percentageCaption", &done.transform(), {-40, 0}, {150, 40}, 22, ui::TextAnchor::MiddleCenter,
        GameText("BOOK_COMPLETE"))
      .color = glm::vec4(1);
  ui::Text& percent = Label("percentageText", &done.transform(), {76, 0}, {90, 40}, 28, ui::TextAnchor::MiddleCenter);
  percent.color = glm::vec4(1);
  percent.fontStyle = ui::FontStyle::Bold;
  book.percentageText = percent;
  for (int s = 1; s <= 6; ++s) {
    const int col = (s - 1) % 3, line = (s - 1) / 3;
    GameObject& slot = CentredBox("zukanList" + std::to_string(s), p, {-372 + 372.0f * col, -96 + 236.0f * line}, {340, 222});
    RoundedPanel(slot, kPaperDark, 22, 3, kBorder);
    ZukanInfo& info = slot.AddComponent<ZukanInfo>();
    platform::Ref<ZukanInfo> ir = &info;
    // As with the certificate rows, the slot's ZukanInfo and not the handler has to know which
    // kind is shown, since the same six slots serve every page.
    slot.AddComponent<ui::Button>().onClick.AddListener([ir] {
      if (ZukanInfo* x = ir.Get()) x->OpenDetail();
    });
    Transform* t = &slot.transform();
    GameObject& holder = CentredBox("modelHolder", t, {0, -8}, {0, 0});
    GameObject& view = ModelView("displaying_ZukanNimlet" + std::to_string(s), &holder.transform(), {0, 0}, 176);
    ModelStage& stage = view.AddComponent<ModelStage>();
    stage.Setup(192, 2.6f);
    book.displaying_ZukanNimlet[s] = &stage;
    ui::Text& no = Label("noText", t, {-110, -90}, {110, 30}, 20);
    no.color = kBorder;
    info.noText = no;
    ui::Text& name = Label("nameText", t, {0, 88}, {316, 38}, 24, ui::TextAnchor::MiddleCenter);
    name.fontStyle = ui::FontStyle::Bold;
    info.nameText = name;
    book.zukanList[s] = slot;
  }
  // Added after the slots so that it is drawn over them. Being a child of this page, it also
  // disappears when the page is switched off.
  BuildDetail(page, book);
}

// Reads exactly one whole number, or returns nothing and puts the reason into why, which stays
// untouched on success.
std::optional<int> IntArg(const std::vector<std::string>& args, std::string& why) {
  if (args.size() != 1) {
    why = "takes one number";
    return std::nullopt;
  }
  try {
    size_t used = 0;
    const int v = std::stoi(args[0], &used);
    // stoi stops at the first character that does not fit: "12a" gives 12 with used 2 against a
    // size of 3, and is refused. Text without digits and values too large for an int throw, and
    // end in the same message.
    if (used == args[0].size()) return v;
  } catch (...) {
  }
  why = "\"" + args[0] + "\" is not a number";
  return std::nullopt;
}

std::optional<bool> BoolArg(const std::vector<std::string>& args, std::string& why) {
  if (args.size() == 1 && (args[0] == "1" || args[0] == "true")) return true;
  if (args.size() == 1 && (args[0] == "0" || args[0] == "false")) return false;
  why = "takes 1 or 0";
  return std::nullopt;
}

// Makes the book's actions callable by name. Each operation returns a reason when it refuses and
// an empty string otherwise; some requests that cannot apply, such as an unknown slot, are ignored
// and also return the empty string.
void RegisterOperations(GameObject& owner, PocketBook& book) {
  platform::Ref<PocketBook> br = &book;
  // Each operation of an open book; `run` gets the book and the arguments.
  auto op = [&](const char* name, bool needsOpen, std::function<std::string(PocketBook&, const std::vector<std::string>&)> run) {
    // The stored handler outlives this function, so it copies the Ref, the flag and run instead of
    // referring to locals. The tests for a gone or closed book stand here, so run can rely on
    // both.
    AddUiOperation(owner, name, [br, needsOpen, run](const std::vector<std::string>& args) -> std::string {
      PocketBook* b = br.Get();
      if (!b) return "the pocket book is gone";
      if (needsOpen && !b->isOpen()) return "the pocket book is closed";
      return run(*b, args);
    });
  };
  // Adapters from a plain call to the operation's form. This one wraps a member function without
  // parameters and refuses arguments; number and flag read one value and do not check its range.
  auto none = [](void (PocketBook::*f)()) {
    return [f](PocketBook& b, const std::vector<std::string>& args) -> std::string {
      if (!args.empty()) return "takes nothing";
      (b.*f)();
      return "";
    };
  };
  auto number = [](std::function<void(PocketBook&, int)> f) {
    return [f](PocketBook& b, const std::vector<std::string>& args) -> std::string {
      std::string why;
      std::optional<int> v = IntArg(args, why);
      if (!v) return why;
      f(b, *v);
      return "";
    };
  };
  auto flag = [](std::function<void(PocketBook&, bool)> f) {
    return [f](PocketBook& b, const std::vector<std::string>& args) -> std::string {
      std::string why;
      std::optional<bool> v = BoolArg(args, why);
      if (!v) return why;
      f(b, *v);
      return "";
    };
  };
  // Must be allowed on a closed book, since the same call opens and closes it.
  op("OpenPocketBook", false, none(&PocketBook::OpenPocketBook));
  op("ChangeTabPocketBook", true, [](PocketBook& b, const std::vector<std::string>& args) -> std::string {
    std::string why;
    std::optional<int> v = IntArg(args, why);
    if (!v) return why;
    // Tab numbers index arrays of four whose element 0 is unused, so 0 and 4 are turned away
    // before they reach the book.
    if (*v < 1 || *v > 3) return "tabs are 1 to 3";
    b.ChangeTabPocketBook(*v);
    return "";
  });
  op("FlipPage", true, flag([](PocketBook& b, bool next) { b.FlipPage(next); }));
  // A flip of 0 shows the page as a direct jump, not as a turn forward or back.
  op("ShowPage", true, number([](PocketBook& b, int page) { b.ShowPage(page, 0); }));
  op("UpdatePage", true, none(&PocketBook::UpdatePage));
  op("OpenDetail", true, number([](PocketBook& b, int slot) {
       // Keeps the index inside zukanList, whose slots are 1 to 6.
       if (slot < 1 || slot > 6) return;
       // A slot counts as hidden when it or any parent is inactive, so a slot cannot be opened
       // while its page is switched off.
       if (GameObject* s = b.zukanList[slot].Get(); s && s->activeInHierarchy())
         if (auto* info = s->GetComponent<ZukanInfo>()) info->OpenDetail();
     }));
  op("UpdateZukanDetail", true, number([](PocketBook& b, int kind) { b.UpdateZukanDetail(kind); }));
  op("OpenZukanDetail", true, flag([](PocketBook& b, bool open) { b.OpenZukanDetail(open); }));
  op("ShowVideoNimletHint", true, none(&PocketBook::ShowVideoNimletHint));
  op("ShowVideoAchievementHint", true, number([](PocketBook& b, int no) { b.ShowVideoAchievementHint(no); }));
  op("OpenAchevementPanel", true, number([](PocketBook& b, int no) { b.OpenAchevementPanel(no); }));
  // Allowed with the book closed, because the certificate pop-up is also presented in the room.
  op("CloseAchevementPanel", false, [](PocketBook&, const std::vector<std::string>& args) -> std::string {
    if (!args.empty()) return "takes nothing";
    CloseAchevementPanel();
    return "";
  });
  op("OpenConfirmChangeNimletPopUp", true, flag([](PocketBook& b, bool open) {
       // The question belongs to the records tab, so on another tab the request is ignored.
       // Closing skips the button test below, which applies to opening only.
       if (RecordPage* r = b.recordPage.Get(); r && b.currentTab == PocketBook::kTabRecords) {
         // Only an earlier generation's page offers the call.
         if (open && (!r->btnCall.Get() || !r->btnCall->activeSelf())) return;
         r->OpenConfirmChangeNimletPopUp(open);
       }
     }));
  op("ExchangeNimlet", true, [](PocketBook& b, const std::vector<std::string>& args) -> std::string {
    if (!args.empty()) return "takes nothing";
    RecordPage* r = b.recordPage.Get();
    // The exchange runs only as the answer to an open question, so a script has to open it first,
    // as a player does.
    if (!r || !r->isConfirmOpen()) return "the call-back question is not open";
    r->ExchangeNimlet();
    return "";
  });
}

}  // namespace

// Builds the whole book hidden and returns the component, which lives on the panel. Order matters
// in two ways: later children of the panel are drawn over earlier ones, and the handles are filled
// before the operations and rewards that use them are registered.
PocketBook& BuildPocketBook(Transform& canvas) {
  GameObject& panel = ui::CreateUiObject("pocketBookPanel", &canvas);
  RectOf(panel).Stretch();
  PocketBook& book = panel.AddComponent<PocketBook>();
  platform::Ref<PocketBook> br = &book;
  book.pocketBookPanel = panel;
  book.pocketBookBackdrop = &panel.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.58f));
  Transform* p = &panel.transform();

  BuildTabs(p, book);
  GameObject& card = CentredBox("pocketBookCard", p, {0.5f, 0.5f}, {0, kCardY}, kCardSize);
  RoundedPanel(card, kPaper, 30, 6, kBorder);
  card.AddComponent<FlipPocketBook>();
  book.pocketBookCard = card;
  Transform* c = &card.transform();

  // The three pages share one place on the card, so only one of them may be active at a time.
  GameObject& nimletPage = CentredBox("nimletPage", c, {0, -12}, kPageSize);
  book.nimletPage = nimletPage;
  GameObject& achievementPage = CentredBox("achievementPage", c, {0, -12}, kPageSize);
  book.achievementPage = achievementPage;
  BuildCertificatePage(achievementPage, book);
  GameObject& zukanPage = CentredBox("zukanPage", c, {0, -12}, kPageSize);
  book.zukanPage = zukanPage;
  BuildZukanPage(zukanPage, book);

  // Silhouettes of the kinds not raised yet.
  book.NotYetMat = platform::Material::Create(glm::vec4(0.24f, 0.2f, 0.3f, 1));
  // Without lighting the model becomes one flat colour; shading would bring out the features a
  // silhouette is meant to hide.
  book.NotYetMat->unlit = true;
  book.NotYetMat->name = "NotYetMat";

  // Page dots under the pages.
  GameObject& dots = CentredBox("pageDotBox", c, {0, 278}, {1000, 20});
  auto& grid = dots.AddComponent<ui::GridLayoutGroup>();
  // A dot and its gap take 36, so n dots need 36n - 20. The box of 1000 holds 28 in one line
  // (988); a 29th would need 1024.
  grid.cellSize = {16, 16};
  grid.spacing = {20, 0};
  grid.childAlignment = ui::TextAnchor::MiddleCenter;
  book.pageDotBox = dots;
  // The pattern for the page dots. It hangs on the card and not in pageDotBox, so the grid does
  // not count it as a dot, and it stays inactive.
  GameObject& dot = CentredBox("pageDotModel", c, {0, 0}, {16, 16});
  dot.AddComponent<ui::Image>(ui::PanelSprite({8, 0, {1, 1, 1, 1}}), book.inactiveDotColor).raycastTarget = false;
  dot.AddComponent<ui::Outline>().effectColor = {0.3f, 0.2f, 0.1f, 0.5f};
  dot.SetActive(false);
  book.pageDotModel = dot;

  // OpenPocketBook closes a book that is open, so the close button needs no function of its own.
  RoundButton("Btn_ClosePocketBook", c, {kCardSize.x / 2 - 20, -kCardSize.y / 2 + 16}, 76, "close", kNoColor, [br] {
    if (PocketBook* b = br.Get()) b->OpenPocketBook();
  });
  // The arrows are children of the panel, not the card, centred 32 outside its sides at x -622 and
  // 622. With a width of 80 each overlaps the card's edge by 8.
  GameObject& back = RoundButton("BtnBack_PocketBook", p, {-kCardSize.x / 2 - 32, kCardY}, 80, "chevron_left",
                                 kHintColor, [br] {
                                   if (PocketBook* b = br.Get()) b->FlipPage(false);
                                 });
  RectOf(back).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  book.BtnBack_PocketBook = back;
  GameObject& next = RoundButton("BtnNext_PocketBook", p, {kCardSize.x / 2 + 32, kCardY}, 80, "chevron_right",
                                 kHintColor, [br] {
                                   if (PocketBook* b = br.Get()) b->FlipPage(true);
                                 });
  book.BtnNext_PocketBook = next;

  // The record page, its question over everything of the book.
  book.recordPage = &BuildRecordPage(nimletPage, *p);

  RegisterOperations(panel, book);
  book.RegisterRewards();
  // The result tells whether the book used the key press; a book that is gone answers false.
  SystemManager::AddBackHandler("Main", panel, BackOrder::PocketBook, [br] {
    PocketBook* b = br.Get();
    return b && b->BackPocketBook();
  });
  // The pages not shown first are switched off one by one, then the panel as a whole. nimletPage
  // stays active inside the hidden panel, so the records are the page left standing.
  achievementPage.SetActive(false);
  zukanPage.SetActive(false);
  panel.SetActive(false);
  return book;
}

}  // namespace nimlet

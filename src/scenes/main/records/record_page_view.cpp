// The record page's layout: the model and the call button on the left, the record's
// values on the right, the food-preference bars under them.
#include "scenes/main/records/record_page_view.h"

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/ui/ui.h"
#include "scenes/main/pocket_book/book_look.h"
#include "scenes/main/pocket_book/model_stage.h"
#include "scenes/main/records/record_page.h"
#include "scenes/main/room_effects.h"
#include "services/system_manager.h"
#include "services/widgets.h"

namespace nimlet {

using platform::GameObject;
using platform::Transform;
namespace ui = platform::ui;
using namespace BookLook;

namespace {

// Each colour serves both a bar and its legend dot, so the two stay matched.
const glm::vec4 kSnackColor{0.98f, 0.7f, 0.3f, 1};
const glm::vec4 kVegetableColor{0.55f, 0.78f, 0.42f, 1};
const glm::vec4 kSweetsColor{0.96f, 0.55f, 0.7f, 1};

// One labelled value: an icon, the caption, and the value text (returned).
ui::Text& Row(const std::string& name, Transform* page, float y, const char* icon, const std::string& caption) {
  // The row spans x 40 to 560 on the page. Callers reach it as the returned text's parent, so the
  // value must stay a direct child.
  GameObject& row = CentredBox(name + "Row", page, {300, y}, {520, 46});
  // Panels that are only decoration give up raycastTarget, so they don't take presses.
  RoundedPanel(row, kPaperDark, 14).raycastTarget = false;
  Icon(name + "Icon", &row.transform(), {-236, 0}, 30, icon, kBorder);
  Label(name + "Caption", &row.transform(), {-140, 0}, {150, 40}, 20, ui::TextAnchor::MiddleLeft, caption).color =
      kBorder;
  return Label(name, &row.transform(), {90, 0}, {320, 40}, 24);
}

// Makes a bar 360 wide whose visible part follows fillAmount, growing from the side given by
// origin. ChangeFoodUI sets the amount for snacks and sweets.
ui::Image& Bar(const std::string& name, Transform* parent, glm::vec4 color, int origin) {
  GameObject& o = CentredBox(name, parent, {0, 0}, {360, 30});
  ui::Image& image = o.AddComponent<ui::Image>(nullptr, color);
  image.type = ui::ImageType::Filled;
  image.fillMethod = ui::FillMethod::Horizontal;
  image.fillOrigin = origin;  // 0 from the left, 1 from the right
  image.raycastTarget = false;
  return image;
}

// A percentage label under its own parent, which the page places over its bar.
ui::Text& BarLabel(const std::string& name, Transform* bars, glm::vec4 color) {
  // An empty parent of no size: ChangeFoodUI sets its x and y, so the -30 here holds only until
  // the page is first filled.
  GameObject& parent = CentredBox(name + "Parent", bars, {0, -30}, {0, 0});
  ui::Text& t = Label(name, &parent.transform(), {0, 0}, {90, 30}, 22, ui::TextAnchor::MiddleCenter);
  t.color = color;
  t.fontStyle = ui::FontStyle::Bold;
  t.gameObject().AddComponent<ui::Outline>().effectColor = {1, 1, 1, 0.9f};
  return t;
}

}  // namespace

// Builds the page from left to right, then the question on popUpLayer, and stores a handle for
// each part that RecordPage fills later. Positions count from the page's centre with y growing
// downwards, so -228 is above the model and 222 below it. Texts for the record's values stay empty
// until ShowGeneration runs.
RecordPage& BuildRecordPage(GameObject& pageObj, Transform& popUpLayer) {
  RecordPage& page = pageObj.AddComponent<RecordPage>();
  // The buttons capture this handle instead of a reference and test it on each press, so a press
  // without a page does nothing.
  platform::Ref<RecordPage> pr = &page;
  Transform* p = &pageObj.transform();

  // Left: the nimlet on its cushion, the generation above, the call below.
  GameObject& frame = CentredBox("nimletFrame", p, {-280, -5}, {400, 400});
  // A corner radius of 200 on a box of 400 by 400 makes the frame a circle.
  RoundedPanel(frame, glm::vec4(0.99f, 0.92f, 0.82f, 1), 200, 4, kBorder).raycastTarget = false;
  // An anchor of no size at the frame's centre. The model view returns to it whenever a page is
  // shown or the question closes.
  GameObject& normal = CentredBox("nimletPos_normal", &frame.transform(), {0, 0}, {0, 0});
  page.nimletPos_normal = normal;
  GameObject& view = ModelView("displaying_MyNimlet", &normal.transform(), {0, 0}, 380);
  ModelStage& stage = view.AddComponent<ModelStage>();
  stage.Setup(384, 3.0f);
  stage.spin = 30;
  page.displaying_MyNimlet = &stage;
  ui::Text& gen = Label("nimletGenerationText", p, {-280, -228}, {300, 56}, 40, ui::TextAnchor::MiddleCenter);
  gen.fontStyle = ui::FontStyle::Bold;
  gen.gameObject().AddComponent<ui::Outline>().effectColor = {1, 1, 1, 0.9f};
  page.nimletGenerationText = gen;

  GameObject& call = Pill("btnCall", p, {-280, 222}, {250, 62}, "e0b0", GameText("RECORD_CALL"),
                          kCallColor, [pr] {
                            if (RecordPage* x = pr.Get()) x->OpenConfirmChangeNimletPopUp(true);
                          });
  page.btnCall = call;
  // Same place and size as btnCall. It starts hidden so that the two don't overlap before
  // ShowGeneration picks one.
  GameObject& now = CentredBox("btnNow", p, {-280, 222}, {250, 62});
  RoundedPanel(now, kOkColor, 31, 3).raycastTarget = false;
  Icon("Image", &now.transform(), {-90, 0}, 36, "home", glm::vec4(1));
  ui::Text& nowText = Label("Label", &now.transform(), {20, 0}, {180, 54}, 24, ui::TextAnchor::MiddleCenter,
                            GameText("RECORD_LIVING_NOW"));
  nowText.color = glm::vec4(1);
  nowText.fontStyle = ui::FontStyle::Bold;
  now.SetActive(false);
  page.btnNow = now;

  // Right: the record.
  const float top = -232, step = 50;
  page.nimletNicknameText = Row("nimletNicknameText", p, top, "ea67", GameText("RECORD_NAME"));
  page.nimletNimletText = Row("nimletNimletText", p, top + step, "pets", GameText("RECORD_KIND"));
  page.nimletBirthDayText =
      Row("nimletBirthDayText", p, top + 2 * step, "e7e9", GameText("RECORD_BIRTHDAY_2"));
  page.nimletAgeText = Row("nimletAgeText", p, top + 3 * step, "e88b", GameText("RECORD_AGE_2"));
  ui::Text& size = Row("nimletSizeText", p, top + 4 * step, "e41c", GameText("RECORD_SIZE"));
  page.nimletSizeText = size;
  // Placed in the size row itself, found as the value text's parent. ShowGeneration scales the
  // icon with the nimlet, so a scale of 0.5 draws it 20 units across instead of 40.
  page.sizeImage = Icon("sizeImage", &size.transform().parent()->gameObject().transform(), {200, 0}, 40, "eb41",
                        glm::vec4(0.95f, 0.45f, 0.6f, 1));
  ui::Text& feeling = Row("nimletFeelingText", p, top + 5 * step, "e7f2", GameText("RECORD_FEELING"));
  page.nimletFeelingText = feeling;
  Transform* feelingRow = feeling.transform().parent();
  // The value text normally covers -70 to 250 in its row. Centred on 40 with a width of 220 it
  // covers -70 to 150: the left edge still lines up with the other rows, and the right end is free
  // for the heart.
  feeling.transform().SetLocalPosition({40, 0, 0});
  RectOf(feeling.gameObject()).SetSize({220, 40});
  ui::Image& heart = Icon("feelingImage", feelingRow, {214, 0}, 34, "favorite", glm::vec4(1));
  // ShowGeneration looks this component up on the heart's own object to set its scale and start
  // the pulse.
  heart.gameObject().AddComponent<FeelingHeartScale>();
  page.feelingImage = heart;
  // The outline is a separate object, so it keeps its 40 units while the heart inside it grows and
  // shrinks.
  Icon("feelingHeartBack", feelingRow, {214, 0}, 40, "favorite_border", glm::vec4(0.95f, 0.35f, 0.5f, 1));
  page.nimletFeelingLevelText =
      Label("nimletFeelingLevelText", feelingRow, {152, 0}, {80, 36}, 20, ui::TextAnchor::MiddleRight);
  page.nimletLikeText = Row("nimletLikeText", p, top + 6 * step, "e8dc", GameText("RECORD_LIKES"));
  page.nimletUnLikeText =
      Row("nimletUnLikeText", p, top + 7 * step, "e8db", GameText("RECORD_DISLIKES"));

  // The food preference: the vegetables are the full bar, snacks fill from the left and
  // sweets from the right over them.
  GameObject& bars = CentredBox("foodBars", p, {330, 212}, {0, 0});
  Transform* b = &bars.transform();
  Label("foodBarsTitle", b, {-262, 0}, {110, 34}, 20, ui::TextAnchor::MiddleLeft,
        GameText("RECORD_TASTE"))
      .color = kBorder;
  // Larger than the bars by 6 at each end and 5 above and below, so it shows as a rim.
  GameObject& back = CentredBox("foodBarBack", b, {0, 0}, {372, 40});
  RoundedPanel(back, glm::vec4(0.85f, 0.78f, 0.68f, 1), 18).raycastTarget = false;
  // The order matters: vegetables lie at the bottom and the other two cover them from both ends.
  // With snacks at 0.5 and sweets at 0.3, 180 units are covered from the left and 108 from the
  // right, leaving 72 of vegetables between them.
  page.vegetableBar = Bar("vegetableBar", b, kVegetableColor, 0);
  page.snackBar = Bar("snackBar", b, kSnackColor, 0);
  page.sweetsBar = Bar("sweetsBar", b, kSweetsColor, 1);
  page.snackPerText = BarLabel("snackPerText", b, glm::vec4(0.85f, 0.5f, 0.1f, 1));
  page.vegetablePerText = BarLabel("vegetablePerText", b, glm::vec4(0.3f, 0.6f, 0.2f, 1));
  page.sweetsPerText = BarLabel("sweetsPerText", b, glm::vec4(0.85f, 0.35f, 0.5f, 1));
  // x is the middle of an entry: the dot ends at x - 35 and its text begins at x - 33.
  auto legend = [&](const char* name, float x, glm::vec4 color, const std::string& text) {
    Icon(std::string(name) + "Dot", b, {x - 44, 34}, 18, "e061", color);
    Label(name, b, {x + 12, 34}, {90, 26}, 17, ui::TextAnchor::MiddleLeft, text).color = kBorder;
  };
  legend("snackLegend", -120, kSnackColor, GameText("RECORD_SNACKS"));
  legend("vegetableLegend", 0, kVegetableColor, GameText("RECORD_VEGGIES"));
  legend("sweetsLegend", 120, kSweetsColor, GameText("RECORD_SWEETS"));

  // The question, over the whole book.
  GameObject& layer = ui::CreateUiObject("confirmChangeNimletPanel", &popUpLayer);
  RectOf(layer).Stretch();
  layer.AddComponent<ui::Image>(nullptr, glm::vec4(0, 0, 0, 0.55f));
  // The card must stay a direct child of the dark layer, because OpenConfirmChangeNimletPopUp
  // shows and hides the card's parent.
  GameObject& card = CentredBox("confirmChangeNimletPopUp", &layer.transform(), {0, 0}, {620, 520});
  RoundedPanel(card, kPaper, 26, 6, kBorder);
  page.confirmChangeNimletPopUp = card;
  // The anchor lies 70 above the card's centre and the model is placed 30 above the anchor, so it
  // stands 100 above the centre, over the question and the buttons.
  GameObject& confirm = CentredBox("nimletPos_confirm", &card.transform(), {0, -70}, {0, 0});
  page.nimletPos_confirm = confirm;
  ui::Text& question = Label("confirmChangeNimletText", &card.transform(), {0, 120}, {560, 100}, 30,
                             ui::TextAnchor::MiddleCenter);
  page.confirmChangeNimletText = question;
  Pill("Btn_CallNo", &card.transform(), {-140, 210}, {230, 66}, "close", GameText("MENU_NO"), kNoColor,
       [pr] {
         if (RecordPage* x = pr.Get()) x->OpenConfirmChangeNimletPopUp(false);
       });
  Pill("Btn_CallYes", &card.transform(), {140, 210}, {230, 66}, "check", GameText("RECORD_CALL"),
       kOkColor, [pr] {
         if (RecordPage* x = pr.Get()) x->ExchangeNimlet();
       });
  // Only the layer is switched off. The card under it stays active itself but not in the
  // hierarchy, so isConfirmOpen gives false.
  layer.SetActive(false);
  return page;
}

}  // namespace nimlet

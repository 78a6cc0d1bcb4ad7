// The wallpaper and floor card: its picture, the pull-out gesture, applying the paper.
#include "scenes/main/interior/drag_image.h"

#include <cmath>

#include "core/data_manager.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "scenes/main/interior/arrangement_mode.h"
#include "scenes/main/main_script.h"
#include "scenes/main/menu/ui_manager.h"
#include "services/asset_bundle_manager.h"
#include "services/sound_manager.h"

namespace nimlet {

namespace ui = platform::ui;
using platform::GameObject;

namespace {

void OpenDrawer(bool open) {
  if (ArrangementMode* a = ArrangementMode::InstanceIfAny()) a->OpenInteriorPanel(open);
}

}  // namespace

void DragImage::Start() {
  const std::string path = AssetBundleManager::PaperPath(myCategory, myAssetName);
  ui::RawImage* image = rawImage.Get();
  // Without a texture the card only logs and keeps its picture as it was. It can still be dragged,
  // and Apply still saves its name.
  if (!image || !platform::Assets::Exists(path)) {
    platform::LogError("【" + myAssetName + "】はありません");
    return;
  }
  image->texture = platform::LoadTexture(path);
  image->gameObject().SetActive(true);
  if (platform::Transform* parent = image->transform().parent()) {
    platform::TweenArgs args = platform::TweenArgs::Vec(glm::vec3(0.7f));
    args.time = 0.3f;
    args.easeType = "easeOutBack";
    platform::Tween::ScaleFrom(parent->gameObject(), args);
  }
  platform::Log("【" + myAssetName + "】を生成しました");
}

void DragImage::OnBeginDrag(ui::PointerEventData& e) {
  PassBeginDrag(e);
  // Despite its name, beginPosY holds the x coordinate: it is the start point for measuring
  // sideways movement.
  beginPosY = e.canvasPosition().x;
  withinCreateDist = true;
  SetDragging(true);
  // Brings the layout up to date before the centre of the drop line is read from it.
  ui::UiSystem::UpdateLayout();
  UIManager* u = UIManager::InstanceIfAny();
  GameObject* line = u ? u->dropLine_Interior.Get() : nullptr;
  dropLinePos = line ? CanvasCentre(*line) : glm::vec2(0);
}

void DragImage::OnDrag(ui::PointerEventData& e) {
  const glm::vec2 p = e.canvasPosition();
  // More than 100 units sideways makes this a scroll for the rest of the drag. From 300, reaching
  // 401 or 199 ends the pull, and going back to 300 does not restore it, as only OnBeginDrag sets
  // the flag.
  if (withinCreateDist && std::abs(p.x - beginPosY) > kScrollDistance) {
    ScaleTo(1, 0.2f);
    withinCreateDist = false;
  }
  if (IsDragging()) PassDrag(e);
  // y grows downwards, so the paper is applied once the pointer is below the drop line.
  if (!IsDragging() || !withinCreateDist || p.y <= dropLinePos.y) return;
  Apply();
  if (SoundManager* s = SoundManager::InstanceIfAny()) s->PlaySE(SoundManager::SE_pon);
  // Ends the pull, so further movement of the same drag does not apply the paper again.
  SetDragging(false);
}

void DragImage::OnEndDrag(ui::PointerEventData& e) {
  PassEndDrag(e);
  withinCreateDist = false;
  SetDragging(false);
  // Brings back the drawer that Apply closed; after a mere scroll it is still open and the call
  // does nothing.
  OpenDrawer(true);
}

void DragImage::Apply() {
  const bool wall = myCategory == "wall";
  MainScript* ms = MainScript::InstanceIfAny();
  AssetBundleManager* abm = AssetBundleManager::InstanceIfAny();
  // Stays null without a MainScript. The change is then skipped and logged, but the choice is
  // saved and the drawer closes all the same.
  const std::shared_ptr<platform::Material> mat = ms ? (wall ? ms->wallpaperMat : ms->floorpaperMat) : nullptr;
  // A missing texture still becomes the choice; the loader tells about it next time.
  if (!(mat && abm && abm->ChangeMaterialFromResource(myCategory, myAssetName, *mat)))
    platform::LogError("texがありません");
  platform::PrefsStore::SetString(wall ? DataManager::WALL_TEXTURE : DataManager::FLOOR_TEXTURE, myAssetName);
  OpenDrawer(false);
}

}  // namespace nimlet

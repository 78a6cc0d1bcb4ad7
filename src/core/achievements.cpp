// The achievement ledger: granting (0 → 1), presenting the first pending certificate
// (1 → 2) and the certificate texts.
#include <string>

#include "core/analytics_hook.h"
#include "core/data_manager.h"
#include "core/game_tables.h"
#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

namespace nimlet {

using platform::PrefsStore;

// Takes numbers from 1 up to the table size minus one; slot 0 is refused here and skipped by the
// scan in ShowAchivementRun.
void DataManager::GetAchievement(int no) {
  if (no < 1 || static_cast<size_t>(no) >= getAchievement.size()) {
    platform::LogError("表彰状No." + std::to_string(no) + " is not in the achievement table");
    return;
  }
  // Both 1 (pending) and 2 (presented) stop here, so a repeated grant neither brings a shown
  // certificate back nor sends the analytics events again.
  if (getAchievement[no] != 0) {
    platform::Log("表彰状No." + std::to_string(no) + "は獲得済みです");
    return;
  }
  getAchievement[no] = 1;
  // Saved before any presentation, so a grant made outside the main scene stays stored as pending.
  PrefsEx::SetIntArray(ARRAY_GET_ACHIEVEMENT, getAchievement);
  if (platform::SceneManager::ActiveSceneName() == "Main") ShowAchivement();
  SendAnalyticsEvent("Master", "No." + std::to_string(no), "Achievement", 1);
  if (no == 22) SendAnalyticsEvent("Master", PrefsStore::GetString(MY_CODE), "FullComplete", 1);
}

void DataManager::ShowAchivement() { StartCoroutine(ShowAchivementRun()); }

// Presents at most one certificate per run; further pending ones need further runs.
platform::Task DataManager::ShowAchivementRun() {
  co_await platform::Wait(1.2);
  int no = 0;
  // The scan comes after the wait and takes the lowest pending number, not necessarily the one
  // just granted: with 3 and 7 pending, 3 is shown.
  for (size_t i = 1; i < getAchievement.size(); ++i) {
    if (getAchievement[i] == 1) {
      no = static_cast<int>(i);
      break;
    }
  }
  if (no == 0) co_return;
  // The record outlives scenes: a run that ends after the main scene was left, or before
  // its certificate panel is up, keeps the certificate pending for the next run.
  if (platform::SceneManager::ActiveSceneName() != "Main" || !certificatePanel.live()) {
    platform::Log("表彰状No." + std::to_string(no) + " waits: no certificate panel in this scene");
    co_return;
  }
  certificatePanel(no, CertificateTitle(no), CertificateBody(no));
  // Nothing suspends between the scan and this mark, so a second run waiting at the same time
  // finds the next pending number instead of this one.
  getAchievement[no] = 2;
  PrefsEx::SetIntArray(ARRAY_GET_ACHIEVEMENT, getAchievement);
}

std::string DataManager::CertificateTitle(int no) {
  std::optional<AchievementText> text = GameTables::Achievement(no);
  if (!text) platform::LogError("achievement table has no row " + std::to_string(no));
  // A missing row still yields a title, with the number filled in and an empty name.
  return GameText("CERTIFICATE_TITLE", {{"number", no}, {"title", text ? TableText(text->name) : std::string()}});
}

std::string DataManager::CertificateBody(int no) {
  std::optional<AchievementText> text = GameTables::Achievement(no);
  if (!text) platform::LogError("achievement table has no row " + std::to_string(no));
  const std::string c = text ? TableText(text->caption) : std::string();
  return GameText("CERTIFICATE_BODY", {{"caption", c}});
}

}  // namespace nimlet

// What the room benchmarks share: one headless audio service for the whole program, and
// fifteen pieces of furniture stored the way the room loader reads them.
#pragma once

#include <optional>
#include <vector>

#include "core/data_manager.h"
#include "core/prefs_ex.h"
#include "platform/audio/audio.h"

namespace bench_room {

// Made once and never freed: every benchmark run sets it as the default again.
inline platform::Audio& SharedAudio() {
  static platform::Audio* audio = [] {
    auto* a = new platform::Audio();
    platform::AudioConfig config;
    config.headless = true;
    a->Init(config);
    return a;
  }();
  return *audio;
}

// Fifteen pieces over the floor, as the room loader reads them from the save.
inline void StoreFurniture() {
  const char* pieces[][2] = {
      {"table", "table_cafe"},   {"table", "table_desk"},      {"table", "table_chabudai"}, {"chair", "chair_sofa"},
      {"chair", "chair_stool"},  {"chair", "chair_beanbag"},   {"chair", "chair_rocking"},  {"bed", "bed_canopy"},
      {"bed", "bed_futon"},      {"other", "other_bookshelf"}, {"other", "other_clock"},    {"other", "other_aquarium"},
      {"other", "other_doll_ranger_red"}, {"other", "other_doll_ranger_blue"}, {"chair", "chair_cloud"}};
  std::vector<std::optional<nimlet::InteriorSlot>> slots;
  for (int i = 0; i < 15; ++i) {
    nimlet::InteriorSlot s;
    s.category = pieces[i][0];
    s.assetName = pieces[i][1];
    s.yaw = static_cast<float>(i * 47 % 360);
    s.position = {-4.5f + static_cast<float>(i % 5) * 2.25f, 0, -4.0f + static_cast<float>(i / 5) * 4.0f};
    slots.push_back(s);
  }
  nimlet::PrefsEx::SetInteriorArray(nimlet::DataManager::ARRAY_INTERIOR_SETTING, slots);
}

}  // namespace bench_room

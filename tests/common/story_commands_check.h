// Checks that the dialogue box of the loaded scene answers every story command listed for
// that scene in story/story_commands.h, and the shared ones.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "story/story_commands.h"
#include "story/text_manager.h"

namespace nimlet_test {

inline void ExpectStoryCommandsOf(const std::string& scene) {
  nimlet::TextManager* tm = nimlet::TextManager::InstanceIfAny();
  ASSERT_NE(tm, nullptr) << scene << " has no dialogue box";
  for (const nimlet::StoryCommandName& c : nimlet::kStoryCommands) {
    if (std::string(c.scene) != scene && std::string(c.scene) != "") continue;
    bool known = false;
    for (const auto& component : tm->gameObject().components()) known = known || component->HasMethod(c.name);
    EXPECT_TRUE(known) << scene << " does not answer the story command " << c.name;
  }
}

}  // namespace nimlet_test

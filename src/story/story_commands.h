// Every story command the story table may name, and the scene that registers it ("" for
// the shared ones of TextMethod). A scene adds its commands on a component beside the
// dialogue box; its tests check that it registers every name listed for it, and the data
// checker reports a table row whose command is not listed here.
//
// Contract: constants only.
#pragma once

namespace nimlet {

struct StoryCommandName {
  const char* name;
  const char* scene;  // "" : every scene (TextMethod)
};

inline constexpr StoryCommandName kStoryCommands[] = {
    // Shared: scene changes, tutorial steps, sounds.
    {"TransitMain", ""}, {"TransitFarm", ""}, {"TransitMainTutorialFinish", ""},
    {"FinishRoomTutorial", ""}, {"FinishRoomTutorial2", ""},
    {"DuckSound", ""}, {"ThrowSound", ""}, {"BabySound", ""},
    // The main room's tutorial.
    {"TutorialFeeding", "Main"}, {"WandToBtnMenu", "Main"}, {"WandToBtnFood", "Main"},
    {"WandToFarm", "Main"}, {"WandToInfoBox", "Main"}, {"WandToHelp", "Main"},
    {"WandToGame", "Main"}, {"WandToShop", "Main"}, {"WandToGod", "Main"},
    {"WandToGod2", "Main"}, {"WandToGod3", "Main"}, {"DragFoodDemo", "Main"},
    {"FinishTutorial", "Main"}, {"VanishGod", "Main"}, {"WalkRun", "Main"},
    {"FinishGrowAdult", "Main"},
    // The farm's harvest lesson.
    {"TutorialHarvest", "Farm"}, {"DragFlowerDemo", "Farm"},
    // The daily login.
    {"DisplayGetPanel", "Login"}, {"FinishLoginTalk", "Login"},
    // The play room: the opening story, the birth, naming, its tutorial.
    {"CamToGod", "Room"}, {"Speak18", "Room"}, {"GodBGM", "Room"}, {"CamToFlower", "Room"},
    {"DisplayTapMark", "Room"}, {"Speak41", "Room"}, {"Speak44", "Room"}, {"CamToBox", "Room"},
    {"Speak52", "Room"}, {"ShowSelectNameBox", "Room"}, {"GodSelectName", "Room"},
    {"SelfSelectName", "Room"}, {"ShowKeyBoard", "Room"}, {"ShowSelectNameBox2nd", "Room"},
    {"DecideName", "Room"}, {"ScaleGameBtn", "Room"}, {"ScaleOperationBtn", "Room"},
    {"ResetOperationBtn", "Room"},
};

}  // namespace nimlet

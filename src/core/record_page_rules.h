// The rules of a generation's record page: the feeling scale, the food-preference bars
// and the page's texts.
//
// Contract: pure functions; the texts are in the current language (core/localization.h).
// Main thread for the texts.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/localization.h"

namespace nimlet {

namespace RecordPageRules {

// Feeling steps 1 .. 28 of a love value, with the step's word in four languages.
inline constexpr int kFeelingSteps = 28;
struct Feeling {
  int step = 1;
  TextQuad word;
};
Feeling FeelingOf(float love);
// "step/word" in the current language.
std::string GetFeeling(float love);

// The three food-preference bars: shares 0 .. 1, labels "N%", the labels' parents' local
// x (y is kLabelY), and whether the vegetable bar (the full bar behind) shows.
inline constexpr float kLabelY = 30;
struct FoodBars {
  float snackShare = 0, sweetsShare = 0, vegetableShare = 0;
  std::string snackLabel, sweetsLabel, vegetableLabel;
  float snackX = 0, sweetsX = 0, vegetableX = 0;
  bool showVegetable = false;
};
FoodBars ChangeFoodUI(int sweets, int snack, int vegetable);

// "n人目" / "nth" / "第n人".
std::string GenerationText(int generation);
// "nさい" / "Age n" / "n歳" / "n岁".
std::string AgeText(int age);
// Body size in centimetres: scale × 6 rounded up to one decimal, then the unit.
std::string SizeText(float scale);
// The question of calling a nimlet back.
std::string CallQuestion(const std::string& nickname);
// A food id above 14 means nothing in particular.
std::string NoFoodText();

}  // namespace RecordPageRules

}  // namespace nimlet

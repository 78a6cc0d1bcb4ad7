// The pocket book's rules: page arithmetic of its three tabs, which certificate or kind
// a row or slot shows, rarity stars, the hint advertisements' cool-downs and the texts
// built from them.
//
// Contract: pure functions of their arguments (the texts read the language setting
// through core/localization.h); pages are numbered from 1, rows and slots from 0.
// Main thread for the texts, any thread otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nimlet {

namespace PocketBookRules {

inline constexpr int kCertificatesPerPage = 10;
inline constexpr int kKindsPerPage = 6;
// The encyclopedia lists kinds 0 to 53 on 9 pages; its percentage divides by 53.
inline constexpr int kZukanPages = 9;
inline constexpr int kZukanKinds = 53;
// Seconds between two hint advertisements.
inline constexpr int64_t kNimletHintInterval = 3600;
inline constexpr int64_t kAchievementHintInterval = 300;
// Certificates at which the god gives a present; the last is the full set.
inline constexpr int kPresentEvery = 5;
inline constexpr int kAllCertificates = 37;

// Pages needed for `items` at `perPage` a page (0 items: 0 pages).
int PageCount(int items, int perPage);
// The page shown: 0 or less becomes 1, past the last becomes the last.
int ClampPage(int page, int pageCount);
// The page after turning forward (next) or back; the same page at either end.
int TurnPage(int page, int pageCount, bool next);

// Certificate numbers on the ten rows of a page; 0 for a row past the table's last
// certificate (row 0 of the table is no certificate, so there are rows - 1).
std::vector<int> CertificatesOnPage(int page, int achievementRows);
// Kind numbers in the six slots of an encyclopedia page.
std::vector<int> KindsOnPage(int page);

// A certificate is held once presented (state 2 or more).
inline bool IsHeld(int32_t state) { return state >= 2; }
int CountHeld(std::span<const int32_t> achievementStates);
// Known kinds: non-zero entries.
int CountKnown(std::span<const int32_t> getNimlet);
// The encyclopedia's completion, rounded down: its known kinds 0 .. 52 of 53, so kinds
// past the encyclopedia (a debug option marks all 70) never lift it above 100.
int KnownPercentage(std::span<const int32_t> getNimlet);

// Rarity stars 1 to 5 of a kind (kinds above 52 have 3).
int RarityStars(int kind);
// Index 0 .. 4 of a kind's earlier form (that kind's number too) for kinds 1 to 44;
// nothing for the others.
std::optional<int> EarlierForm(int kind);

// "You've got N certificate. Get R more..." or the complete line, current language.
std::string CertificateProgressText(int held);

// Whole seconds of a UTC tick time (the hint times are stored so).
int64_t TicksToSeconds(int64_t utcTicks);

// The encyclopedia's hint button: interactive only when available; its text is the
// hint label, the wait "mm:ss", or "No Ads".
struct HintButton {
  bool available = false;
  std::string text;
};
HintButton NimletHintButton(int64_t nowSeconds, int64_t lastSeconds, bool adLoaded);
// The certificate hint buttons: available without a stored time, else after the
// interval with an advertisement loaded.
bool AchievementHintAvailable(int64_t nowSeconds, std::optional<int64_t> lastSeconds, bool adLoaded);

// The god's line when the held count earns a present (every fifth, and the full set);
// empty for any other count.
std::string PresentMessage(int held);

}  // namespace PocketBookRules

}  // namespace nimlet

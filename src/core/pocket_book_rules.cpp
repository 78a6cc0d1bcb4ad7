// Page arithmetic, stars, hint cool-downs and the pocket book's texts.
#include "core/pocket_book_rules.h"

#include <algorithm>
#include <cstdio>

#include "core/localization.h"
#include "core/text_table.h"
#include "platform/core/wall_clock.h"

namespace nimlet::PocketBookRules {

// Holds the pocket book's arithmetic and builds its texts, keeping no state between calls.
// PageCount gives the limit that ClampPage and TurnPage work against, and the resulting page
// number selects rows or slots in CertificatesOnPage and KindsOnPage. The hint functions compare
// seconds, so stored tick times have to pass through TicksToSeconds first.
int PageCount(int items, int perPage) {
  if (items <= 0 || perPage <= 0) return 0;
  return (items + perPage - 1) / perPage;
}

int ClampPage(int page, int pageCount) {
  // The upper bound comes first, so that a page count of 0 still ends as page 1.
  if (page > pageCount) page = pageCount;
  return page <= 0 ? 1 : page;
}

int TurnPage(int page, int pageCount, bool next) {
  // A page already outside the range is returned unchanged; only ClampPage pulls it back.
  if (next) return page >= pageCount ? page : page + 1;
  return page <= 1 ? page : page - 1;
}

std::vector<int> CertificatesOnPage(int page, int achievementRows) {
  std::vector<int> rows(kCertificatesPerPage, 0);
  for (int i = 0; i < kCertificatesPerPage; ++i) {
    // With 38 table rows, page 4 covers 31 to 40: 31 to 37 are kept and the last three rows stay
    // 0.
    const int n = (page - 1) * kCertificatesPerPage + 1 + i;
    if (n >= 1 && n < achievementRows) rows[static_cast<size_t>(i)] = n;
  }
  return rows;
}

std::vector<int> KindsOnPage(int page) {
  std::vector<int> slots(kKindsPerPage);
  // Page 1 holds kinds 0 to 5 and page 9 holds 48 to 53; the page itself is not checked here.
  for (int s = 0; s < kKindsPerPage; ++s) slots[static_cast<size_t>(s)] = (page - 1) * kKindsPerPage + s;
  return slots;
}

int CountHeld(std::span<const int32_t> states) {
  return static_cast<int>(std::count_if(states.begin(), states.end(), [](int32_t s) { return IsHeld(s); }));
}

int CountKnown(std::span<const int32_t> getNimlet) {
  return static_cast<int>(std::count_if(getNimlet.begin(), getNimlet.end(), [](int32_t n) { return n != 0; }));
}

int KnownPercentage(std::span<const int32_t> getNimlet) {
  // The minimum is needed because first(n) must not ask for more than the span holds. 52 known
  // kinds give 5200 / 53 = 98, so 100 appears only with all 53.
  const size_t n = std::min(getNimlet.size(), static_cast<size_t>(kZukanKinds));
  return CountKnown(getNimlet.first(n)) * 100 / kZukanKinds;
}

int RarityStars(int kind) {
  if (kind == 0) return 1;
  if (kind > 52 || kind < 0) return 3;
  if ((kind >= 45 && kind <= 48)) return 5;
  if ((kind >= 5 && kind <= 6) || (kind >= 15 && kind <= 16) || (kind >= 25 && kind <= 26) ||
      (kind >= 35 && kind <= 36) || (kind >= 49 && kind <= 52))
    return 4;
  if ((kind >= 1 && kind <= 4) || kind == 13 || kind == 14 || kind == 23 || kind == 24 || kind == 33 || kind == 34 ||
      kind == 43 || kind == 44)
    return 2;
  return 3;  // 7-12, 17-22, 27-32, 37-42
}

std::optional<int> EarlierForm(int kind) {
  if (kind < 1 || kind > 44) return std::nullopt;
  // Each test relies on the ones before it: 5 to 14 give 1, 15 to 24 give 2, 25 to 34 give 3, and
  // 35 to 44 give 4.
  if (kind < 5) return 0;
  if (kind < 15) return 1;
  if (kind < 25) return 2;
  if (kind < 35) return 3;
  return 4;
}

std::string CertificateProgressText(int held) {
  if (held >= kAllCertificates)
    return GameText("CERTIFICATES_COMPLETE");
  // Below 30 this counts to the next multiple of five: 12 leaves 3, and 10 leaves a full 5. From
  // 30 on it counts to the whole set, so 30 leaves 7.
  const int rest = held < 30 ? kPresentEvery - held % kPresentEvery : kAllCertificates - held;
  return GameText("CERTIFICATES_PROGRESS", {{"held", held}, {"left", rest}});
}

int64_t TicksToSeconds(int64_t utcTicks) { return utcTicks / platform::kTicksPerSecond; }

HintButton NimletHintButton(int64_t now, int64_t last, bool adLoaded) {
  HintButton b;
  // The last second of the interval counts as over: a hint at 1000 is available again at 4600.
  b.available = now >= last + kNimletHintInterval && adLoaded;
  if (b.available) {
    b.text = GameText("HINT_BUTTON");
  } else if (adLoaded) {
    const int64_t wait = std::max<int64_t>(0, last + kNimletHintInterval + 1 - now);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(wait / 60 % 60), static_cast<int>(wait % 60));
    b.text = buf;
  } else {
    // Without an advertisement this text shows whether or not the wait is over.
    b.text = GameText("AD_NONE");
  }
  return b;
}

bool AchievementHintAvailable(int64_t now, std::optional<int64_t> last, bool adLoaded) {
  // With no stored time the hint is given even when no advertisement is loaded.
  if (!last) return true;
  return now >= *last + kAchievementHintInterval && adLoaded;
}

std::string PresentMessage(int held) {
  // Tested first because 37 is no multiple of five and would come out empty below.
  if (held == kAllCertificates) return GameText("CERTIFICATES_ALL_GIFT");
  if (held <= 0 || held % kPresentEvery != 0) return "";
  return GameText("CERTIFICATES_GIFT", {{"count", held}});
}

}  // namespace nimlet::PocketBookRules

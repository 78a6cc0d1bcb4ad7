// TvScreen: the play room's television screen (tag "TVScreen"). URL is the address of the
// news picture it shows; the news service fills it, and while it is empty pressing the
// screen opens nothing.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace nimlet {

class TvScreen : public platform::Component {
 public:
  std::string URL;
};

}  // namespace nimlet

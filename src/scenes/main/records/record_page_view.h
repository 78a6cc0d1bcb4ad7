// Builds the record page inside the pocket book's page area and the call-back question
// over the book.
//
// Contract: page is the book's nimletPage (its centre is the page's origin); popUpLayer
// is where the question's dark layer goes (over every page). Returns the RecordPage put
// on page. Main thread only.
#pragma once

#include "platform/core/game_object.h"

namespace nimlet {

class RecordPage;

RecordPage& BuildRecordPage(platform::GameObject& page, platform::Transform& popUpLayer);

}  // namespace nimlet

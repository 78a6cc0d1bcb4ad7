// Builds the pocket book over the main room: the panel, its tabs, arrows and dots, the
// three pages (the record page through records/record_page_view.h), the encyclopedia's
// detail view, and the book's script operations (`ui OpenPocketBook`,
// `ui ChangeTabPocketBook 2`, `ui FlipPage 1` ...) and back-key handler.
//
// Contract: call once from the main interface's builder, before the certificate pop-up
// is made (it draws over the book), then set the returned book's acheivementPanel and
// its two texts. The book starts closed. Main thread only.
#pragma once

#include "platform/core/game_object.h"

namespace nimlet {

class PocketBook;

PocketBook& BuildPocketBook(platform::Transform& canvas);

}  // namespace nimlet

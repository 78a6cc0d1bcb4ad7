// "TextPreview": a developer scene that shows the game's table texts (a story line, a
// kind's name and caption, a shop good's name) side by side in the four languages,
// each in its own font face, to check translations and glyph coverage on screen.
#pragma once

namespace nimlet {

void RegisterTextPreviewScene();

}  // namespace nimlet

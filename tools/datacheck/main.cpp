// datacheck: verifies the master data tables under assets/data/ before they ship.
//
//   datacheck [--data DIR] [--font FILE.ttc] [--require-story] [--no-glyphs] [--src DIR]
//
// --src DIR also checks that every text id the code under DIR asks for is in the text table.
//
// Prints one line per problem and exits with 1 when there is any, 0 when the tables are
// fit to ship, 2 when the check itself cannot run (no font faces).
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "core/master_data.h"
#include "core/data_check.h"
#include "story/story_rules.h"
#include "platform/core/paths.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The three CJK faces of one collection, picked by family name rather than index.
class FontFaces {
 public:
  bool Open(const std::string& file, std::string* error) {
    if (TTF_Init() != 0) {
      *error = std::string("TTF_Init: ") + TTF_GetError();
      return false;
    }
    TTF_Font* first = TTF_OpenFontIndex(file.c_str(), 16, 0);
    if (!first) {
      *error = "cannot open " + file + ": " + TTF_GetError();
      return false;
    }
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    const std::pair<datacheck::Face, const char*> wanted[] = {
        {datacheck::Face::JP, "Noto Sans CJK JP"}, {datacheck::Face::TC, "Noto Sans CJK TC"},
        {datacheck::Face::SC, "Noto Sans CJK SC"}};
    for (long i = 0; i < faces; ++i) {
      TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 16, i);
      if (!font) continue;
      const char* family = TTF_FontFaceFamilyName(font);
      bool kept = false;
      for (const auto& [face, name] : wanted)
        if (family && std::strcmp(family, name) == 0 && !fonts_.count(face)) {
          fonts_[face] = font;
          kept = true;
        }
      if (!kept) TTF_CloseFont(font);
    }
    for (const auto& [face, name] : wanted)
      if (!fonts_.count(face)) {
        *error = std::string("no face \"") + name + "\" in " + file;
        return false;
      }
    return true;
  }

  ~FontFaces() {
    for (auto& [face, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
  }

  bool Has(datacheck::Face face, char32_t c) {
    auto key = (static_cast<uint64_t>(face) << 32) | c;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    bool has = TTF_GlyphIsProvided32(fonts_.at(face), static_cast<Uint32>(c)) != 0;
    cache_[key] = has;
    return has;
  }

 private:
  std::unordered_map<datacheck::Face, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, bool> cache_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = platform::AssetPath("data").string();
  std::string fontFile = kDefaultFont;
  datacheck::CheckOptions options;
  bool glyphs = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data" && i + 1 < argc) dataDir = argv[++i];
    else if (arg == "--font" && i + 1 < argc) fontFile = argv[++i];
    else if (arg == "--require-story") options.requireStory = true;
    else if (arg == "--no-glyphs") glyphs = false;
    else if (arg == "--src" && i + 1 < argc) options.sourceDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: datacheck [--data DIR] [--font FILE.ttc] [--require-story] [--no-glyphs] [--src DIR]\n");
      return 2;
    }
  }
  FontFaces faces;
  if (glyphs) {
    std::string error;
    if (!faces.Open(fontFile, &error)) {
      std::fprintf(stderr, "datacheck: %s\n", error.c_str());
      return 2;
    }
    options.glyphs = [&faces](datacheck::Face face, char32_t c) { return faces.Has(face, c); };
  }
  std::vector<std::string> problems = datacheck::CheckDataFolder(dataDir, options);
  // The shipped story must also hold together as talks: where they start and end, the
  // commands the game waits for, and text no talk reaches.
  std::string storyText;
  if (nimlet::ReadTextFile(std::filesystem::path(dataDir) / nimlet::kStoryDataFile, &storyText)) {
    std::vector<std::string> parseProblems;
    nimlet::StoryData story = nimlet::ParseStoryData(storyText, nimlet::kStoryDataFile, &parseProblems);
    for (const std::string& p : datacheck::CheckStoryFlow(story))
      problems.push_back(std::string(nimlet::kStoryDataFile) + ": " + p);
  }
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("datacheck: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", dataDir.c_str());
  return problems.empty() ? 0 : 1;
}

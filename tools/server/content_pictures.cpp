// nimlet-content-pictures: draws the pictures of assets/content (title news banners,
// television news, advertisement cards) from the recipes below, so the repository keeps
// the recipe next to the few small files it produced.
//
//   nimlet-content-pictures OUT_DIR [FONT_FILE]
//
// Writes OUT_DIR/TitleBtn/img<n>.png, OUT_DIR/TVscreen/tv_screen_android*/img<n>.jpg and
// OUT_DIR/ads/<id>.png. Needs no display.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Rgb {
  Uint8 r, g, b;
};

struct Blob {  // a filled circle, in fractions of the picture size
  // x is scaled by the width, but y and radius by the height, so a circle stays round in a wide
  // picture.
  float x, y, radius;
  Rgb colour;
};

// Recipes() fills this by position. Background and stripe have the same type, so swapping them
// would compile and only show in the picture.
struct Recipe {
  // The extension also picks the format: exactly ".jpg" is saved as JPEG, anything else as PNG.
  std::string file;  // relative to OUT_DIR
  int width, height;
  Rgb background;
  Rgb stripe;  // a band across the lower third
  std::vector<Blob> blobs;
  std::string title;
  std::string subtitle;
  // Used for both title and subtitle, which stand on the stripe, so it has to contrast with that
  // colour rather than the background.
  Rgb text;
};

// Draws the circle as one horizontal line per pixel row. With r = 5 and y = 3, half is sqrt(16) =
// 4 and the line is 9 pixels wide; at the top and bottom rows it shrinks to 1. SDL clips the
// lines, so a circle may reach past the picture's edge.
void FillCircle(SDL_Surface* s, int cx, int cy, int r, Rgb c) {
  Uint32 pixel = SDL_MapRGB(s->format, c.r, c.g, c.b);
  for (int y = -r; y <= r; ++y) {
    int half = static_cast<int>(std::sqrt(static_cast<float>(r * r - y * y)));
    SDL_Rect line{cx - half, cy + y, half * 2 + 1, 1};
    SDL_FillRect(s, &line, pixel);
  }
}

// Centres one line of UTF-8 text on centreX, with top as its upper edge. The blended surface
// carries alpha, so the blit smooths the letters into the stripe. Text wider than the picture is
// cut at both sides, not wrapped or shrunk.
void DrawText(SDL_Surface* target, TTF_Font* font, const std::string& text, int centreX, int top, Rgb colour) {
  if (text.empty()) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
  if (!rendered) return;
  SDL_Rect at{centreX - rendered->w / 2, top, rendered->w, rendered->h};
  SDL_BlitSurface(rendered, nullptr, target, &at);
  SDL_FreeSurface(rendered);
}

// Paints from back to front: background, stripe, circles, then text. The result tells whether the
// file was written; a font that cannot be opened only leaves the text out and still counts as
// success.
bool Draw(const Recipe& recipe, const std::filesystem::path& out, const std::string& fontFile) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, recipe.width, recipe.height, 32, SDL_PIXELFORMAT_RGB888);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, recipe.background.r, recipe.background.g, recipe.background.b));
  // The stripe starts three fifths down and takes the rest, so rounding leaves no gap at the
  // bottom: a height of 180 gives a top of 108 and a band of 72.
  int stripeTop = recipe.height * 3 / 5;
  SDL_Rect stripe{0, stripeTop, recipe.width, recipe.height - stripeTop};
  SDL_FillRect(s, &stripe, SDL_MapRGB(s->format, recipe.stripe.r, recipe.stripe.g, recipe.stripe.b));
  for (const Blob& b : recipe.blobs) {
    FillCircle(s, static_cast<int>(b.x * recipe.width), static_cast<int>(b.y * recipe.height),
               static_cast<int>(b.radius * recipe.height), b.colour);
  }
  // Text sizes follow the picture's height in whole numbers: 180 gives a title of 25 and a
  // subtitle of 15, while 120 gives 17 and 10.
  int titleSize = recipe.height / 7;
  // Index 0 takes the first face of a font collection such as the default .ttc, and also suits a
  // file with a single face.
  TTF_Font* title = TTF_OpenFontIndex(fontFile.c_str(), titleSize, 0);
  TTF_Font* small = TTF_OpenFontIndex(fontFile.c_str(), titleSize * 5 / 8, 0);
  if (title && small) {
    // Noto CJK lines are about 1.45 em tall; the subtitle tucks under the title's descent.
    DrawText(s, title, recipe.title, recipe.width / 2, stripeTop, recipe.text);
    // At height 180 the subtitle starts 25 * 13 / 10 = 32 pixels below the stripe's top, at 140.
    DrawText(s, small, recipe.subtitle, recipe.width / 2, stripeTop + titleSize * 13 / 10, recipe.text);
  } else {
    std::fprintf(stderr, "nimlet-content-pictures: no font %s: %s (pictures without text)\n", fontFile.c_str(),
                 TTF_GetError());
  }
  // Each font is closed on its own because one may have opened when the other did not. This must
  // happen before main calls TTF_Quit.
  if (title) TTF_CloseFont(title);
  if (small) TTF_CloseFont(small);

  std::filesystem::path file = out / recipe.file;
  // Folders that exist already are fine; a failure to create one throws instead of returning
  // false.
  std::filesystem::create_directories(file.parent_path());
  int result = file.extension() == ".jpg" ? IMG_SaveJPG(s, file.string().c_str(), 80)
                                           : IMG_SavePNG(s, file.string().c_str());
  // Freed before the result is checked, so the failure path releases the surface too.
  SDL_FreeSurface(s);
  if (result != 0) {
    std::fprintf(stderr, "nimlet-content-pictures: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    return false;
  }
  std::printf("%s\n", file.string().c_str());
  return true;
}

std::vector<Recipe> Recipes() {
  const Rgb cream{255, 244, 222}, brown{120, 84, 60}, white{255, 255, 255}, ink{60, 44, 36};
  const Rgb pink{244, 150, 170}, leaf{126, 190, 110}, sky{150, 200, 240}, sun{255, 206, 84}, plum{160, 120, 200};
  std::vector<Recipe> r;
  // Title news banners (shown on the title screen, all languages).
  r.push_back({"TitleBtn/img1.png", 360, 120, cream, pink, {{0.12f, 0.35f, 0.25f, sun}, {0.88f, 0.3f, 0.2f, sky}},
               "Furniture Fair", "new chairs and beds in the shop", white});
  r.push_back({"TitleBtn/img2.png", 360, 120, cream, leaf, {{0.15f, 0.3f, 0.22f, pink}, {0.85f, 0.35f, 0.24f, sun}},
               "Seed Festival", "flowers grow faster this week", white});
  r.push_back({"TitleBtn/img3.png", 360, 120, cream, plum, {{0.1f, 0.3f, 0.2f, leaf}, {0.9f, 0.32f, 0.2f, pink}},
               "Hide and Seek Week", "more coins in the play room", white});
  // Television news in the play room.
  for (auto [folder, t1, s1, t2, s2] :
       {std::tuple<const char*, const char*, const char*, const char*, const char*>{
            "tv_screen_android", "ふわふわ家具フェア", "ショップに新しい家具が登場", "お花の種まつり",
            "今週は花がはやく育つよ"},
        {"tv_screen_android_english", "Furniture Fair", "new furniture in the shop", "Seed Festival",
         "flowers grow faster this week"}}) {
    // Both television folders get the same two drawings under the same file names; only the words
    // differ. The std::string starts the join because folder is a plain char pointer.
    r.push_back({std::string("TVscreen/") + folder + "/img1.jpg", 320, 180, sky, brown,
                 {{0.2f, 0.35f, 0.22f, sun}, {0.5f, 0.3f, 0.16f, white}, {0.8f, 0.38f, 0.2f, pink}}, t1, s1, white});
    r.push_back({std::string("TVscreen/") + folder + "/img2.jpg", 320, 180, cream, leaf,
                 {{0.25f, 0.3f, 0.2f, pink}, {0.75f, 0.32f, 0.22f, plum}}, t2, s2, white});
  }
  // Advertisement cards of the local advertising network.
  r.push_back({"ads/cozy_box.png", 320, 180, cream, brown, {{0.3f, 0.35f, 0.25f, sun}, {0.7f, 0.35f, 0.2f, pink}},
               "Cozy Box Homes", "a bigger box for your pet", white});
  r.push_back({"ads/sunny_seeds.png", 320, 180, sky, leaf, {{0.25f, 0.3f, 0.2f, sun}, {0.7f, 0.4f, 0.18f, white}},
               "Sunny Seeds", "grow a garden on your desk", ink});
  r.push_back({"ads/bubble_bath.png", 320, 180, sky, plum,
               {{0.2f, 0.3f, 0.15f, white}, {0.45f, 0.2f, 0.1f, white}, {0.75f, 0.35f, 0.18f, white}}, "Bubble Bath",
               "soap that smells of candy", white});
  r.push_back({"ads/star_tickets.png", 320, 180, plum, sun, {{0.3f, 0.32f, 0.18f, sun}, {0.7f, 0.3f, 0.22f, pink}},
               "Star Tickets", "the puzzle game of the month", ink});
  // The order here is the order in which the files are drawn and their paths printed.
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: nimlet-content-pictures OUT_DIR [FONT_FILE]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  // The font is not checked here; Draw reports it for each picture if it cannot be opened.
  std::string font = argc == 3 ? argv[2] : "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "nimlet-content-pictures: TTF_Init: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  bool ok = true;
  // Draw stands before "&& ok" so that it runs for every recipe: with the operands swapped, the
  // first failure would skip all later pictures. One failure still makes the exit status 1.
  for (const Recipe& recipe : Recipes()) ok = Draw(recipe, out, font) && ok;
  IMG_Quit();
  TTF_Quit();
  return ok ? 0 : 1;
}

// nimlet-music-gen: turns the scores in a folder (assets/music/*.score) into the
// Standard MIDI files the game plays. With --check it writes nothing and fails when a
// committed .mid differs from what its score gives.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music_score.h"

namespace fs = std::filesystem;

// Arguments are read first, then the folder's scores are collected and sorted so the report order
// is stable. Each score goes through ParseScore into a Song and through WriteMidi into bytes,
// which are written beside the score or, when checking, compared with the file there. A bad score
// is counted and the loop goes on, so one run reports all of them. The exit code is 2 for wrong
// usage and 1 for any failure.
int main(int argc, char** argv) {
  bool check = false;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") check = true;
    else if (dir.empty() && arg[0] != '-') dir = arg;
    else {
      std::fprintf(stderr, "usage: nimlet-music-gen [--check] MUSIC_DIR\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: nimlet-music-gen [--check] MUSIC_DIR\n");
    return 2;
  }
  std::vector<fs::path> scores;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".score") scores.push_back(it->path());
  }
  // An unreadable folder and one without scores end alike, so a mistyped path cannot pass a check.
  if (ec || scores.empty()) {
    std::fprintf(stderr, "nimlet-music-gen: no .score files in %s\n", dir.c_str());
    return 1;
  }
  std::sort(scores.begin(), scores.end());
  int failures = 0;
  for (const fs::path& path : scores) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nimlet::music::Song song;
    std::string error;
    if (!in || !nimlet::music::ParseScore(text, path.stem().string(), song, error)) {
      // The parser's message begins with "line N: ", so the output reads path:line N: reason.
      std::fprintf(stderr, "%s:%s\n", path.string().c_str(), in ? error.c_str() : " cannot read");
      ++failures;
      continue;
    }
    const std::vector<std::uint8_t> midi = nimlet::music::WriteMidi(song);
    fs::path out = path;
    out.replace_extension(".mid");
    if (check) {
      std::ifstream old(out, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
      // Compares whole files. A missing .mid reads as empty and so differs too, as WriteMidi gives
      // at least a header.
      if (bytes != std::string(midi.begin(), midi.end())) {
        std::fprintf(stderr, "%s is out of date: run nimlet-music-gen %s\n", out.string().c_str(), dir.c_str());
        ++failures;
      }
      continue;
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
      ++failures;
      continue;
    }
    std::printf("%-12s %3d bars  %6.1f s  %zu bytes\n", song.title.c_str(), song.bars, song.Seconds(), midi.size());
  }
  return failures ? 1 : 0;
}

// Score parser and Standard MIDI writer for the music generator.
// [SECTION] index: lexing helpers, bar tokens, patterns and parts, statements,
// note emission, MIDI writing.
#include "music_score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace nimlet::music {
namespace {

// ---- [SECTION] lexing helpers ------------------------------------------------------

struct Error {
  // Thrown by Fail from any depth of the parser. ExpandPattern catches it to add the pattern's
  // name, and ParseScore turns it into its error text, so it does not reach the caller.
  std::string message;
};

// Being noreturn lets functions such as PitchKey and ChannelIndex end in a call to it without
// returning a value.
[[noreturn]] void Fail(const std::string& message) { throw Error{message}; }

// The casts to unsigned char matter for non-ASCII text: isspace is undefined for the negative
// values a plain char can hold. Text of spaces only gives an empty string.
std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

int ToInt(const std::string& s, int lo, int hi, const std::string& what) {
  std::size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used);
  } catch (...) {
    Fail(what + " must be a whole number, not \"" + s + "\"");
  }
  // Comparing used with the length rejects trailing text: "12x" converts to 12 but uses only two
  // of three characters. This Fail stands outside the try, where catch (...) would take its Error
  // and replace the message.
  if (used != s.size() || v < lo || v > hi) Fail(what + " must be " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

double ToDouble(const std::string& s, double lo, double hi, const std::string& what) {
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(s, &used);
  } catch (...) {
    Fail(what + " must be a number, not \"" + s + "\"");
  }
  // stod accepts "inf" and "nan", and a NaN would pass both range comparisons, hence the isfinite
  // test.
  if (used != s.size() || !std::isfinite(v) || v < lo || v > hi) {
    std::ostringstream m;
    m << what << " must be " << lo << ".." << hi;
    Fail(m.str());
  }
  return v;
}

// Joins a continuation line so "| a |" + "| b |" reads as two bars, not an empty one.
void AppendLine(std::string& content, const std::string& line) {
  const std::string tail = Trim(content);
  if (!tail.empty() && tail.back() == '|' && !line.empty() && line.front() == '|') content += " " + line.substr(1);
  else content += " " + line;
}

// ---- [SECTION] bar tokens ----------------------------------------------------------

struct Item {
  int at = 0, len = 0;     // ticks within the bar
  std::vector<int> keys;   // empty: rest
  int velocity = -1;       // -1: the channel's
  int accent = 0;
  // Holds the note on into the next item with the same key. EmitPart joins the pieces, since the
  // next item may lie in another bar.
  bool tie = false;
  bool staccato = false;
};
using Bar = std::vector<Item>;

// Carries the last length and velocity from note to note and over bar lines. ParseBars starts a
// new one per call, so each part and each pattern begins with quarters at the channel's velocity,
// and a pattern's settings do not leak into the bars after it.
struct LineState {
  int length = kTicksPerQuarter;  // current default note length
  int velocity = -1;
};

std::optional<int> NoteKey(std::string_view s) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};
  if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') return std::nullopt;
  int semitone = kSemitone[s[0] - 'a'];
  std::size_t i = 1;
  if (s[i] == '#') ++semitone, ++i;
  else if (s[i] == 'b' && s.size() > 2) --semitone, ++i;
  // Exactly one octave digit must be left. The size test comes first, so "f#" without an octave is
  // refused before s[i] is read past the end.
  if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  // c4 gives (4 + 1) * 12 + 0 = 60 and bb3 gives 48 + 10 = 58. The top of octave 9 exceeds MIDI's
  // 127 (a9 gives 129); such keys are left to the range checks in ExpandPattern and EmitPart.
  return (s[i] - '0' + 1) * 12 + semitone;
}

// Tries a note name, then a drum name, then n with a key number, as in n60. The channel is not
// known here, so drum names are accepted on any channel.
int PitchKey(const std::string& s) {
  if (auto key = NoteKey(s)) return *key;
  if (int drum = DrumKey(s); drum >= 0) return drum;
  if (s.size() > 1 && s[0] == 'n') return ToInt(s.substr(1), 0, 127, "key number");
  Fail("unknown pitch \"" + s + "\"");
}

// The number divides a whole note, and the marks then act on the result from left to right: 8 is
// half a quarter, "8." three quarters of one, and "4t" two thirds of one.
int LengthTicks(const std::string& spec) {
  // spec: digits, optional '.', optional 't'
  std::size_t i = 0;
  while (i < spec.size() && std::isdigit(static_cast<unsigned char>(spec[i]))) ++i;
  if (i == 0) Fail("missing length after '/'");
  const int division = ToInt(spec.substr(0, i), 1, 64, "note length");
  // Refuses divisions that would leave a fraction of a tick, so the base length is exact.
  if (4 * kTicksPerQuarter % division != 0) Fail("note length /" + spec.substr(0, i) + " is not supported");
  int ticks = 4 * kTicksPerQuarter / division;
  for (; i < spec.size(); ++i) {
    if (spec[i] == '.') ticks += ticks / 2;
    else if (spec[i] == 't') ticks = ticks * 2 / 3;
    else Fail("unexpected \"" + spec.substr(i) + "\" in a note length");
  }
  return ticks;
}

// Reads words from left to right and lays the notes, chords and rests end to end, each starting
// where the last one stopped. Only the state passed in links one bar to the next.
Bar ParseBar(const std::string& text, int barTicks, LineState& state) {
  Bar bar;
  int at = 0;
  for (const std::string& word : Words(text)) {
    // Needs a digit after the v, so the drum names vibraslap and the like still reach PitchKey.
    // "v90" takes no time and holds for the notes after it.
    if (word[0] == 'v' && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]))) {
      state.velocity = ToInt(word.substr(1), 1, 127, "velocity");
      continue;
    }
    Item item;
    // Splits at the first mark: "c4+e4/2~" becomes the pitches "c4+e4" and the rest "/2~". A word
    // without pitches, such as "/8", fails below as an empty pitch, so a rest has to be written r.
    std::size_t cut = word.find_first_of("/~!?'");
    const std::string pitches = word.substr(0, cut);
    const std::string rest = cut == std::string::npos ? "" : word.substr(cut);
    // A length ("/8.", "/4t") and the marks, in any order.
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const char c = rest[i];
      if (c == '/') {
        std::size_t end = rest.find_first_of("~!?'/", i + 1);
        if (end == std::string::npos) end = rest.size();
        // Stored in the line state, not just this item: in "c4/8 d4 e4" all three are eighths.
        // Ties, accents and staccato apply to their own word alone.
        state.length = LengthTicks(rest.substr(i + 1, end - i - 1));
        // The loop's own increment then lands on the next mark.
        i = end - 1;
      } else if (c == '~') {
        item.tie = true;
      } else if (c == '!') {
        item.accent = 18;
      } else if (c == '?') {
        item.accent = -28;
      } else if (c == '\'') {
        item.staccato = true;
      } else {
        Fail("unexpected mark in \"" + word + "\"");
      }
    }
    if (pitches != "r") {
      std::size_t start = 0;
      // The <= lets a trailing plus be seen: for "c4+" the last start equals the length, gives an
      // empty piece and fails. With < the stray plus would pass unnoticed.
      while (start <= pitches.size()) {
        std::size_t plus = pitches.find('+', start);
        const std::string one = pitches.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (one.empty()) Fail("empty pitch in \"" + word + "\"");
        item.keys.push_back(PitchKey(one));
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
    } else if (item.tie) {
      Fail("a rest cannot be tied");
    }
    item.at = at;
    item.len = state.length;
    item.velocity = state.velocity;
    at += item.len;
    bar.push_back(std::move(item));
  }
  // Bars must be filled exactly, because EmitPart places them at fixed multiples of the bar
  // length. In 4/4, "c4/4 d4 e4" lasts three beats and is refused; a missing rest is not filled
  // in.
  if (at != barTicks) {
    std::ostringstream m;
    m << "bar \"" << Trim(text) << "\" lasts " << at / double(kTicksPerQuarter) << " beats (quarters), the meter needs "
      << barTicks / double(kTicksPerQuarter);
    Fail(m.str());
  }
  return bar;
}

// ---- [SECTION] patterns and parts --------------------------------------------------

struct PatternSource {
  // Kept as text and parsed again at each use, after the whole file is read. So a pattern can use
  // others declared below it, and its bars are measured by the score's final meter.
  std::string text;
  int line = 0;
};

struct Context {
  int barTicks = 4 * kTicksPerQuarter;
  std::map<std::string, PatternSource> patterns;
};

std::vector<Bar> ParseBars(const std::string& content, const Context& ctx, int depth);

std::vector<Bar> ExpandPattern(const std::string& slot, const Context& ctx, int depth) {
  // @name, @name+5, @name-3, @name*4, @name+5*2
  std::string spec = slot.substr(1);
  int repeat = 1, transpose = 0;
  // The repeat is cut off first, then the transposition: "@riff+5*2" gives repeat 2, then
  // transpose 5, then the name riff. A pattern whose name holds one of these signs therefore
  // cannot be found.
  if (std::size_t star = spec.find('*'); star != std::string::npos) {
    repeat = ToInt(spec.substr(star + 1), 1, 256, "pattern repeat");
    spec = spec.substr(0, star);
  }
  if (std::size_t sign = spec.find_first_of("+-"); sign != std::string::npos) {
    transpose = ToInt(spec.substr(sign + (spec[sign] == '+' ? 1 : 0)), -48, 48, "pattern transpose");
    spec = spec.substr(0, sign);
  }
  auto it = ctx.patterns.find(spec);
  if (it == ctx.patterns.end()) Fail("unknown pattern \"" + spec + "\"");
  // A section's patterns start at depth 0, so nine levels pass. A pattern that uses itself stops
  // here instead of recursing until the stack runs out.
  if (depth > 8) Fail("patterns nest too deeply (a pattern uses itself?)");
  std::vector<Bar> bars;
  try {
    bars = ParseBars(it->second.text, ctx, depth + 1);
  } catch (const Error& e) {
    // Nested patterns each add their own prefix, so the message leads from the outer pattern to
    // the inner one. ParseScore can only name the line of the section part.
    Fail("in pattern \"" + spec + "\" (line " + std::to_string(it->second.line) + "): " + e.message);
  }
  for (Bar& bar : bars) {
    for (Item& item : bar) {
      for (int& key : item.keys) {
        // Changes this call's own bars, so other uses of the pattern keep their pitch. Nested
        // shifts add up: a pattern used with +5 inside one used with +2 sounds 7 semitones higher.
        // The range is checked at each level, so an inner shift may not leave it even if an outer
        // one would bring it back.
        key += transpose;
        if (key < 0 || key > 127) Fail("pattern \"" + spec + "\" transposed out of the MIDI range");
      }
    }
  }
  std::vector<Bar> out;
  for (int r = 0; r < repeat; ++r) out.insert(out.end(), bars.begin(), bars.end());
  return out;
}

std::vector<Bar> ParseBars(const std::string& content, const Context& ctx, int depth) {
  std::vector<std::string> slots;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = content.find('|', start);
    slots.push_back(Trim(content.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The outer bar lines are optional. "| a | b |" splits into an empty slot, a, b and another
  // empty slot, and the two at the ends are dropped; an empty slot between bars is an error below.
  if (!slots.empty() && slots.front().empty()) slots.erase(slots.begin());
  if (!slots.empty() && slots.back().empty()) slots.pop_back();
  if (slots.empty()) Fail("no bars");

  std::vector<Bar> bars;
  LineState state;
  for (const std::string& slot : slots) {
    if (slot.empty()) Fail("empty bar (\"||\")");
    if (slot == "%") {
      if (bars.empty()) Fail("'%' has no bar before it to repeat");
      // Copies the parsed bar, whatever length or velocity is now current. After a pattern it
      // repeats that pattern's last bar.
      bars.push_back(bars.back());
    } else if (slot[0] == '@') {
      // One slot can expand to many bars, so it cannot share a bar with notes.
      if (Words(slot).size() != 1) Fail("a pattern fills whole bars: put \"" + slot + "\" between its own bar lines");
      for (Bar& b : ExpandPattern(slot, ctx, depth)) bars.push_back(std::move(b));
    } else {
      bars.push_back(ParseBar(slot, ctx.barTicks, state));
    }
  }
  return bars;
}

// ---- [SECTION] note emission -------------------------------------------------------

struct Section {
  int line = 0;
  // Taken from the first part. The others must match, since the whole section moves the song on by
  // this one count.
  int bars = 0;
  std::vector<std::pair<int, std::vector<Bar>>> parts;  // channel index, bars
};

// The beat that accents are counted on. In 6/8 the unit is an eighth and 6 divides by 3, so a beat
// is three eighths and the bar has two; in 3/4 it stays a quarter.
int BeatTicks(const Song& song) {
  const int unit = 4 * kTicksPerQuarter / song.meterUnit;
  if (song.meterUnit == 8 && song.meterBeats % 3 == 0) return unit * 3;  // compound meter
  return unit;
}

// A velocity offset by position in the bar. The tests run from the strongest place to the weakest
// and the first match wins: in 4/4, beat one gets 6, beat three 3, beats two and four 1, the
// eighths between them -3 and the rest -6.
int MetricAccent(const Song& song, int at) {
  const int beat = BeatTicks(song);
  if (at == 0) return 6;
  if (song.meterBeats == 4 && song.meterUnit == 4 && at == 2 * beat) return 3;
  if (at % beat == 0) return 1;
  if (at % (beat / 2) == 0) return -3;
  return -6;
}

// Stretches the first half of each quarter and squeezes the second, leaving the beats themselves
// in place. With swing 0.6, a note halfway through the beat moves to 0.6 of it, one at a quarter
// to 0.3 and one at three quarters to 0.8.
int Swing(const Song& song, int tick) {
  if (song.swing == 0.5 || song.meterUnit != 4) return tick;
  const int beat = kTicksPerQuarter, half = beat / 2;
  const int base = tick - tick % beat, pos = tick % beat;
  const double split = song.swing * beat;
  const double mapped = pos < half ? pos * split / half : split + (pos - half) * (beat - split) / half;
  return base + static_cast<int>(std::lround(mapped));
}

// Turns one part's bars into notes at absolute ticks and appends them to the channel. It runs once
// per appearance of the section in the form, and its ties are local, so none crosses into the next
// section.
void EmitPart(Song& song, Channel& channel, const std::vector<Bar>& bars, int sectionStart) {
  struct Held {
    int start, velocity;
  };
  std::map<int, Held> tied;
  // On channel 10 a key selects a drum sound and not a pitch, so an octave shift would pick other
  // drums.
  const bool drums = channel.number == 10;
  const int shift = drums ? 0 : channel.octave * 12;
  auto emit = [&](int start, int end, int key, int velocity) {
    key += shift;
    if (key < 0 || key > 127) Fail("channel " + channel.name + ": note out of the MIDI range after its octave shift");
    // Rounding in Swing may bring a very short note's ends together; it keeps at least one tick.
    const int s = Swing(song, start), e = std::max(s + 1, Swing(song, end));
    // Accents can leave the MIDI range: 120 with "!" on beat one is 120 + 18 + 6 = 144, cut to
    // 127. The lower limit matters as well, because a note-on with velocity 0 means note-off.
    channel.notes.push_back({s, e, key, std::clamp(velocity, 1, 127)});
  };
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const int barStart = sectionStart + static_cast<int>(b) * song.barTicks;
    for (const Item& item : bars[b]) {
      const int t = barStart + item.at;
      const int velocity = (item.velocity >= 0 ? item.velocity : channel.velocity) + item.accent + MetricAccent(song, item.at);
      // Ties not continued by this token end where it starts.
      for (auto it = tied.begin(); it != tied.end();) {
        // A rest has no keys, so it ends all held notes.
        if (std::find(item.keys.begin(), item.keys.end(), it->first) == item.keys.end()) {
          emit(it->second.start, t, it->first, it->second.velocity);
          it = tied.erase(it);
        } else {
          ++it;
        }
      }
      // Staccato replaces the channel's gate and is not multiplied with it.
      const double gate = item.staccato ? 0.5 : channel.gate;
      const int gated = t + std::max(1, static_cast<int>(std::lround(item.len * gate)));
      for (int key : item.keys) {
        auto held = tied.find(key);
        // A held key met again makes no new attack. With a further tie it just goes on; without
        // one it is written as a single note with the first piece's start and velocity. "c4/4~
        // c4/2" at gate 0.9 thus lasts 1 + 2 * 0.9 = 2.8 quarters, as the gate shortens only the
        // last piece.
        if (held != tied.end()) {
          if (!item.tie) {
            emit(held->second.start, gated, key, held->second.velocity);
            tied.erase(held);
          }
        } else if (item.tie) {
          tied[key] = {t, velocity};
        } else {
          // Untied drum hits take their full length, whatever the gate or staccato says.
          emit(t, drums ? t + item.len : gated, key, velocity);
        }
      }
    }
  }
  // Ties still open after the last bar are closed at the section's end.
  const int end = sectionStart + static_cast<int>(bars.size()) * song.barTicks;
  for (const auto& [key, held] : tied) emit(held.start, end, key, held.velocity);
}

// ---- [SECTION] statements ----------------------------------------------------------

void ParseChannel(const std::vector<std::string>& w, Song& song) {
  if (w.size() < 5 || w[3] != "program") Fail("expected: channel <name> <1-16> program <0-127> [setting value]...");
  Channel c;
  c.name = w[1];
  c.number = ToInt(w[2], 1, 16, "channel number");
  c.program = ToInt(w[4], 0, 127, "program");
  for (std::size_t i = 5; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) Fail("setting \"" + w[i] + "\" has no value");
    const std::string& key = w[i];
    const std::string& value = w[i + 1];
    if (key == "volume") c.volume = ToInt(value, 0, 127, key);
    else if (key == "pan") c.pan = ToInt(value, 0, 127, key);
    else if (key == "reverb") c.reverb = ToInt(value, 0, 127, key);
    else if (key == "chorus") c.chorus = ToInt(value, 0, 127, key);
    else if (key == "velocity") c.velocity = ToInt(value, 1, 127, key);
    else if (key == "gate") c.gate = ToDouble(value, 0.1, 1.0, key);
    else if (key == "octave") c.octave = ToInt(value, -4, 4, key);
    else Fail("unknown channel setting \"" + key + "\"");
  }
  for (const Channel& other : song.channels) {
    // Names must be unique because section lines find their channel by name, and ChannelIndex
    // returns the first match.
    if (other.name == c.name) Fail("channel \"" + c.name + "\" is defined twice");
    // Drum parts may share channel 10 (a kick part and a shaker part, say); the
    // first one declared sets the channel's mixer settings.
    if (other.number == c.number && c.number != 10) Fail("MIDI channel " + std::to_string(c.number) + " is used twice");
  }
  song.channels.push_back(std::move(c));
}

int ChannelIndex(const Song& song, const std::string& name) {
  for (std::size_t i = 0; i < song.channels.size(); ++i) {
    if (song.channels[i].name == name) return static_cast<int>(i);
  }
  Fail("unknown channel \"" + name + "\" (declare it with a channel line first)");
}

}  // namespace

// Returns -1 for an unknown name, which PitchKey takes as a cue to try the numeric form. The
// values are General MIDI percussion keys. The map's views point at string literals, so they stay
// valid.
int DrumKey(std::string_view name) {
  static const std::map<std::string_view, int> kDrums = {
      {"kick2", 35}, {"kick", 36}, {"rim", 37}, {"snare", 38}, {"clap", 39}, {"snare2", 40},
      {"tom6", 41}, {"hat", 42}, {"tom5", 43}, {"phat", 44}, {"tom4", 45}, {"ohat", 46},
      {"tom3", 47}, {"tom2", 48}, {"crash", 49}, {"tom1", 50}, {"ride", 51}, {"china", 52},
      {"bell", 53}, {"tamb", 54}, {"splash", 55}, {"cowbell", 56}, {"crash2", 57}, {"vibraslap", 58},
      {"ride2", 59}, {"bongo_hi", 60}, {"bongo_lo", 61}, {"conga_mute", 62}, {"conga_hi", 63},
      {"conga_lo", 64}, {"timbale_hi", 65}, {"timbale_lo", 66}, {"agogo_hi", 67}, {"agogo_lo", 68},
      {"cabasa", 69}, {"shaker", 70}, {"whistle_s", 71}, {"whistle_l", 72}, {"guiro_s", 73},
      {"guiro_l", 74}, {"claves", 75}, {"block_hi", 76}, {"block_lo", 77}, {"cuica_mute", 78},
      {"cuica", 79}, {"tri_mute", 80}, {"tri", 81},
  };
  auto it = kDrums.find(name);
  return it == kDrums.end() ? -1 : it->second;
}

// Works in three steps: read the lines into channels, patterns and raw sections; parse the
// sections into bars; then follow the form and emit notes. It fills a local Song and moves it out
// at the end, so on failure the caller's song is untouched and error holds the line and the
// reason.
bool ParseScore(std::string_view text, const std::string& title, Song& song, std::string& error) {
  Song s;
  s.title = title;
  Context ctx;
  std::vector<std::pair<std::string, Section>> sections;
  std::vector<std::string> form;
  bool haveForm = false;

  // Raw sections keep their lines until the whole file is read, so patterns may be
  // declared anywhere.
  struct RawPart {
    std::string channel;
    std::string content;
    int line;
  };
  struct RawSection {
    std::string name;
    int line;
    std::vector<RawPart> parts;
  };
  std::vector<RawSection> raw;

  int lineNo = 0;
  try {
    std::istringstream in{std::string(text)};
    // Inside a pattern or section, lines belong to that block until "end", so words such as tempo
    // are not read as statements there.
    enum class Block { None, Pattern, Section } block = Block::None;
    std::string blockName;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      // '#' starts a comment only at a word's start: in "f#4" it is a sharp.
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
          line.erase(i);
          break;
        }
      }
      const std::string trimmed = Trim(line);
      if (trimmed.empty()) continue;
      const std::vector<std::string> w = Words(trimmed);

      if (block == Block::Pattern) {
        if (trimmed == "end") block = Block::None;
        else AppendLine(ctx.patterns[blockName].text, trimmed);
        continue;
      }
      if (block == Block::Section) {
        if (trimmed == "end") {
          block = Block::None;
        } else if (trimmed[0] == '|') {
          if (raw.back().parts.empty()) Fail("a continuation line needs a channel line above it");
          AppendLine(raw.back().parts.back().content, trimmed);
        } else {
          raw.back().parts.push_back({w[0], trimmed.substr(w[0].size()), lineNo});
        }
        continue;
      }
      const std::string& cmd = w[0];
      if (cmd == "tempo" && w.size() == 2) {
        s.tempo = ToDouble(w[1], 20, 300, "tempo");
      } else if (cmd == "meter" && w.size() == 2) {
        const std::size_t slash = w[1].find('/');
        if (slash == std::string::npos) Fail("meter looks like 4/4");
        s.meterBeats = ToInt(w[1].substr(0, slash), 1, 16, "beats per bar");
        s.meterUnit = ToInt(w[1].substr(slash + 1), 1, 16, "beat unit");
        if (s.meterUnit != 2 && s.meterUnit != 4 && s.meterUnit != 8) Fail("beat unit must be 2, 4 or 8");
        // 6/8 gives 6 * 4 / 8 = 3 quarters. Bars are parsed only after the whole file is read, so
        // the last meter line holds for the entire score, including sections above it.
        s.barTicks = s.meterBeats * 4 * kTicksPerQuarter / s.meterUnit;
        ctx.barTicks = s.barTicks;
      } else if (cmd == "master" && w.size() == 2) {
        s.master = ToDouble(w[1], 0.1, 1.0, "master");
      } else if (cmd == "swing" && w.size() == 2) {
        s.swing = ToDouble(w[1], 0.5, 0.75, "swing");
      } else if (cmd == "channel") {
        ParseChannel(w, s);
      } else if (cmd == "pattern" && w.size() == 2) {
        if (ctx.patterns.count(w[1])) Fail("pattern \"" + w[1] + "\" is defined twice");
        ctx.patterns[w[1]] = {"", lineNo};
        block = Block::Pattern;
        blockName = w[1];
      } else if (cmd == "section" && w.size() == 2) {
        for (const RawSection& r : raw) {
          if (r.name == w[1]) Fail("section \"" + w[1] + "\" is defined twice");
        }
        raw.push_back({w[1], lineNo, {}});
        block = Block::Section;
      } else if (cmd == "form" && w.size() >= 2) {
        form.assign(w.begin() + 1, w.end());
        haveForm = true;
      } else {
        Fail("unknown statement \"" + trimmed + "\"");
      }
    }
    if (block != Block::None) Fail("missing \"end\"");
    if (!haveForm) Fail("no form line: which sections play, in which order?");
    if (s.channels.empty()) Fail("no channels");

    for (const RawSection& r : raw) {
      Section section;
      section.line = r.line;
      for (const RawPart& p : r.parts) {
        // The reading loop left lineNo at the end of the file; errors found from here on should
        // name the part's own line.
        lineNo = p.line;
        const int channel = ChannelIndex(s, p.channel);
        for (const auto& existing : section.parts) {
          if (existing.first == channel) Fail("channel " + p.channel + " appears twice in section " + r.name);
        }
        std::vector<Bar> bars = ParseBars(p.content, ctx, 0);
        if (section.parts.empty()) section.bars = static_cast<int>(bars.size());
        if (static_cast<int>(bars.size()) != section.bars) {
          Fail("section " + r.name + ": channel " + p.channel + " has " + std::to_string(bars.size()) +
               " bars, the first channel has " + std::to_string(section.bars));
        }
        section.parts.emplace_back(channel, std::move(bars));
      }
      if (section.parts.empty()) Fail("section " + r.name + " is empty");
      sections.emplace_back(r.name, std::move(section));
    }

    // Start of the current section in ticks. Each name in the form emits its section again: with a
    // form of A A B and a four-bar A, B starts at bar eight, counting from 0.
    int at = 0;
    for (const std::string& name : form) {
      auto it = std::find_if(sections.begin(), sections.end(), [&](const auto& p) { return p.first == name; });
      if (it == sections.end()) Fail("form names unknown section \"" + name + "\"");
      lineNo = it->second.line;
      for (const auto& [channel, bars] : it->second.parts) EmitPart(s, s.channels[channel], bars, at);
      at += it->second.bars * s.barTicks;
      s.bars += it->second.bars;
    }
    s.lengthTicks = at;
    for (Channel& c : s.channels) {
      // Keeps note-offs inside the song. One past the end would make the closing delta in PutTrack
      // negative, and its unsigned cast would turn that into a huge wait.
      for (Note& n : c.notes) n.end = std::min(n.end, s.lengthTicks);
      // A tied note is emitted when it closes, after notes that started later, so emission order
      // is not start order.
      std::stable_sort(c.notes.begin(), c.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    }
  } catch (const Error& e) {
    error = "line " + std::to_string(lineNo) + ": " + e.message;
    return false;
  }
  song = std::move(s);
  return true;
}

// ---- [SECTION] MIDI writing --------------------------------------------------------

namespace {

struct Event {
  int tick;
  int order;  // at one tick: set-up, then note-offs, then note-ons
  std::vector<std::uint8_t> bytes;
};

// MIDI's variable-length number: seven bits per byte, highest group first, with the top bit set on
// all but the last. The groups are collected from the low end and written in reverse. 200 becomes
// 0x81 0x48. Five bytes are enough for 32 bits.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
  while (n) out.push_back(buf[--n]);
}

// High byte first, as MIDI files require.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

Event Meta(int tick, int order, std::uint8_t type, std::vector<std::uint8_t> data) {
  std::vector<std::uint8_t> b = {0xFF, type};
  PutVarLen(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return {tick, order, std::move(b)};
}

Event Text(int tick, std::uint8_t type, const std::string& text) {
  return Meta(tick, 0, type, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void PutTrack(std::vector<std::uint8_t>& out, std::vector<Event> events, int endTick) {
  // The events come in absolute ticks and in any order, but the file stores the wait since the
  // previous event. With note-offs first at a shared tick, a key repeated without a gap is
  // released before it is struck again. Stability keeps the set-up events in the order they were
  // listed.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  std::vector<std::uint8_t> body;
  int last = 0;
  for (const Event& e : events) {
    PutVarLen(body, static_cast<std::uint32_t>(e.tick - last));
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    last = e.tick;
  }
  // End-of-track lies at the song's length and not at the last note, so a rest at the end is part
  // of the loop. endTick must not be before the last event.
  PutVarLen(body, static_cast<std::uint32_t>(endTick - last));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  // The chunk's size comes before its data, which is why the body is built separately.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

// Writes a format 1 file: the header, a track with title, meter and tempo, then one track per
// channel. They all get the same end tick, so they loop together.
std::vector<std::uint8_t> WriteMidi(const Song& song) {
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  const int tracks = 1 + static_cast<int>(song.channels.size());
  out.push_back(static_cast<std::uint8_t>(tracks >> 8));
  out.push_back(static_cast<std::uint8_t>(tracks));
  out.push_back(kTicksPerQuarter >> 8);
  out.push_back(kTicksPerQuarter & 0xFF);

  // Microseconds per quarter, stored in three bytes: tempo 120 gives 500000. The slowest tempo the
  // parser accepts, 20, gives 3000000, which still fits.
  const auto usPerQuarter = static_cast<std::uint32_t>(std::lround(60000000.0 / song.tempo));
  const std::vector<std::uint8_t> tempo = {static_cast<std::uint8_t>(usPerQuarter >> 16),
                                           static_cast<std::uint8_t>(usPerQuarter >> 8),
                                           static_cast<std::uint8_t>(usPerQuarter)};
  // The file stores the meter's lower number as a power of two, so 8 becomes 3. The parser admits
  // only 2, 4 and 8, which are exact powers.
  int log2Unit = 0;
  while ((1 << log2Unit) < song.meterUnit) ++log2Unit;
  std::vector<Event> conductor = {
      Text(0, 0x03, song.title),
      Meta(0, 0, 0x58, {static_cast<std::uint8_t>(song.meterBeats), static_cast<std::uint8_t>(log2Unit), 24, 8}),
      Meta(0, 0, 0x51, tempo),
      // The same tempo again at the loop point: players that stop at the last event
      // rather than at the end-of-track then still loop on the bar line.
      Meta(song.lengthTicks, 0, 0x51, tempo),
  };
  PutTrack(out, std::move(conductor), song.lengthTicks);

  // Numbers already set up. Several parts may share channel 10, and later ones must not override
  // the first one's settings.
  std::vector<int> setUp;
  for (const Channel& c : song.channels) {
    // Scores count channels from 1, but the low four bits of a status byte count from 0: channel
    // 10 gives 9, and its controller events start with 0xB9.
    const auto ch = static_cast<std::uint8_t>(c.number - 1);
    const bool first = std::find(setUp.begin(), setUp.end(), c.number) == setUp.end();
    setUp.push_back(c.number);
    auto cc = [&](std::uint8_t controller, int value) {
      return Event{0, 0, {static_cast<std::uint8_t>(0xB0 | ch), controller, static_cast<std::uint8_t>(value)}};
    };
    std::vector<Event> events = {Text(0, 0x03, c.name)};
    if (first) {
      // These share tick 0 and order 0, so PutTrack keeps them as listed. Bank select has to come
      // before the program change it applies to, and the reset before the new controller values.
      events.insert(events.end(), {
          cc(121, 0),  // reset controllers, so a loop starts from the same state
          cc(0, 0),    // bank select: General MIDI
          Event{0, 0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(c.program)}},
          cc(7, static_cast<int>(std::lround(c.volume * song.master))),
          cc(10, c.pan),
          cc(91, c.reverb),
          cc(93, c.chorus),
      });
    }
    for (const Note& n : c.notes) {
      events.push_back({n.start, 2, {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(n.key), static_cast<std::uint8_t>(n.velocity)}});
      events.push_back({n.end, 1, {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(n.key), 64}});
    }
    PutTrack(out, std::move(events), song.lengthTicks);
  }
  return out;
}

}  // namespace nimlet::music

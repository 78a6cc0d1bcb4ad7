// The game's music files: each is a valid Standard MIDI file (read by a parser
// written here, independent of the generator), loops on a bar line after at least
// 30 s, and is what its score generates. Also the score format's error messages and
// the module's own quick MIDI check.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "music_score.h"
#include "platform/audio/detail/midi_check.h"
#include "platform/core/paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the stored music from two sides. Parse decodes MIDI bytes into a Midi summary, which the
// tests use both on the asset files and on what WriteMidi produces from a small score. The track
// names listed here each stand for a .mid and a .score file, and the two must agree byte for byte.
// Parse never lets its own errors escape: they end up in Midi::error, so a test has to look at
// that before it relies on the other fields. The remaining tests feed broken scores and broken
// bytes to ParseScore and CheckMidiFile and look for the expected words in the message.
const char* const kTracks[] = {"BGM_title", "BGM_main", "BGM_sleep", "BGM_shop",
                               "BGM_god",   "BGM_baby", "BGM_hide",  "BGM_run"};

// A file that cannot be opened gives an empty vector, which Parse reports as truncated at byte 0.
Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the parser learns from a file.
struct Midi {
  int format = -1, division = 0;
  std::vector<int> trackEnds;                 // tick of each track's end-of-track
  // Seconds walks this list from the front and stops at the first entry at or past its tick, so
  // the ticks must be ascending.
  std::vector<std::pair<int, int>> tempos;    // tick, microseconds per quarter
  int meterBeats = 4, meterUnit = 4;
  int notes = 0, lastNoteOff = 0;
  // Keys are channel numbers counted from 1, and only channels that sound a note get an entry, so
  // the size is the number of channels in use.
  std::map<int, int> notesPerChannel;
  std::string error;

  // Adds up the stretches between tempo changes, each at the tempo in force. With 480 ticks per
  // quarter and a change to 1000000 at tick 480, tick 960 is 0.5 + 1.0 = 1.5 seconds.
  double Seconds(int tick) const {
    double seconds = 0;
    // 500000 microseconds per quarter, 120 beats a minute, is what MIDI assumes until a tempo
    // event arrives.
    int at = 0, tempo = 500000;
    for (const auto& [t, us] : tempos) {
      if (t >= tick) break;
      seconds += double(t - at) / division * tempo / 1e6;
      at = t;
      tempo = us;
    }
    return seconds + double(tick - at) / division * tempo / 1e6;
  }
};

// A strict reader: every byte of every track must be a well-formed event.
Midi Parse(const Bytes& b) {
  Midi m;
  std::size_t at = 0;
  auto need = [&](std::size_t n) {
    if (b.size() - at < n) throw std::string("truncated at byte " + std::to_string(at));
  };
  auto u8 = [&] { need(1); return int(b[at++]); };
  // The high byte is read in its own statement because C++ does not fix the order in which the two
  // sides of | are evaluated. The bytes 01 E0 give 480.
  auto u16 = [&] { int hi = u8(); return (hi << 8) | u8(); };
  auto u32 = [&] { int hi = u16(); return (hi << 16) | u16(); };
  // Each byte carries seven bits, and a set high bit means another follows: 83 60 is 3 * 128 + 96
  // = 480.
  auto varLen = [&] {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = u8();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    throw std::string("variable-length number longer than 4 bytes");
  };
  try {
    need(14);
    if (std::string(b.begin(), b.begin() + 4) != "MThd") throw std::string("no MThd");
    at = 4;
    if (u32() != 6) throw std::string("MThd length is not 6");
    m.format = u16();
    const int tracks = u16();
    m.division = u16();
    // With the high bit set, the division counts video frames instead of ticks per quarter, and
    // Seconds and the bar arithmetic would be meaningless.
    if (m.division & 0x8000) throw std::string("SMPTE division");
    for (int t = 0; t < tracks; ++t) {
      need(8);
      if (std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") throw std::string("no MTrk");
      at += 4;
      const std::size_t length = static_cast<std::size_t>(u32());
      need(length);
      const std::size_t end = at + length;
      // Both start afresh for each track: ticks are counted from the track's own start, and a
      // running status does not carry over from the track before.
      int tick = 0, status = 0;
      bool ended = false;
      // A count rather than a flag, so a key struck twice before its release needs two note-offs.
      std::map<int, int> open;  // channel*128+key -> count
      while (at < end) {
        if (ended) throw std::string("events after end-of-track");
        tick += varLen();
        int c = u8();
        if (c == 0xFF) {
          const int type = u8();
          const int len = varLen();
          need(len);
          if (type == 0x2F) {
            if (len != 0) throw std::string("bad end-of-track");
            ended = true;
            m.trackEnds.push_back(tick);
          } else if (type == 0x51) {
            if (len != 3) throw std::string("bad tempo");
            // Three bytes, highest first: 07 A1 20 is 500000.
            m.tempos.emplace_back(tick, (b[at] << 16) | (b[at + 1] << 8) | b[at + 2]);
          } else if (type == 0x58) {
            m.meterBeats = b[at];
            // The file stores the beat unit as a power of two: 2 means quarters, 3 means eighths.
            m.meterUnit = 1 << b[at + 1];
          }
          at += len;
          continue;
        }
        if (c == 0xF0 || c == 0xF7) {
          at += varLen();
          continue;
        }
        // Running status: an event may leave out its status byte and reuse the last one. The byte
        // just read is then already the first data byte, so it stays in c for data() to hand out;
        // -1 means nothing is waiting.
        if (c & 0x80) {
          status = c;
          c = -1;
        } else if (!status) {
          throw std::string("data byte without a status");
        }
        auto data = [&] {
          const int v = c >= 0 ? c : u8();
          c = -1;
          if (v & 0x80) throw std::string("data byte with the high bit set");
          return v;
        };
        const int kind = status & 0xF0, channel = status & 0x0F;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        // Reading the wrong number would misalign everything after it.
        if (kind == 0xC0 || kind == 0xD0) {
          data();
        } else {
          const int key = data(), value = data();
          if (kind == 0x90 && value > 0) {
            ++open[channel * 128 + key];
            // A note-on with velocity 0 does not get here; it falls through to the next branch as
            // a note-off, as MIDI defines it.
            ++m.notes;
            ++m.notesPerChannel[channel + 1];
          } else if (kind == 0x80 || kind == 0x90) {
            if (open[channel * 128 + key]-- <= 0) throw std::string("note-off without a note-on");
            m.lastNoteOff = std::max(m.lastNoteOff, tick);
          }
        }
      }
      // The loop also stops when an event has run past the track's declared length, and at != end
      // catches that case.
      if (at != end || !ended) throw std::string("track does not end with end-of-track");
      for (const auto& [key, count] : open) {
        if (count != 0) throw std::string("a note is never released");
      }
    }
    if (at != b.size()) throw std::string("bytes after the last track");
  } catch (const std::string& e) {
    m.error = e;
  }
  return m;
}

TEST(MusicFiles, AreValidLoopsOfAtLeastThirtySeconds) {
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const Midi m = Parse(ReadBytes(platform::AssetPath(std::string("music/") + name + ".mid")));
    // Stops here on an error, because Parse leaves the fields half filled when it gives up.
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(m.format, 1);
    ASSERT_FALSE(m.trackEnds.empty());
    const int loop = m.trackEnds.front();
    for (int end : m.trackEnds) EXPECT_EQ(end, loop) << "every track ends at the loop point";
    EXPECT_LE(m.lastNoteOff, loop);
    // The length of a bar in ticks: at 480 per quarter, 3/4 gives 480 * 4 / 4 * 3 = 1440, and 6/8
    // gives 480 * 4 / 8 * 6 = 1440.
    const int bar = m.division * 4 / m.meterUnit * m.meterBeats;
    EXPECT_EQ(loop % bar, 0) << "the loop ends on a bar line";
    EXPECT_GE(m.Seconds(loop), 30.0);
    EXPECT_GT(m.notes, 200) << "a real arrangement, not a sketch";
    EXPECT_GE(m.notesPerChannel.size(), 4u) << "melody, harmony and bass at least";
  }
}

TEST(MusicFiles, MatchWhatTheirScoresGenerate) {
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    std::ifstream in(platform::AssetPath(std::string("music/") + name + ".score"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nimlet::music::Song song;
    std::string error;
    ASSERT_TRUE(nimlet::music::ParseScore(text, name, song, error)) << error;
    // The comparison is of raw bytes, so a change to WriteMidi's output calls for regenerating the
    // .mid files just as an edited score does.
    EXPECT_EQ(nimlet::music::WriteMidi(song), ReadBytes(platform::AssetPath(std::string("music/") + name + ".mid")))
        << "stale .mid: run nimlet-music-gen assets/music";
  }
}

TEST(MusicScore, WritesWhatItReads) {
  const char* score = R"(
    tempo 120
    meter 3/4
    channel lead 1 program 73 gate 1.0
    channel drums 10 program 0
    pattern up
      | c4/4 e4 g4 |
    end
    section A
      lead  | @up | @up+2 | c5/4~ c5/8 r/8 r/4 |   # a tie across one beat
      drums | kick/4 snare snare | % | kick/2. |
    end
    form A A
  )";
  nimlet::music::Song song;
  std::string error;
  ASSERT_TRUE(nimlet::music::ParseScore(score, "t", song, error)) << error;
  // Section A has three bars and the form plays it twice. Six bars of three beats at half a second
  // each make the 9 seconds below.
  EXPECT_EQ(song.bars, 6);
  EXPECT_DOUBLE_EQ(song.Seconds(), 9.0);
  const auto& lead = song.channels[0].notes;
  // Each pass gives three notes from the pattern, three from its transposed copy and one for the
  // tied pair: 7 * 2 = 14. The drums also reach 14, since % repeats the three-note bar before it.
  ASSERT_EQ(lead.size(), 14u);
  EXPECT_EQ(lead[3].key, 62) << "transposed pattern: d4";
  EXPECT_EQ(lead[6].end - lead[6].start, 480 + 240) << "tied quarter + eighth";
  const Midi m = Parse(nimlet::music::WriteMidi(song));
  EXPECT_EQ(m.error, "");
  EXPECT_EQ(m.notes, 14 + 14);
  EXPECT_EQ(m.trackEnds.front(), 6 * 3 * 480);
}

TEST(MusicScore, ErrorsNameTheLineAndTheReason) {
  struct Case {
    const char* score;
    const char* message;
  };
  const char* head = "tempo 100\nmeter 4/4\nchannel a 1 program 0\n";
  const Case cases[] = {
      {"section S\n a | c4/4 d4 e4 |\nend\nform S\n", "line 5: bar \"c4/4 d4 e4\" lasts 3 beats"},
      {"section S\n a | c4/1 | @nope |\nend\nform S\n", "line 5: unknown pattern \"nope\""},
      {"section S\n b | c4/1 |\nend\nform S\n", "unknown channel \"b\""},
      {"section S\n a | c4/1 |\nend\nform T\n", "unknown section \"T\""},
      {"section S\n a | q4/1 |\nend\nform S\n", "unknown pitch \"q4\""},
      {"section S\n a | % |\nend\nform S\n", "no bar before it"},
      {"section S\n a | c4/1 ||  c4/1 |\nend\nform S\n", "empty bar"},
      {"section S\n a | c4/1 |\nend\n", "no form line"},
      {"section S\n a | c4/1 |\n", "missing \"end\""},
      {"pattern p\n | @p |\nend\nsection S\n a | @p |\nend\nform S\n", "nest too deeply"},
      {"channel c 1 program 0\nsection S\n a | c4/1 |\nend\nform S\n", "channel 1 is used twice"},
      {"tempo fast\n", "tempo must be a number"},
  };
  for (const Case& c : cases) {
    nimlet::music::Song song;
    std::string error;
    EXPECT_FALSE(nimlet::music::ParseScore(std::string(head) + c.score, "t", song, error)) << c.score;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.score << "\ngave: " << error;
  }
}

TEST(MidiCheck, RefusesWhatIsNotAWholeMidiFile) {
  const Bytes good = ReadBytes(platform::AssetPath("music/BGM_main.mid"));
  std::string error;
  EXPECT_TRUE(platform::audio_detail::CheckMidiFile(good, error)) << error;
  // Cuts of a good file, one byte short of the 14-byte header, right after it, and inside the last
  // track, followed by two handmade headers: one with the wrong tag and one that declares zero
  // tracks.
  const std::vector<std::pair<Bytes, const char*>> bad = {
      {{}, "no MThd"},
      {Bytes(good.begin(), good.begin() + 13), "no MThd"},
      {Bytes(good.begin(), good.end() - 10), "runs past the end"},
      {Bytes(good.begin(), good.begin() + 14), "missing or truncated"},
      {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0}, "no MThd"},
      {Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 1, 0xE0}, "unsupported"},
  };
  for (const auto& [bytes, reason] : bad) {
    EXPECT_FALSE(platform::audio_detail::CheckMidiFile(bytes, error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

}  // namespace

// Music score format: the source of the game's MIDI tracks (assets/music/*.score).
// A score is plain text, one statement per line; a word starting with '#' starts a
// comment:
//
//   tempo 104                  quarter notes per minute
//   meter 4/4                  beats per bar / beat unit (4/4, 3/4, 6/8, ...)
//   swing 0.6                  share of each beat the first eighth gets (0.5 straight)
//   master 0.9                 scales every channel's volume (0.1-1), for balancing
//   channel lead 1 program 73 volume 100 pan 50 reverb 40 chorus 0 velocity 90 gate 0.9 octave 0
//                              a named MIDI channel (1-16; 10 is drums) with its GM
//                              program and mixer settings; only name, number and
//                              program are required; several drum parts may share
//                              channel 10 (the first one sets its mixer settings)
//   pattern name               bars reused by name (ended by "end")
//   section name               one line per channel: "<channel> | bar | bar |"
//     lead | e5/4 g5 a5/8 g5 e5/4 |     lines starting with '|' continue the line above
//   end
//   form intro A B A           the order sections play in; the file loops as a whole
//
// Inside bars, tokens are separated by spaces:
//   c4 c#4 eb4                 a note (C4 = middle C); "/N" sets its length (1 whole,
//   g3+b3+d4/2                 2 half, 4 quarter, 8, 16, 32), "." dots it, "t" makes it
//   r/8                        a triplet; without "/N" the previous length carries on.
//                              '+' stacks a chord; r is a rest.
//   kick snare hat ohat ...    drum names (see DrumKey) on the drum channel
//   c5/4~ c5/8                 '~' ties into the next token's same pitches
//   e5! e5? e5'                accent, soft, staccato
//   v70                        velocity of the following notes
//   %                          repeats the previous bar
//   @name  @name+5  @name*4    a pattern's bars (transposed by semitones, repeated)
// Every bar must add up to exactly one bar of the meter; errors name the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimlet::music {

constexpr int kTicksPerQuarter = 480;

struct Note {
  int start = 0;  // ticks
  int end = 0;    // ticks, > start
  int key = 60;   // MIDI key 0-127
  int velocity = 90;
};

struct Channel {
  std::string name;
  int number = 1;  // 1-16
  int program = 0;
  int volume = 100, pan = 64, reverb = 40, chorus = 0;
  int velocity = 90;
  double gate = 0.92;  // share of a note's length that sounds
  int octave = 0;
  std::vector<Note> notes;
};

struct Song {
  std::string title;
  double tempo = 120;          // quarter notes per minute
  int meterBeats = 4, meterUnit = 4;
  double swing = 0.5;
  double master = 1.0;         // scales every channel volume
  int barTicks = 4 * kTicksPerQuarter;
  int lengthTicks = 0;         // the loop: the file ends exactly here
  int bars = 0;
  std::vector<Channel> channels;

  double Seconds() const { return lengthTicks / double(kTicksPerQuarter) * 60.0 / tempo; }
};

// Parses a score. On error returns false and sets "line N: reason".
bool ParseScore(std::string_view text, const std::string& title, Song& song, std::string& error);

// GM drum key for a drum name ("kick", "snare", ...), or -1.
int DrumKey(std::string_view name);

// Standard MIDI file, format 1: a conductor track then one track per channel.
std::vector<std::uint8_t> WriteMidi(const Song& song);

}  // namespace nimlet::music

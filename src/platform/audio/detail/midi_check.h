// Structural check of a Standard MIDI file, so a truncated or foreign file is refused
// the same way with or without an audio device. Internal to the audio module.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::audio_detail {

// True when the bytes hold an MThd header (format 0-2, at least one track, a non-zero
// division) followed by that many MTrk chunks inside the file. Sets a reason otherwise.
bool CheckMidiFile(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace platform::audio_detail

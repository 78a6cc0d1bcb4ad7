// Walks the chunk structure of a MIDI file; events are left to the synthesizer.
#include "platform/audio/detail/midi_check.h"

namespace platform::audio_detail {
namespace {

// Checks the header fields first, then hops from one track chunk to the next by declared length,
// stopping at the first mismatch with a reason in `error`. The big-endian readers do no bounds
// checks, so each call must follow a size test that covers its bytes.
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

std::uint16_t Be16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

}  // namespace

bool CheckMidiFile(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 14 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' || bytes[3] != 'd') {
    error = "not a MIDI file (no MThd header)";
    return false;
  }
  const std::uint32_t headerLength = Be32(bytes, 4);
  // The 14-byte minimum above keeps this subtraction from wrapping. A header longer than 6 passes,
  // and its extra bytes are skipped.
  if (headerLength < 6 || headerLength > bytes.size() - 8) {
    error = "bad MThd length";
    return false;
  }
  const std::uint16_t format = Be16(bytes, 8);
  const std::uint16_t tracks = Be16(bytes, 10);
  const std::uint16_t division = Be16(bytes, 12);
  if (format > 2 || tracks == 0 || division == 0) {
    error = "unsupported MIDI header (format " + std::to_string(format) + ", " + std::to_string(tracks) + " tracks)";
    return false;
  }
  std::size_t at = 8 + headerLength;
  for (int t = 0; t < tracks; ++t) {
    // Both length tests keep `at` within the size, so the subtraction cannot wrap.
    if (bytes.size() - at < 8 || bytes[at] != 'M' || bytes[at + 1] != 'T' || bytes[at + 2] != 'r' || bytes[at + 3] != 'k') {
      error = "track " + std::to_string(t) + " missing or truncated";
      return false;
    }
    const std::uint32_t length = Be32(bytes, at + 4);
    if (length > bytes.size() - at - 8) {
      error = "track " + std::to_string(t) + " runs past the end of the file";
      return false;
    }
    // A track declaring 10 bytes advances `at` by 18, counting its tag and length field.
    at += 8 + length;
  }
  return true;
}

}  // namespace platform::audio_detail

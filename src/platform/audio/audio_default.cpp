// The process-wide audio accessor.
#include "platform/audio/audio_default.h"

namespace platform {

namespace {
Audio* defaultAudio = nullptr;
}

Audio* DefaultAudio() { return defaultAudio; }
void SetDefaultAudio(Audio* audio) { defaultAudio = audio; }

}  // namespace platform

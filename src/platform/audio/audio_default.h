// The process-wide audio service: the program sets the Audio it owns after Init, and
// game code reaches it through DefaultAudio(). Tests set their own (headless) instance.
//
// Contract: main thread only. The pointer is not owned; whoever set it clears it (or
// sets another) before the Audio dies. DefaultAudio() is nullptr until one is set.
#pragma once

namespace platform {

class Audio;

Audio* DefaultAudio();
void SetDefaultAudio(Audio* audio);

}  // namespace platform

// Playback state of platform::Audio: music, fades, one-shots, the held effect,
// volumes and missing clips. Every case runs headless and against SDL's dummy audio
// driver, which must give the same answers. Time comes from a fake clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace {

using platform::Audio;
using platform::AudioConfig;

// Collects log lines for as long as it lives. The sink is global and holds a pointer to this
// object, so use one at a time; the destructor removes the sink before the vector goes away.
struct LogCapture {
  std::vector<std::string> warnings;
  LogCapture() {
    platform::SetLogSink([this](platform::LogLevel level, const std::string& line) {
      // Keeps everything except Debug lines, so the vector can hold more than its name says.
      if (level != platform::LogLevel::Debug) warnings.push_back(line);
    });
  }
  ~LogCapture() { platform::SetLogSink({}); }
  // Counts lines, not occurrences: a line that contains the text twice adds one.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& w : warnings) n += w.find(text) != std::string::npos;
    return n;
  }
};

// The parameter is true for headless and false for the dummy device. Time moves only when a test
// changes now, so lengths and fades can be checked without waiting.
class AudioPlayback : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Has to be set before Init, as SDL looks at it when it opens the audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card in tests
    AudioConfig config;
    config.headless = GetParam();
    // The clock reads a member of this fixture. now is declared before audio and so outlives it,
    // which keeps the clock valid until audio is destroyed.
    config.clock = [this] { return now; };
    audio.Init(config);
    // Without this check, a driver that failed to open would turn the device run into a second
    // silent run that still passes. A fatal failure in SetUp also keeps the test body from
    // running.
    if (!GetParam()) {
      ASSERT_TRUE(audio.HasDevice()) << "the dummy driver should open";
    }
  }
  bool Headless() const { return GetParam(); }

  // Does not start at zero, so a fade measured from time zero instead of from its own start would
  // give wrong levels.
  double now = 100.0;
  Audio audio;
};

TEST_P(AudioPlayback, MusicPlayPauseResumeStop) {
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CurrentMusic(), "");

  audio.PlayMusic("BGM_main");
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FALSE(audio.IsMusicPaused());
  EXPECT_EQ(audio.CurrentMusic(), "BGM_main");

  audio.PauseMusic();
  audio.PauseMusic();  // a second pause changes nothing
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.IsMusicPaused());

  // One resume is enough after two pauses: pauses are not counted.
  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());

  // Stopping clears the paused state too, so stopped and paused can be told apart by
  // IsMusicPaused.
  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_FALSE(audio.IsMusicPaused());
  EXPECT_EQ(audio.CurrentMusic(), "BGM_main") << "the clip stays on the channel after stop";

  // Resume on stopped music starts the current clip again, so a pause toggle restarts it.
  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());

  audio.PlayMusic("BGM_shop");
  EXPECT_EQ(audio.CurrentMusic(), "BGM_shop");
  audio.PlayMusic("BGM_shop");  // the same track again restarts it (and reloads it with a device)
  EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_P(AudioPlayback, VolumesAreClampedAndKept) {
  struct Case {
    float in, out;
  };
  // NAN compares false with everything and can slip through a plain min/max clamp, so it has its
  // own case: it must come out as 0.
  for (const Case c : {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}, Case{NAN, 0.0f}, Case{1.0f, 1.0f}}) {
    audio.SetMusicVolume(c.in);
    audio.SetEffectVolume(c.in);
    EXPECT_FLOAT_EQ(audio.GetMusicVolume(), c.out) << c.in;
    EXPECT_FLOAT_EQ(audio.GetEffectVolume(), c.out) << c.in;
  }
  audio.SetMusicVolume(0.3f);
  audio.PlayMusic("BGM_main");
  // The effective volume is the setting scaled by the fade, and 0 when nothing plays. With no fade
  // running it equals the setting.
  EXPECT_FLOAT_EQ(audio.GetEffectiveMusicVolume(), 0.3f);
  audio.StopMusic();
  EXPECT_FLOAT_EQ(audio.GetEffectiveMusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 0.3f) << "stopping keeps the setting";
}

TEST_P(AudioPlayback, FadeInRisesThenHolds) {
  audio.SetMusicVolume(0.8f);
  // The fade climbs in a straight line to the music volume: after 1 of 4 seconds the level is 0.8
  // * 1 / 4 = 0.2.
  audio.FadeInMusic("BGM_god", 4.0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.IsMusicFading());
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.0f, 1e-6);
  now += 1.0;
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.2f, 1e-5);
  // Now 4.5 seconds in, past the end of the fade, where the level must hold at 0.8.
  now += 3.5;
  EXPECT_FALSE(audio.IsMusicFading());
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.8f, 1e-6);
  EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_P(AudioPlayback, FadeOutStopsAndPauseFreezesIt) {
  audio.PlayMusic("BGM_main");
  // Halfway through the 10 seconds the level is 0.5, and the same value has to come back after the
  // pause below.
  audio.FadeOutMusic(10.0);
  now += 5.0;
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.5f, 1e-5);
  audio.PauseMusic();
  now += 100.0;  // time spent paused does not count
  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.5f, 1e-5);
  // Makes 10.01 seconds of played time, just past the end. No update call is needed: the next
  // query already sees the music stopped.
  now += 5.01;
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_FALSE(audio.IsMusicFading());
  EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 1.0f) << "the fade never touches the setting";

  audio.FadeOutMusic(2.0);  // nothing plays: no-op
  EXPECT_FALSE(audio.IsMusicFading());
}

TEST_P(AudioPlayback, FadeOutDuringFadeInStartsFromTheReachedLevel) {
  audio.FadeInMusic("BGM_title", 2.0);
  now += 0.5;  // a quarter of the way up
  // The fade-out falls at the rate of a full fade, 1 / 4 per second, and is not stretched to last
  // 4 seconds. From 0.25 it reaches 0.25 - 0.5 / 4 = 0.125 after half a second and zero after one
  // second.
  audio.FadeOutMusic(4.0);
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.25f, 1e-5);
  now += 0.5;
  EXPECT_NEAR(audio.GetEffectiveMusicVolume(), 0.125f, 1e-5);
  // 1.01 seconds into the fade-out, so the music has ended long before the 4 seconds asked for.
  now += 0.51;
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_P(AudioPlayback, PlayMusicCancelsAFade) {
  audio.PlayMusic("BGM_main");
  audio.FadeOutMusic(1.0);
  audio.PlayMusic("BGM_sleep");
  // The cancelled fade would have ended after 1 second. If it were still running, the new track
  // would be stopped by now.
  now += 2.0;
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio.GetEffectiveMusicVolume(), 1.0f);
}

TEST_P(AudioPlayback, OneShotsOverlapAndEnd) {
  // Lengths are asked for instead of written down, so the test still holds when a recipe changes,
  // as long as the second effect stays the longer one.
  const double coin = audio.EffectLength("SE_coin");
  const double levelup = audio.EffectLength("SE_levelup");
  ASSERT_GT(coin, 0);
  ASSERT_GT(levelup, coin);
  audio.PlayEffect("SE_coin");
  audio.PlayEffect("SE_coin");
  audio.PlayEffect("SE_levelup");
  EXPECT_EQ(audio.PlayingEffectCount(), 3);
  // Both coins have ended and only the longer effect is left. Copies of one effect count
  // separately, which is why the count was 3 before.
  now += coin + 0.01;
  EXPECT_EQ(audio.PlayingEffectCount(), 1);
  now += levelup;
  EXPECT_EQ(audio.PlayingEffectCount(), 0);
}

TEST_P(AudioPlayback, OneShotsBeyondTheChannelPoolCutTheOldest) {
  // The clock stands still, so none of these ends by itself and only the pool size limits the
  // count. 40 has to stay above the default number of channels for the limit to be reached.
  for (int i = 0; i < 40; ++i) audio.PlayEffect("SE_get");
  EXPECT_EQ(audio.PlayingEffectCount(), AudioConfig{}.effectChannels);
}

TEST_P(AudioPlayback, HeldEffectIsReplacedAndStopped) {
  audio.PlayHeldEffect("SE_levelup");
  EXPECT_EQ(audio.HeldEffect(), "SE_levelup");
  EXPECT_TRUE(audio.IsHeldEffectPlaying());
  audio.PlayEffect("SE_coin");  // one-shots do not touch the held channel

  audio.PlayHeldEffect("SE_acheivement");
  EXPECT_EQ(audio.HeldEffect(), "SE_acheivement");
  // An effect that ends by itself keeps its name on the held channel, while StopHeldEffect below
  // clears it. Music differs here: StopMusic keeps the name.
  now += audio.EffectLength("SE_acheivement") + 0.01;
  EXPECT_FALSE(audio.IsHeldEffectPlaying());
  EXPECT_EQ(audio.HeldEffect(), "SE_acheivement") << "the clip stays after it has sounded";

  audio.PlayHeldEffect("SE_twinkle");
  audio.StopHeldEffect();
  EXPECT_EQ(audio.HeldEffect(), "");
  EXPECT_FALSE(audio.IsHeldEffectPlaying());
}

TEST_P(AudioPlayback, MissingClipsPlaySilentlyWithOneLogLine) {
  LogCapture log;
  audio.PlayMusic("BGM_nowhere");
  // Asked for twice on purpose: the failure is remembered, so the second request adds no log line.
  audio.PlayMusic("BGM_nowhere");
  EXPECT_TRUE(audio.IsMusicPlaying()) << "a missing track still counts as playing (silence)";
  EXPECT_EQ(audio.CurrentMusic(), "BGM_nowhere");
  EXPECT_EQ(log.Count("BGM_nowhere"), 1);

  audio.PlayEffect("SE_nowhere");
  audio.PlayEffect("SE_nowhere");
  // The held channel shares that memory with the one-shots, so three requests still give a single
  // line.
  audio.PlayHeldEffect("SE_nowhere");
  // Unlike missing music, a missing effect does not count as playing, though the held channel
  // still takes its name.
  EXPECT_EQ(audio.PlayingEffectCount(), 0);
  EXPECT_EQ(audio.HeldEffect(), "SE_nowhere");
  EXPECT_FALSE(audio.IsHeldEffectPlaying());
  EXPECT_EQ(log.Count("SE_nowhere"), 1);

  // Real clips still work after that.
  audio.PlayMusic("BGM_main");
  audio.PlayEffect("SE_coin");
  EXPECT_EQ(audio.PlayingEffectCount(), 1);
}

TEST_P(AudioPlayback, ClipNamesCannotReachOutsideTheAssets) {
  LogCapture log;
  // The first name would lead back to a track that exists, so its refusal comes from the check on
  // the name and not from a missing file. The others are an absolute path, a name with a space and
  // an empty name.
  for (const std::string name : {"../music/BGM_main", "/etc/passwd", "BGM main", ""}) {
    EXPECT_FALSE(audio.LoadMusic(name)) << name;
    EXPECT_FALSE(audio.LoadEffect(name)) << name;
  }
  EXPECT_GE(log.Count("bad music clip name"), 3);
}

// A missing clip only leaves a log line and silence at run time, so a renamed or deleted file is
// caught here instead. A clip newly used by the game has to be added to these lists.
TEST_P(AudioPlayback, EveryClipTheGameNamesIsThere) {
  for (const char* name : {"BGM_title", "BGM_main", "BGM_sleep", "BGM_shop", "BGM_god", "BGM_baby", "BGM_hide", "BGM_run"}) {
    EXPECT_TRUE(audio.LoadMusic(name)) << name;
  }
  for (const char* name :
       {"SE_spray", "SE_delete", "SE_duck0", "SE_duck1", "SE_duck2", "SE_duck3", "SE_duck4", "SE_coin", "SE_coin5",
        "SE_put", "SE_pon", "SE_eat", "SE_countdown", "SE_whistle", "SE_heart", "SE_liftUp", "SE_petting",
        "SE_sendMessage", "SE_camera", "SE_switch", "SE_get", "SE_levelup", "SE_evolution", "SE_select", "SE_cancel",
        "SE_twinkle", "SE_breakBalloon", "SE_shock", "SE_poka", "SE_acheivement", "SE_throw", "SE_page"}) {
    EXPECT_TRUE(audio.HasEffect(name)) << name;
  }
}

TEST_P(AudioPlayback, CallsBeforeInitAndAfterShutdownAreHarmless) {
  // The fixture has already called Init, so the calls below reach an Audio that has been shut
  // down.
  audio.Shutdown();
  audio.PlayMusic("BGM_main");
  audio.PlayEffect("SE_coin");
  audio.PlayHeldEffect("SE_coin");
  audio.FadeOutMusic(1);
  // Before Shutdown even a missing track counts as playing; afterwards PlayMusic leaves no state
  // behind at all.
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.PlayingEffectCount(), 0);
  EXPECT_FALSE(audio.HasEffect("SE_coin"));
}

// Runs each TEST_P above once per mode. GoogleTest needs the returned names to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(HeadlessAndDummyDevice, AudioPlayback, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "DummyDevice"; });

// Broken files on disk: logged, silent, and the rest of the audio keeps working.
class BrokenAssets : public ::testing::Test {
 protected:
  // The files are written before the root is switched, and the root is switched before a test
  // calls Init, because Init is where the effect recipes are read.
  void SetUp() override {
    original = platform::AssetRoot();
    root = std::filesystem::temp_directory_path() / ("nimlet_audio_broken_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "music");
    std::filesystem::create_directories(root / "sounds");
    // The length is given because the data contains zero bytes; built from the literal alone, the
    // string would end at the first of them.
    Write("music/BGM_truncated.mid", std::string("MThd\0\0\0\6\0\1\0\2\1\xe0MTrk\0\0\1\0", 22));
    Write("music/BGM_text.mid", "just some words");
    Write("sounds/SE_broken.json", "{ \"voices\": [ { \"wave\": ");
    // The misspelt key is the point of this file: the test expects the log to name it, so it must
    // stay as it is.
    Write("sounds/SE_typo.json", R"({"voices": [{"wave": "sine", "notes": [{"at": 0, "lenght": 0.1}]}]})");
    // The one good recipe, which shows that its broken neighbours do not keep it from loading.
    Write("sounds/SE_fine.json", R"({"voices": [{"wave": "sine", "notes": [{"len": 0.1, "pitch": "A5"}]}]})");
    platform::SetAssetRoot(root);
  }
  void TearDown() override {
    platform::SetAssetRoot(original);
    std::filesystem::remove_all(root);
  }
  // Binary mode keeps the bytes unchanged. Parent directories are not created here, so SetUp has
  // to make music and sounds first.
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }

  std::filesystem::path original, root;
};

TEST_F(BrokenAssets, AreLoggedAndSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (bool headless : {true, false}) {
    // A new capture for each mode starts the counts at zero. It is declared before audio and so
    // destroyed after it, which means lines logged while audio closes still have a sink.
    LogCapture log;
    Audio audio;
    AudioConfig config;
    config.headless = headless;
    audio.Init(config);
    EXPECT_EQ(log.Count("SE_broken"), 1) << "broken recipes are reported at start-up";
    EXPECT_EQ(log.Count("SE_typo"), 1);
    EXPECT_EQ(log.Count("lenght"), 1) << "the reason names the unknown key";
    EXPECT_TRUE(audio.HasEffect("SE_fine"));
    EXPECT_FALSE(audio.HasEffect("SE_broken"));
    // The names list holds usable effects only; the two rejected recipes do not appear in it.
    EXPECT_EQ(audio.EffectNames(), std::vector<std::string>{"SE_fine"});

    // Music files are checked when they are loaded, not at Init, so their log lines appear only
    // from here on.
    EXPECT_FALSE(audio.LoadMusic("BGM_truncated"));
    EXPECT_FALSE(audio.LoadMusic("BGM_text"));
    EXPECT_EQ(log.Count("BGM_truncated"), 1);
    EXPECT_EQ(log.Count("BGM_text"), 1);
    audio.PlayMusic("BGM_truncated");
    // A broken track behaves like a missing one: it counts as playing, in silence.
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PlayEffect("SE_broken");
    audio.PlayEffect("SE_fine");
    // Only SE_fine is counted, as the broken effect never starts.
    EXPECT_EQ(audio.PlayingEffectCount(), 1);
  }
}

TEST(AudioDevice, NoDeviceFallsBackToSilence) {
  // A driver that does not exist stands in for a machine without a sound card.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  Audio audio;
  // False means that no device was opened, not that Init failed: the object is initialized and
  // keeps its playback state.
  EXPECT_FALSE(audio.Init());
  EXPECT_TRUE(audio.IsInitialized());
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_GE(log.Count("running silent"), 1);
  audio.PlayMusic("BGM_main");
  audio.PlayEffect("SE_coin");
  EXPECT_TRUE(audio.IsMusicPlaying());
  // The effect is counted although nothing can be heard, so game code that waits for sounds
  // behaves the same without a device.
  EXPECT_EQ(audio.PlayingEffectCount(), 1);
  // The variable belongs to the whole process, so it is put back for tests that run later.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioDevice, ADeferredDeviceCarriesOnTheMusicAskedForBeforeIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio audio;
  AudioConfig config;
  config.deferDevice = true;
  EXPECT_FALSE(audio.Init(config)) << "no device until asked";
  EXPECT_TRUE(audio.HasEffect("SE_coin")) << "effects are known from the start";
  // Volume, track and pause are all set while there is no device, so OpenDevice has to carry each
  // of them over.
  audio.SetMusicVolume(0.4f);
  audio.PlayMusic("BGM_main");
  audio.PauseMusic();
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_TRUE(audio.HasDevice());
  EXPECT_TRUE(audio.IsMusicPaused()) << "paused music stays paused on the device";
  EXPECT_FLOAT_EQ(audio.GetMusicVolume(), 0.4f);
  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.PlayEffect("SE_coin");
  EXPECT_EQ(audio.PlayingEffectCount(), 1);
  EXPECT_TRUE(audio.OpenDevice()) << "a second call changes nothing";

  // The effects synthesized ahead, on their own thread, are the ones a device opened at
  // Init makes; a deferred start that ends before the device opens waits for that thread.
  Audio immediate;
  ASSERT_TRUE(immediate.Init(AudioConfig{}));
  // Goes through all effect names, comparing the deferred object's lengths with those of the one
  // that opened its device at Init.
  for (const std::string& name : immediate.EffectNames())
    EXPECT_DOUBLE_EQ(audio.EffectLength(name), immediate.EffectLength(name)) << name;
  Audio endsEarly;
  // Uses the deferring config from above and never calls OpenDevice, so Shutdown comes while the
  // effects may still be in the making.
  endsEarly.Init(config);
  endsEarly.Shutdown();
  EXPECT_FALSE(endsEarly.IsInitialized());

  Audio silent;
  AudioConfig headless;
  headless.headless = true;
  // With both flags set, headless wins over the deferred device.
  headless.deferDevice = true;
  silent.Init(headless);
  EXPECT_FALSE(silent.OpenDevice()) << "headless never opens a device";
}

}  // namespace

namespace {

class MusicCache : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioConfig config;
    config.clock = [this] { return now; };
    audio.Init(config);
    // Skips where AudioPlayback would fail, because the test below counts tracks loaded for a
    // device. A skip in SetUp also keeps the test body from running.
    if (!audio.HasDevice()) GTEST_SKIP() << "no dummy audio device";
  }
  double now = 100.0;
  Audio audio;
};

}  // namespace

// Each loaded track holds a synth and a soundfont: those already played go when another
// starts, a preloaded one waits for its turn, and a track played again sounds again.
TEST_F(MusicCache, PlayedTracksAreLetGoWhenAnotherStarts) {
  audio.PlayMusic("BGM_main");
  // Starting the shop track lets go of the main one, so the count stays at 1.
  audio.PlayMusic("BGM_shop");
  EXPECT_EQ(audio.LoadedMusicCount(), 1);
  const std::string next[] = {"BGM_main"};
  // Preloading adds to the playing track without replacing it: BGM_shop plays, BGM_main waits,
  // which makes 2.
  audio.PreloadMusic(next);
  EXPECT_EQ(audio.LoadedMusicCount(), 2) << "preloaded for the next scene";
  // The preloaded track takes its turn and BGM_shop, now played, is dropped, so the count falls
  // from 2 to 1.
  audio.PlayMusic("BGM_main");
  EXPECT_EQ(audio.LoadedMusicCount(), 1);
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.PlayMusic("BGM_shop");
  EXPECT_TRUE(audio.IsMusicPlaying()) << "loaded again after it was let go";
  EXPECT_EQ(audio.CurrentMusic(), "BGM_shop");
  EXPECT_EQ(audio.LoadedMusicCount(), 1);
}

/*
 * Checks sound at three levels: reading clip headers from bytes built in memory, playing sources
 * with no device open, and playing through SDL's disk driver, whose output file is read back.
 * Without a device a source runs on the frame clock, so tests advance Time and then step the
 * world. With a device the mixer runs in real time, so those tests also sleep before they step.
 * Device tests choose the driver through environment variables, which must be set before the
 * device opens.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Writes the low byte first, the order that WAV and Ogg fields use, whatever the byte order of the
// machine.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

// A 16-bit PCM WAV of a sine tone.
std::string ToneWav(float seconds, int rate = 22050, int channels = 1, float hz = 440.0f) {
  // The fraction is cut off, so 0.5 s at 22050 Hz gives 11025 frames. Each frame holds one sample
  // per channel.
  auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      Put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(12000 * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate)))));
  std::string s = "RIFF";
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 give the 36
  // added to the data.
  Put32(s, static_cast<std::uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  // Format 1 is plain PCM. This field starts at byte 20 of the file, and the test of broken files
  // patches it by that offset, so the header layout must not shift.
  Put16(s, 1);
  Put16(s, static_cast<std::uint16_t>(channels));
  Put32(s, static_cast<std::uint32_t>(rate));
  // Bytes per second at two bytes a sample: 22050 Hz in stereo gives 88200.
  Put32(s, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(s, static_cast<std::uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

// The parse result is dereferenced unchecked, so the duration must give a WAV that parses.
std::shared_ptr<const AudioClip> Tone(float seconds) {
  return std::make_shared<const AudioClip>(*ParseAudioClip(ToneWav(seconds), "tone.wav"));
}

void StepFrames(World& world, int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    // The clock moves before the world steps, so that sources see the new time during that frame.
    Time::Instance().Advance(dt);
    world.Step(dt);
  }
}

TEST(AudioClip, ReadsLengthAndFormatFromWavAndOggHeaders) {
  auto wav = ParseAudioClip(ToneWav(0.5f, 22050, 2), "Sounds/tone.wav");
  ASSERT_TRUE(wav);
  // The name drops both the folder and the extension.
  EXPECT_EQ(wav->name, "tone");
  EXPECT_EQ(wav->frequency, 22050);
  EXPECT_EQ(wav->channels, 2);
  EXPECT_NEAR(wav->lengthSeconds, 0.5f, 1e-4f);

  // An Ogg stream: identification header in the first page, the last page's
  // granule position counts the samples.
  std::string ogg = "OggS";
  // Fills the rest of the page header: 23 bytes of fixed fields and a segment table of one entry.
  // The identification packet has to start right after it.
  ogg += std::string(24, '\0');
  ogg += "\x01vorbis";
  Put32(ogg, 0);
  ogg.push_back(1);
  Put32(ogg, 48000);
  ogg += std::string(12, '\0');
  ogg += "OggS";
  // Skips the version and flag bytes, so that the 64-bit granule position follows, low half first.
  // 96000 samples at 48000 Hz make 2 s.
  ogg += std::string(2, '\0');
  Put32(ogg, 96000);
  Put32(ogg, 0);
  ogg += std::string(16, '\0');
  auto vorbis = ParseAudioClip(ogg, "music.ogg");
  ASSERT_TRUE(vorbis);
  EXPECT_EQ(vorbis->frequency, 48000);
  EXPECT_NEAR(vorbis->lengthSeconds, 2.0f, 1e-4f);
}

TEST(AudioClip, RejectsBrokenFilesWithTheReason) {
  std::string good = ToneWav(0.1f);
  // The first 36 bytes are the 12-byte RIFF header and the whole 24-byte "fmt " chunk, so the cut
  // falls exactly where "data" would begin.
  std::string noData = good.substr(0, 36);
  // Leaves out bytes 12 to 35, the "fmt " chunk, so the samples come before any format is known.
  std::string dataFirst = good.substr(0, 12) + good.substr(36);
  std::string adpcm = good;
  adpcm[20] = 2;
  std::string longFmt = good;
  // Bytes 16 and 17 are the low half of the "fmt " chunk size. Setting both makes it claim 65535
  // bytes in a file of about 4.4 kB.
  longFmt[16] = static_cast<char>(0xff);
  longFmt[17] = static_cast<char>(0xff);
  const std::pair<std::string, const char*> cases[] = {
      {"", "RIFF"},
      {"ID3 mp3 bytes here", "RIFF"},
      {noData, "no 'data' chunk"},
      {dataFirst, "before a valid 'fmt '"},
      {adpcm, "sample format 2"},
      {longFmt, "runs past the end"},
      {"OggS and nothing else", "identification header"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(reason);
    LogCapture log;
    EXPECT_FALSE(ParseAudioClip(bytes, "bad.wav"));
    EXPECT_TRUE(log.Contains("bad.wav", LogType::Error));
    EXPECT_TRUE(log.Contains(reason, LogType::Error));
  }
}

TEST(AudioClip, MissingResourceLogsAndReadsNull) {
  LogCapture log;
  EXPECT_EQ(LoadAudioClip("Sounds/NoSuchSound"), nullptr);
  EXPECT_TRUE(log.Contains("Sounds/NoSuchSound", LogType::Error));
}

// Runs without opening a device, so play time depends only on the shared clock, which is reset to
// keep tests independent.
class HeadlessAudio : public ::testing::Test {
 protected:
  void SetUp() override { Time::Instance().Reset(); }
  World world_;
};

TEST_F(HeadlessAudio, SourcePlaysForTheClipLengthOnTheFrameClock) {
  // The timings below hold only while no device is open.
  ASSERT_EQ(AudioDevice::Current(), nullptr);
  auto* src = world_.CreateNode("Speaker")->AddComponent<AudioSource>();
  src->SetClip(Tone(0.5f));
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  // 0.3 s of the 0.5 s clip play here. The second spent paused must not count, so one more frame
  // makes 0.4 s and the source still plays; two more pass the end.
  StepFrames(world_, 3, 0.1f);
  src->Pause();
  StepFrames(world_, 10, 0.1f);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(src->IsPaused());
  src->UnPause();
  StepFrames(world_, 1, 0.1f);
  EXPECT_TRUE(src->IsPlaying());
  StepFrames(world_, 2, 0.1f);
  EXPECT_FALSE(src->IsPlaying());

  src->loop = true;
  src->Play();
  StepFrames(world_, 20, 0.1f);
  EXPECT_TRUE(src->IsPlaying());
  // Two seconds are four laps of the clip, yet the reported time stays within one lap.
  EXPECT_LT(src->Time(), 0.5f);
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(HeadlessAudio, PlayClipAtPointCleansUpAfterTheClip) {
  // The handle turns false once the source is destroyed, which a raw pointer could not show. After
  // 0.2 s the 0.3 s clip is still playing; after 0.5 s the source is gone.
  Handle<AudioSource> src(PlayClipAtPoint(Tone(0.3f), {1, 2, 3}));
  ASSERT_TRUE(src);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->spatialBlend, 1.0f);
  EXPECT_EQ(src->GetNode()->GetPosition(), glm::vec3(1, 2, 3));
  StepFrames(world_, 2, 0.1f);
  EXPECT_TRUE(src);
  StepFrames(world_, 3, 0.1f);
  EXPECT_FALSE(src);
  EXPECT_EQ(PlayClipAtPoint(nullptr, {}), nullptr);
}

TEST_F(HeadlessAudio, SpatialGainAndPanFollowTheListener) {
  Node* ear = world_.CreateNode("Camera");
  ear->AddComponent<AudioListener>();
  ear->SetEulerAngles({0, 0, 0});
  auto* src = world_.CreateNode("Speaker")->AddComponent<AudioSource>();
  src->minDistance = 1;
  src->maxDistance = 50;
  src->volume = 0.8f;
  // Gain in 3D is the volume times minimum distance over distance: 0.8 * 1 / 4 = 0.2 at four
  // units. The blend then mixes this with the flat 2D result, so 0.5 gives (0.8 + 0.2) / 2 = 0.5
  // and half the pan.
  struct Case {
    glm::vec3 position;
    float blend;
    float gain, pan;
  } cases[] = {
      {{0.5f, 0, 0}, 1, 0.8f, 1},       // inside the minimum distance, to the right
      {{-4, 0, 0}, 1, 0.2f, -1},        // 1/4 at four times the minimum, left
      {{0, 0, 10}, 1, 0.08f, 0},        // straight ahead
      {{60, 0, 0}, 1, 0, 1},            // beyond the maximum
      {{-4, 0, 0}, 0, 0.8f, 0},         // 2D ignores position
      {{-4, 0, 0}, 0.5f, 0.5f, -0.5f},  // halfway blend
  };
  for (const Case& c : cases) {
    src->GetNode()->SetPosition(c.position);
    src->spatialBlend = c.blend;
    // Neither start value is a possible result, so outputs left unwritten would fail the checks.
    float gain = -1, pan = -9;
    src->ComputeGainAndPan(gain, pan);
    EXPECT_NEAR(gain, c.gain, 1e-4f) << c.position.x << "," << c.position.z << " blend " << c.blend;
    EXPECT_NEAR(pan, c.pan, 1e-4f) << c.position.x << "," << c.position.z << " blend " << c.blend;
  }
  // Turning the listener around swaps the sides.
  ear->SetEulerAngles({0, 180, 0});
  src->GetNode()->SetPosition({3, 0, 0});
  src->spatialBlend = 1;
  float gain = 0, pan = 0;
  src->ComputeGainAndPan(gain, pan);
  EXPECT_NEAR(pan, -1, 1e-4f);
}

// Reads the mix that SDL's disk driver writes, to hear what was played.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests run in parallel processes: each gets its own mix file.
    file_ = ::testing::TempDir() + "longshot-mix-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
    std::remove(file_.c_str());
    // SDL reads both variables when audio starts, so they are set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    device_ = AudioDevice::Open();
    if (!device_) GTEST_SKIP() << "the disk audio driver is not available";
  }
  void TearDown() override {
    // The device closes before its file is removed, and the driver goes back to "dummy" so that
    // later tests in this process do not write a mix.
    device_.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::remove(file_.c_str());
  }
  // Peak amplitude of the left and right channels in the file so far.
  std::pair<int, int> Peaks() {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string raw = ss.str();
    int left = 0, right = 0;
    // A frame is four bytes, a left and a right 16-bit sample. The bound skips a frame that is
    // only partly written.
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4) {
      std::int16_t l, r;
      std::memcpy(&l, &raw[i], 2);
      std::memcpy(&r, &raw[i + 2], 2);
      left = std::max(left, std::abs(static_cast<int>(l)));
      right = std::max(right, std::abs(static_cast<int>(r)));
    }
    return {left, right};
  }
  std::string file_;
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(DiskAudio, PlaysPannedAndStopsWhenTheClipEnds) {
  EXPECT_EQ(device_->Driver(), "disk");
  EXPECT_EQ(AudioDevice::Current(), device_.get());
  World world;
  Node* ear = world.CreateNode("Camera");
  ear->AddComponent<AudioListener>();
  auto* src = world.CreateNode("Speaker")->AddComponent<AudioSource>();
  // Five units to the right is inside the minimum distance of 10, so the gain is full and the pan
  // is fully right.
  src->GetNode()->SetPosition({5, 0, 0});
  src->spatialBlend = 1;
  src->minDistance = 10;
  src->SetClip(Tone(0.15f));
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  // The mixer plays in real time, so the test has to wait for the 0.15 s clip. The world step
  // afterwards lets the source notice that it ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Time::Instance().Advance(0.4f);
  world.Step(0.4f);
  EXPECT_FALSE(src->IsPlaying());
  auto [left, right] = Peaks();
  EXPECT_GT(right, 5000);
  EXPECT_LT(left, right / 4);
}

TEST_F(DiskAudio, FocusLossPausesEveryChannel) {
  World world;
  auto* src = world.CreateNode("Speaker")->AddComponent<AudioSource>();
  src->SetClip(Tone(0.05f));
  device_->SetFocusPaused(true);
  src->Play();
  // Three times the clip's length passes while paused, so a source that kept counting would have
  // finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Time::Instance().Advance(0.15f);
  world.Step(0.15f);
  EXPECT_TRUE(src->IsPlaying()) << "paused sounds do not run out";
  device_->SetFocusPaused(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Time::Instance().Advance(0.2f);
  world.Step(0.2f);
  EXPECT_FALSE(src->IsPlaying());
}

TEST(AudioDeviceFallback, OpensWithoutASoundCardThroughTheDummyDriver) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because the pointer from getenv may not outlive the unsetenv below.
  std::string keep = saved ? saved : "";
  unsetenv("SDL_AUDIODRIVER");
  auto device = AudioDevice::Open();
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->Driver().empty());
  device.reset();
  if (!keep.empty()) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}

}  // namespace
}  // namespace eng

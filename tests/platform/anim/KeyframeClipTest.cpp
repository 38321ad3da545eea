/*
 * Checks the path from a JSON clip file to moved nodes: LoadKeyframeClip parses and caches the
 * file, ClipBinding ties its tracks to nodes below a root, and Apply poses them for a given time.
 * ClipTime, which turns a state's running time into a time within the clip, is tried on a clip
 * built by hand. The remaining tests feed in faulty files and paths, and expect an error that
 * names the place while the usable remainder still loads. The fixture clears the clip cache around
 * each test, so results don't carry over.
 */
#include "platform/anim/KeyframeClip.h"

#include "AnimFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace eng {
namespace {

using KeyframeClipTest = AnimFixture;

// Track paths are relative to the bound root, and a track without a path, like the scale one here,
// acts on the root itself.
TEST_F(KeyframeClipTest, SamplesPositionRotationScaleAndActiveOverTime) {
  Write("Anims/Bob", R"({ "loop": true, "tracks": [
      { "path": "Arm", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 2, 0] } ] },
      { "path": "Arm", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 360, 0] } ] },
      { "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1], "ease": "InQuad" }, { "time": 2, "value": [3, 3, 3] } ] },
      { "path": "Arm/Flash", "property": "active", "keys": [ { "time": 0, "value": false }, { "time": 0.5, "value": true }, { "time": 1.5, "value": false } ] } ] })");
  auto clip = LoadKeyframeClip("Anims/Bob");
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->loop);
  EXPECT_FLOAT_EQ(clip->length, 2.0f);  // the last key
  Node* root = world.CreateNode("Root");
  Node* arm = root->CreateChild("Arm");
  Node* flash = arm->CreateChild("Flash");
  ClipBinding binding;
  binding.Bind(clip, root);

  struct Case {
    float t;
    float armY, armYaw, scale;
    bool flashOn;
  };
  // Two tracks run over 2 s, so at t = 0.25 the yaw is 360 * 0.125 = 45 and the eased scale is 1 +
  // 2 * 0.125^2 = 1.03125. The yaw must be blended as an angle: as orientations, 0 and 360 degrees
  // are the same and the arm would not turn. Active values switch without blending, exactly at
  // their key's time, hence on at 0.5 and off at 1.5.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 1.0f, false},
      {0.25f, 0.5f, 45.0f, 1.0f + 2.0f * 0.125f * 0.125f, false},  // InQuad: u^2
      {0.5f, 1.0f, 90.0f, 1.0f + 2.0f * 0.0625f, true},
      {1.0f, 2.0f, 180.0f, 1.5f, true},   // position held after its last key
      {1.5f, 2.0f, 270.0f, 1.0f + 2.0f * 0.5625f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    binding.Apply(c.t);
    EXPECT_NEAR(arm->GetLocalPosition().y, c.armY, 1e-5f);
    EXPECT_NEAR(arm->GetLocalEulerAngles().y, c.armYaw, 1e-3f);
    EXPECT_NEAR(root->GetLocalScale().x, c.scale, 1e-5f);
    EXPECT_EQ(flash->IsActiveSelf(), c.flashOn);
  }
}

TEST_F(KeyframeClipTest, ClipTimeWrapsWhenLoopingAndHoldsTheEndOtherwise) {
  KeyframeClip clip;
  clip.length = 2.0f;
  const struct {
    float stateTime;
    bool loop;
    float clipTime;
  } cases[] = {{0.5f, false, 0.5f}, {2.0f, false, 2.0f}, {7.5f, false, 2.0f}, {0.5f, true, 0.5f},
               {2.0f, true, 0.0f},  {7.5f, true, 1.5f},  {-1.0f, true, 0.0f}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(clip.ClipTime(c.stateTime, c.loop), c.clipTime) << c.stateTime << " " << c.loop;
  // A clip without length has nothing to wrap by, and a remainder by zero would be NaN, so the
  // result must be 0.
  clip.length = 0.0f;
  EXPECT_FLOAT_EQ(clip.ClipTime(3.0f, true), 0.0f);
}

// The damage stays as small as possible. A bad top-level value is ignored, an unknown property
// costs its track, and a bad time or value costs its key. A track left without keys is dropped
// too, which is why the negative time case ends with no tracks.
TEST_F(KeyframeClipTest, BadDataIsLoggedWithFileAndKeyAndTheRestPlays) {
  const std::string good = R"({ "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 1, 0] } ] })";
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // expected in the log, after "Anims/Bad: "
    std::size_t tracks;
    float length;
  };
  // The last two columns show what survives. In the short vector case the key at 0 is lost but the
  // one at 3 stays, giving one track of length 3. An unknown easing or extra field leaves its key
  // in place, and keys out of order are sorted after the error is logged. A negative length falls
  // back to the last key's time, here 1.
  const Case cases[] = {
      {"unknown top key", R"({ "lopo": true, "tracks": [)" + good + "] }", "lopo: unknown key", 1, 1.0f},
      {"loop not a bool", R"({ "loop": "yes", "tracks": [)" + good + "] }", "loop: expected true or false", 1, 1.0f},
      {"negative length", R"({ "length": -2, "tracks": [)" + good + "] }", "length: expected a number of seconds >= 0", 1, 1.0f},
      {"tracks not a list", R"({ "tracks": {} })", "tracks: expected a list of tracks", 0, 0.0f},
      {"unknown property", R"({ "tracks": [ { "property": "colour", "keys": [ { "time": 0, "value": [1, 1, 1] } ] }, )" + good + "] }",
       "tracks[0].property: expected position, rotation, scale or active", 1, 1.0f},
      {"short vector", R"({ "tracks": [ { "property": "scale", "keys": [ { "time": 0, "value": [1, 1] }, { "time": 3, "value": [2, 2, 2] } ] } ] })",
       "tracks[0].keys[0].value: expected [x, y, z]", 1, 3.0f},
      {"negative time", R"({ "tracks": [ { "property": "scale", "keys": [ { "time": -1, "value": [1, 1, 1] } ] } ] })",
       "tracks[0].keys[0].time: expected a number of seconds >= 0", 0, 0.0f},
      {"active not a bool", R"({ "tracks": [ { "property": "active", "keys": [ { "time": 0, "value": 1 } ] } ] })",
       "tracks[0].keys[0].value: expected true or false", 0, 0.0f},
      {"unknown ease", R"({ "tracks": [ { "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1], "ease": "Wobbly" } ] } ] })",
       "tracks[0].keys[0].ease: unknown easing 'Wobbly'", 1, 0.0f},
      {"unknown key field", R"({ "tracks": [ { "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1], "tangent": 2 } ] } ] })",
       "tracks[0].keys[0].tangent: unknown key", 1, 0.0f},
      {"keys out of order", R"({ "tracks": [ { "property": "position", "keys": [ { "time": 1, "value": [0, 1, 0] }, { "time": 0, "value": [0, 0, 0] } ] } ] })",
       "tracks[0].keys: times are not in ascending order", 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so without this the load would return the clip cached for the case
    // before.
    ClearAnimDataCache();
    Write("Anims/Bad", c.text);
    LogCapture log;
    auto clip = LoadKeyframeClip("Anims/Bad");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(log.Contains(std::string("Anims/Bad: ") + c.error, LogType::Error)) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_EQ(clip->tracks.size(), c.tracks);
    EXPECT_FLOAT_EQ(clip->length, c.length);
    // Holds for whatever was loaded: tracks have at least one key, and times ascend, with equal
    // times allowed.
    for (const ClipTrack& t : clip->tracks) {
      EXPECT_FALSE(t.keys.empty());
      EXPECT_TRUE(std::is_sorted(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.time < b.time; }));
    }
  }
}

TEST_F(KeyframeClipTest, MissingOrMalformedFilesGiveNoClipAndOneError) {
  Write("Anims/Broken", R"({ "tracks": [ )");
  Write("Anims/List", R"([1, 2])");
  const struct {
    const char* path;
    const char* error;
  } cases[] = {{"Anims/None", "'Anims/None': no such file"},
               {"Anims/Broken", "Anims/Broken: malformed JSON"},
               {"Anims/List", "Anims/List: expected a JSON object"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each case lets the count below prove that the second load added no
    // entry.
    LogCapture log;
    EXPECT_FALSE(LoadKeyframeClip(c.path));
    EXPECT_FALSE(LoadKeyframeClip(c.path));  // remembered: logged once
    EXPECT_TRUE(log.Contains(c.error, LogType::Error));
    EXPECT_EQ(log.Entries().size(), 1u);
  }
}

TEST_F(KeyframeClipTest, TrackOfAMissingNodeIsSkippedAndLogged) {
  Write("Anims/Arm", R"({ "tracks": [
      { "path": "Nope", "property": "position", "keys": [ { "time": 0, "value": [5, 5, 5] } ] },
      { "path": "Arm", "property": "position", "keys": [ { "time": 0, "value": [1, 2, 3] } ] } ] })");
  Node* root = world.CreateNode("Root");
  Node* arm = root->CreateChild("Arm");
  // Binding looks up the paths and logs the failure, so capture has to start before Bind.
  LogCapture log;
  ClipBinding binding;
  binding.Bind(LoadKeyframeClip("Anims/Arm"), root);
  binding.Apply(0.0f);
  EXPECT_TRUE(log.Contains("Anims/Arm: track path 'Nope' names no node below 'Root'", LogType::Error));
  EXPECT_EQ(arm->GetLocalPosition(), glm::vec3(1, 2, 3));
  // The unresolved track must not fall back to the root, which would have put it at (5, 5, 5).
  EXPECT_EQ(root->GetLocalPosition(), glm::vec3(0));
}

}  // namespace
}  // namespace eng

/*
 * Feeds pointer, key and text events into the shared input object and checks what each frame
 * reports. Injected events wait until BeginFrame, which turns them into that frame's presses,
 * releases, movement and text. Every check on new input therefore needs a BeginFrame after the
 * injection.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/Log.h"

namespace eng {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input is one object for the whole process, so held keys and queued events are cleared on both
  // sides of a test.
  void SetUp() override { input.Reset(); }
  void TearDown() override { input.Reset(); }
  Input& input = Input::Instance();
};

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
  input.InjectPointerDown({100, 200});
  input.InjectPointerMove({110, 195});
  input.InjectPointerUp({130, 190});
  EXPECT_FALSE(input.GetPointerDown());  // nothing counts before the frame begins
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointerUp());
  // Down and up are both reported for a tap within one frame, but the held state reflects only the
  // end of it.
  EXPECT_FALSE(input.GetPointer());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(130, 190));
  EXPECT_EQ(input.PointerDelta(), glm::vec2(30, -10));  // measured from where the press landed
  // The mouse axes are a tenth of the pointer movement: 30 becomes 3 and -10 becomes -1.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);

  input.BeginFrame();
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_FALSE(input.GetPointerUp());
  EXPECT_EQ(input.PointerDelta(), glm::vec2(0, 0));
  EXPECT_EQ(input.PointerPosition(), glm::vec2(130, 190));
}

TEST_F(InputTest, HeldPointerAndDragAcrossFrames) {
  input.InjectPointerDown({10, 10});
  input.BeginFrame();
  input.InjectPointerMove({15, 30});  // arrives during the frame: counts in the next
  EXPECT_EQ(input.PointerDelta(), glm::vec2(0, 0));
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointer());
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_EQ(input.PointerDelta(), glm::vec2(5, 20));
  input.InjectPointerUp({15, 30});
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
}

TEST_F(InputTest, KeysAxesBackKeyAndText) {
  struct Case {
    Key key;
    const char* axis;
    float value;
  };
  const Case cases[] = {
      {Key::Left, "Horizontal", -1}, {Key::A, "Horizontal", -1}, {Key::Right, "Horizontal", 1},
      {Key::D, "Horizontal", 1},     {Key::Up, "Vertical", 1},   {Key::W, "Vertical", 1},
      {Key::Down, "Vertical", -1},   {Key::S, "Vertical", -1},
  };
  for (const auto& c : cases) {
    input.InjectKey(c.key, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(c.key));
    EXPECT_EQ(input.GetAxis(c.axis), c.value) << c.axis;
    // Each key is released before the next is pressed; otherwise opposite keys would cancel on the
    // shared axis.
    input.InjectKey(c.key, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(c.key));
    EXPECT_EQ(input.GetAxis(c.axis), 0.0f);
  }
  input.InjectKey(Key::Left, true);
  input.InjectKey(Key::Right, true);
  input.BeginFrame();
  // Left gives -1 and Right gives 1, so holding both adds up to 0.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

  input.InjectKey(Key::Escape, true);
  // Two text events in one frame are joined in order, and the next frame starts with an empty
  // string.
  input.InjectText("ab");
  input.InjectText("\xE0\xB8\x81");  // Thai ko kai, UTF-8
  input.BeginFrame();
  EXPECT_TRUE(input.GetBackKeyDown());
  EXPECT_EQ(input.InputString(), "ab\xE0\xB8\x81");
  // A second down event without a release is not a new press, though the key still counts as held.
  input.InjectKey(Key::Escape, true);  // auto-repeat of a held key
  input.BeginFrame();
  EXPECT_FALSE(input.GetBackKeyDown());
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  EXPECT_TRUE(input.InputString().empty());
  // The injected back key registers even while Escape is still held.
  input.InjectBackKey();
  input.BeginFrame();
  EXPECT_TRUE(input.GetBackKeyDown());

  LogCapture log;
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(log.Entries().size(), 1u);  // one error per unknown name
  EXPECT_TRUE(log.Contains("Jump", LogType::Error));
}

}  // namespace
}  // namespace eng

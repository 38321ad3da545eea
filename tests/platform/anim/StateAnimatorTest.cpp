/*
 * Plays a small gun graph through a state animator and checks the current state, its normalized
 * time and the pose of the child node the clips move. Parameters or a direct Play choose the
 * state; time then moves either by calling Advance on the animator or by stepping the world, which
 * reaches it in late update. The tests on bad names, bad data and a missing graph capture the log
 * too, because the animator reports such input and carries on. The last test checks that the same
 * settings survive a template and a copy.
 */
#include "platform/anim/StateAnimator.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/PathMover.h"

#include <functional>

#include "AnimFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneFile.h"

namespace eng {
namespace {

// A gun that raises (Gun y 0 -> 1 in 0.5 s), kicks (z 0 -> -1 in 0.25 s) and reloads (1 s).
class StateAnimatorTest : public AnimFixture {
 protected:
  // The clips are written before SetGraph names the graph that refers to them. Their tracks
  // address the child by the path "Gun", relative to the node that holds the animator, so renaming
  // that child would leave the tracks without a target.
  void SetUp() override {
    AnimFixture::SetUp();
    // The single key would give no useful length, so it is stated: 1 s makes normalized time equal
    // seconds. The key also puts the gun back at the origin whenever Idle follows a state that
    // moved it.
    Write("Anims/Gun/Idle", R"({ "loop": true, "length": 1, "tracks": [
        { "path": "Gun", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] })");
    // No length is given here, so the last key sets it. At 0.25 s the normalized time is 0.25 /
    // 0.5 = 0.5 and the gun is halfway up.
    Write("Anims/Gun/AimIn", R"({ "tracks": [
        { "path": "Gun", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 1, 0] } ] } ] })");
    Write("Anims/Gun/Fire", R"({ "tracks": [
        { "path": "Gun", "property": "position", "keys": [ { "time": 0, "value": [0, 1, 0] }, { "time": 0.25, "value": [0, 1, -1] } ] } ] })");
    // Without tracks it moves nothing, and only the stated length gives it time to count.
    Write("Anims/Gun/Reload", R"({ "length": 1, "tracks": [] })");
    // The default state is deliberately not the first one listed. No transition leads to "Aim
    // Fire", so tests enter it with Play. "after" counts in clip lengths, not seconds: 1 means one
    // full play, which is 0.25 s for the Fire clip.
    Write("Anims/Gun/Graph", R"({
        "parameters": { "Aim": false, "Reload": false },
        "defaultState": "Idle",
        "states": [ { "name": "Aim In", "clip": "Anims/Gun/AimIn" },
                    { "name": "Idle", "clip": "Anims/Gun/Idle" },
                    { "name": "Aim Fire", "clip": "Anims/Gun/Fire" },
                    { "name": "Reload", "clip": "Anims/Gun/Reload", "speed": 2 } ],
        "transitions": [ { "from": "Idle", "to": "Aim In", "conditions": { "Aim": true } },
                         { "from": "Aim In", "to": "Idle", "conditions": { "Aim": false } },
                         { "from": "Aim Fire", "to": "Idle", "after": 1, "conditions": { "Aim": false } },
                         { "from": "*", "to": "Reload", "conditions": { "Reload": true } },
                         { "from": "Reload", "to": "Idle", "conditions": { "Reload": false } } ] })");
    Node* model = world.CreateNode("Model");
    gun = model->CreateChild("Gun");
    anim = model->AddComponent<StateAnimator>();
    anim->SetGraph("Anims/Gun/Graph");
  }
  float GunY() const { return gun->GetLocalPosition().y; }
  float GunZ() const { return gun->GetLocalPosition().z; }

  Node* gun = nullptr;
  StateAnimator* anim = nullptr;
};

// The steps run in order on one animator, so each row starts from the state, time and parameters
// the row before it left. Inserting or moving a row changes what the later ones should expect.
TEST_F(StateAnimatorTest, TransitionsFollowParametersAfterTimesAndHoldTheLastFrame) {
  using Act = std::function<void(StateAnimator&)>;
  auto set = [](const char* p, bool v) { return Act([=](StateAnimator& a) { a.SetBool(p, v); }); };
  Act none = [](StateAnimator&) {};
  // "normalized" is the time in the state divided by its clip length. It keeps growing past 1 once
  // a clip has played through, even though the pose stays on the last frame.
  struct Step {
    const char* what;
    Act act;
    float dt;
    const char* state;
    float normalized;
    float gunY, gunZ;
  };
  // Transitions are looked at before time is added, so the new state receives the whole step.
  // Setting Aim and advancing 0.25 s gives 0.25 / 0.5 = 0.5 in "Aim In". For the same reason a
  // state that reaches its after time exactly at the end of one step leaves only in the next, as
  // the last two rows show.
  const Step steps[] = {
      {"starts in the default state", none, 0.0f, "Idle", 0.0f, 0, 0},
      {"a looping state counts laps", none, 0.25f, "Idle", 0.25f, 0, 0},
      {"Aim switches, then time runs", set("Aim", true), 0.25f, "Aim In", 0.5f, 0.5f, 0},
      {"played through", none, 0.25f, "Aim In", 1.0f, 1, 0},
      {"held while Aim stays set", none, 0.5f, "Aim In", 2.0f, 1, 0},
      {"played from its start", [](StateAnimator& a) { a.Play("Aim Fire"); }, 0.125f, "Aim Fire", 0.5f, 1, -0.5f},
      {"past its after time, but Aim is set", none, 0.25f, "Aim Fire", 1.5f, 1, -1},
      {"Aim cleared: leaves, being past its after time", set("Aim", false), 0.25f, "Idle", 0.25f, 0, 0},
      {"any state to Reload, at its speed 2", set("Reload", true), 0.25f, "Reload", 0.5f, 0, 0},
      {"any state never re-enters itself", none, 0.25f, "Reload", 1.0f, 0, 0},
      {"Reload cleared", set("Reload", false), 0.25f, "Idle", 0.25f, 0, 0},
      {"Aim cleared before the after time: waits", [](StateAnimator& a) { a.Play("Aim Fire"); }, 0.125f, "Aim Fire", 0.5f, 1, -0.5f},
      {"reaches the after time", none, 0.125f, "Aim Fire", 1.0f, 1, -1},
      {"then leaves", none, 0.125f, "Idle", 0.125f, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The action comes before Advance, so a changed parameter takes effect within the same step.
    s.act(*anim);
    anim->Advance(s.dt);
    EXPECT_EQ(anim->GetCurrentStateName(), s.state);
    EXPECT_TRUE(anim->IsInState(s.state));
    EXPECT_NEAR(anim->GetNormalizedTime(), s.normalized, 1e-5f);
    EXPECT_NEAR(GunY(), s.gunY, 1e-5f);
    EXPECT_NEAR(GunZ(), s.gunZ, 1e-5f);
  }
}

TEST_F(StateAnimatorTest, SpeedScalesTimeZeroFreezesAndOneResumes) {
  anim->SetBool("Aim", true);
  world.Step(0.125f);  // the animator runs in the frame's late update
  ASSERT_EQ(anim->GetCurrentStateName(), "Aim In");
  EXPECT_NEAR(anim->GetNormalizedTime(), 0.25f, 1e-5f);
  // Zero is a valid speed. Ten frames then add nothing, and both the time and the pose stay where
  // the first 0.125 s left them.
  anim->SetSpeed(0.0f);
  for (int i = 0; i < 10; ++i) world.Step(0.125f);
  EXPECT_NEAR(anim->GetNormalizedTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(GunY(), 0.25f, 1e-5f);
  // Frozen, a transition on parameters still happens, and the new state waits at its start.
  anim->SetBool("Aim", false);
  world.Step(0.125f);
  EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), 0.0f);
  anim->SetBool("Aim", true);
  anim->SetSpeed(2.2f);
  world.Step(0.125f);
  // One frame at speed 2.2 adds 0.275 s, which is 0.55 of the 0.5 s clip.
  EXPECT_NEAR(anim->GetNormalizedTime(), 0.125f * 2.2f / 0.5f, 1e-5f);
  anim->SetSpeed(1.0f);
  world.Step(0.125f);
  // A new speed applies only to time still to come: 0.275 s is kept and 0.125 s added, giving 0.4
  // / 0.5 = 0.8.
  EXPECT_NEAR(anim->GetNormalizedTime(), (0.125f * 2.2f + 0.125f) / 0.5f, 1e-5f);

  LogCapture log;
  anim->SetSpeed(-1.0f);
  // A negative speed is refused and the previous value stays in force.
  EXPECT_FLOAT_EQ(anim->GetSpeed(), 1.0f);
  EXPECT_TRUE(log.Contains("refused speed", LogType::Error));
}

TEST_F(StateAnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
  LogCapture log;
  EXPECT_FALSE(anim->SetBool("Aimm", true));
  EXPECT_FALSE(anim->SetBool("Aimm", true));
  EXPECT_FALSE(anim->GetBool("Aimm"));
  EXPECT_FALSE(anim->Play("Jump"));
  EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
  // Three uses of "Aimm" share one entry, and "Jump" makes the second. A name used every frame
  // therefore cannot flood the log.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_TRUE(log.Contains("(Anims/Gun/Graph): no parameter 'Aimm'", LogType::Error));
  EXPECT_TRUE(log.Contains("no state 'Jump'", LogType::Error));
}

TEST_F(StateAnimatorTest, BadGraphDataIsLoggedAndLeftOut) {
  Write("Anims/Gun/BadGraph", R"({
      "parameters": { "Aim": false, "Count": 3 },
      "defaultState": "Nope",
      "states": [ { "name": "Idle", "clip": "Anims/Gun/Idle" }, { "name": "Idle" }, { "clip": "Anims/Gun/Fire" },
                  { "name": "Fire", "clip": "Anims/Gun/Missing", "speed": -2 } ],
      "transitions": [ { "from": "Idle", "to": "Gone" },
                       { "from": "Idle", "to": "Fire", "conditions": { "Count": true } },
                       { "from": "Idle", "to": "Fire", "conditions": { "Aim": 1 } },
                       { "from": "Idle", "to": "Fire", "conditions": { "Aim": true }, "blend": 0.2 } ] })");
  // Capturing starts before the load, since the errors are logged while the graph is being read.
  LogCapture log;
  auto g = LoadStateGraph("Anims/Gun/BadGraph");
  ASSERT_TRUE(g);
  for (const char* error : {"parameters.Count: expected true or false", "states[1].name: a second state named 'Idle'",
                            "states[2].name: expected a state name", "states[3].speed: expected a number >= 0",
                            "'Anims/Gun/Missing': no such file", "defaultState: no state named 'Nope'",
                            "transitions[0].to: expected a state name", "transitions[1].conditions.Count: no such parameter",
                            "transitions[2].conditions.Aim: expected true or false", "transitions[3].blend: unknown key"})
    EXPECT_TRUE(log.Contains(error, LogType::Error)) << error;
  EXPECT_EQ(g->parameterNames, std::vector<std::string>{"Aim"});
  // The duplicate and the nameless state are dropped. "Fire" stays in spite of its missing clip
  // and bad speed, so transitions that lead to it remain valid.
  ASSERT_EQ(g->states.size(), 2u);
  // The refused speed of -2 falls back to 1.
  EXPECT_FLOAT_EQ(g->states[1].speed, 1.0f);
  // With an unknown default name the first state is used.
  EXPECT_EQ(g->defaultState, 0);
  ASSERT_EQ(g->transitions.size(), 1u);  // the unknown key alone does not drop a transition

  // A state whose clip is missing still plays its (empty) time through.
  anim->SetGraph("Anims/Gun/BadGraph");
  anim->SetBool("Aim", true);
  anim->Advance(0.1f);
  EXPECT_EQ(anim->GetCurrentStateName(), "Fire");
  // The empty clip has no length to divide by, so the state reads as played through once time has
  // passed.
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), 1.0f);
}

// The failed load replaces the working graph from SetUp instead of keeping it. No state is
// current, "Aim" is no longer a known parameter, and advancing leaves the time at 0.
TEST_F(StateAnimatorTest, MissingGraphHoldsStill) {
  LogCapture log;
  anim->SetGraph("Anims/Nothing");
  EXPECT_TRUE(log.Contains("state graph 'Anims/Nothing': no such file", LogType::Error));
  EXPECT_EQ(anim->GetCurrentStateName(), "");
  EXPECT_FALSE(anim->SetBool("Aim", true));
  anim->Advance(1.0f);
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), 0.0f);
}

TEST_F(StateAnimatorTest, ComponentsComeFromTemplatesAndCopies) {
  Write("Prefabs/Gunner", R"({ "name": "Gunner",
      "components": [ { "type": "StateAnimator", "graph": "Anims/Gun/Graph", "speed": 2 },
                      { "type": "ClipPlayer", "clips": ["Anims/Gun/AimIn"] },
                      { "type": "PathMover", "waypoints": [[0, 0, 0], [1, 0, 0]], "mode": "pingPong", "speed": 3 } ],
      "children": [ { "name": "Gun" } ] })");
  Node* a = InstantiateTemplate(world, "Prefabs/Gunner");
  ASSERT_TRUE(a);
  // The copy is made before any parameter is set, so both nodes must start in the default state
  // with the values from the template.
  Node* b = world.Instantiate(*a);
  for (Node* n : {a, b}) {
    auto* sa = n->GetComponent<StateAnimator>();
    ASSERT_TRUE(sa);
    EXPECT_FLOAT_EQ(sa->GetSpeed(), 2.0f);
    EXPECT_EQ(sa->GetCurrentStateName(), "Idle");
    sa->SetBool("Aim", true);
  }
  world.Step(0.125f);
  for (Node* n : {a, b}) {
    EXPECT_EQ(n->GetComponent<StateAnimator>()->GetCurrentStateName(), "Aim In");
    // At the template's speed of 2, a frame of 0.125 s covers 0.25 s of the 0.5 s clip.
    EXPECT_NEAR(n->GetComponent<StateAnimator>()->GetNormalizedTime(), 0.5f, 1e-5f);
    EXPECT_EQ(n->GetComponent<ClipPlayer>()->GetCurrentName(), "AimIn");
    EXPECT_FLOAT_EQ(n->GetComponent<PathMover>()->baseSpeed, 3.0f);
  }
}

}  // namespace
}  // namespace eng

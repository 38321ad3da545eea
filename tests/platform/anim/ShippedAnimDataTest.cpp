// Every clip and state graph shipped under assets/Anims loads without an error.
#include <gtest/gtest.h>

#include "platform/anim/KeyframeClip.h"
#include "platform/anim/StateGraph.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace eng {
namespace {

TEST(ShippedAnimData, EveryClipAndGraphLoadsCleanly) {
  AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
  ClearAnimDataCache();
  std::vector<std::string> files = FindResources("Anims", {".json"}, "anim data");
  EXPECT_FALSE(files.empty());
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    auto text = LoadTextAsset(path);
    ASSERT_TRUE(text);
    LogCapture log;
    // A graph lists states; anything else is a clip.
    bool graph = text->find("\"states\"") != std::string::npos;
    EXPECT_TRUE(graph ? static_cast<bool>(LoadStateGraph(path)) : static_cast<bool>(LoadKeyframeClip(path)));
    for (auto& e : log.Entries()) ADD_FAILURE() << e.message;
  }
  ClearAnimDataCache();
  ResetAppFacts();
}

}  // namespace
}  // namespace eng

#pragma once
// A temporary assets folder for anim data files, and a world to run them in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/KeyframeClip.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace eng {

class AnimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("ls-anim-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir / "Anims");
    AppFacts::Instance().assetsPath = dir.string();
    ClearAnimDataCache();
    RegisterAnimComponents();
  }
  void TearDown() override {
    ClearAnimDataCache();
    ClearTemplateCache();
    std::filesystem::remove_all(dir);
    ResetAppFacts();
  }
  // `rel` is a resource path; ".json" is added.
  void Write(const std::string& rel, const std::string& text) {
    auto file = dir / (rel + ".json");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(fs::WriteFileAtomic(file.string(), text));
  }

  std::filesystem::path dir;
  World world;
};

}  // namespace eng

// The shipped balance tables and stage list: every column the game reads has
// the kind its readers expect, every reference names a gun that exists, and the
// tables cover the 100 stages.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "game/data/DataManager.h"
#include "game/data/DataTestSupport.h"
#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

class ShippedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::ResetServices();
    eng::AppFacts::Instance().assetsPath = data_test::SourceDir() + "/assets";
    eng::LogCapture log;
    DataManager::Reset();
    DataManager::Get_Csv_Data();
    DataManager::Load_Map();
    problems_ = log.Entries().size();
  }
  static void TearDownTestSuite() {
    DataManager::Reset();
    eng::ResetServices();
  }

  // Guns by (gun kind, num).
  static std::map<std::pair<int, int>, const Csv_Row*> Guns() {
    std::map<std::pair<int, int>, const Csv_Row*> guns;
    for (const auto& row : DataManager::gun_data) guns[{row.Integer("type"), row.Integer("num")}] = &row;
    return guns;
  }
  // A reward kind and gun number name an existing gun.
  static void ExpectGunExists(int giftType, int gunNum, const std::string& where) {
    auto guns = Guns();
    int kind = static_cast<int>(To_EGun(static_cast<Gift_Type>(giftType)));
    EXPECT_TRUE(guns.count({kind, gunNum})) << where << ": no gun " << kind << "/" << gunNum;
  }

  static inline std::size_t problems_ = 0;
};

TEST_F(ShippedContent, LoadsWithoutAnyLoggedProblem) {
  EXPECT_EQ(problems_, 0u);
  for (const Csv_Table* t : {&DataManager::gun_data, &DataManager::stage_gift_data, &DataManager::star_gift_data,
                             &DataManager::ads_data, &DataManager::clear_roul_data, &DataManager::start_roul_data})
    EXPECT_FALSE(t->empty());
}

TEST_F(ShippedContent, GunTableHasBothKindsOverAllRanksWithTheExpectedCellKinds) {
  std::map<int, std::set<int>> tiers, nums;
  for (const auto& row : DataManager::gun_data) {
    SCOPED_TRACE(row.Where());
    int type = row.Integer("type");
    ASSERT_TRUE(type == 0 || type == 1);
    nums[type].insert(row.Integer("num"));
    tiers[type].insert(row.Integer("tier"));
    EXPECT_FALSE(row.Display("name").empty());
    EXPECT_GT(row.Integer("piece"), 0);
    EXPECT_GT(row.Integer("speed"), 0);
    float zoom = row.Real("zoom");
    EXPECT_TRUE(zoom > 0 && zoom < 1);
    if (type == 0) {
      EXPECT_GT(row.Real("reload"), 0.0f);
      EXPECT_EQ(row.Integer("scope"), 1);
    } else {
      EXPECT_GT(row.Integer("reload"), 0);
      EXPECT_NE(row.Integer("scope"), 1);
    }
  }
  for (int type : {0, 1}) {
    EXPECT_GE(nums[type].size(), 6u) << type;
    // Numbers index the sprites and models: 0, 1, 2, ... without gaps.
    EXPECT_EQ(*nums[type].rbegin(), static_cast<int>(nums[type].size()) - 1);
    EXPECT_EQ(tiers[type], (std::set<int>{0, 1, 2, 3})) << type;
  }
}

TEST_F(ShippedContent, RewardTablesNameExistingGunsAndCoverTheStages) {
  // Reward road: numbered from 0 without gaps, enough for every first win.
  int n = 0;
  for (const auto& row : DataManager::stage_gift_data) {
    SCOPED_TRACE(row.Where());
    EXPECT_EQ(row.Integer("num"), n++);
    int type = row.Integer("type");
    EXPECT_TRUE(type >= 1 && type <= 4);
    EXPECT_GT(row.Integer("val"), 0);
    if (type <= 2) ExpectGunExists(type, row.Integer("gun_num"), row.Where());
  }
  EXPECT_GE(n, 110);

  n = 0;
  int lastClear = 0;
  for (const auto& row : DataManager::star_gift_data) {
    SCOPED_TRACE(row.Where());
    EXPECT_EQ(row.Integer("num"), n++);
    EXPECT_GE(row.Integer("clear"), lastClear);
    lastClear = row.Integer("clear");
    EXPECT_GT(row.Integer("val"), 0);
    ExpectGunExists(row.Integer("type"), row.Integer("gun_num"), row.Where());
  }
  EXPECT_EQ(n, 30);
  EXPECT_LE(lastClear, 300);

  // One ad offer per gun that starts locked, unlocking at the gun's own piece count.
  std::set<std::pair<int, int>> offered;
  for (const auto& row : DataManager::ads_data) {
    SCOPED_TRACE(row.Where());
    EGun kind = To_EGun(static_cast<Gift_Type>(row.Integer("type")));
    const Csv_Row* gun = DataManager::Find_Gun_Row(kind, row.Integer("gun_num"));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(row.Integer("clear"), gun->Integer("piece"));
    EXPECT_GT(row.Integer("time"), 0);
    EXPECT_GT(row.Integer("coin"), 0);
    offered.insert({static_cast<int>(kind), row.Integer("gun_num")});
  }
  std::set<std::pair<int, int>> locked;
  for (const auto& [key, row] : Guns())
    if (key.second != 0) locked.insert(key);
  EXPECT_EQ(offered, locked);

  // Roulette: eight cells for each band of ten stages; slot: four per parity.
  for (int band = 0; band < 10; ++band)
    for (const Gift_Info& cell : DataManager::Get_Spin_Cells(DataManager::clear_roul_data, band, 8)) {
      EXPECT_NE(cell.type, Gift_Type::NONE) << "band " << band;
      if (cell.type != Gift_Type::COIN) ExpectGunExists(static_cast<int>(cell.type), cell.gun_num, "clear_roul");
    }
  for (int parity = 0; parity < 2; ++parity)
    for (const Gift_Info& cell : DataManager::Get_Spin_Cells(DataManager::start_roul_data, parity, 4)) {
      ASSERT_NE(cell.type, Gift_Type::NONE) << "parity " << parity;
      if (cell.type == Gift_Type::COIN) continue;
      ExpectGunExists(static_cast<int>(cell.type), cell.gun_num, "start_roul");
      // The slot's gun is used for one play of the stage, so it must be of the stage's kind.
      for (const auto& stage : DataManager::Stage_Date.datas) {
        if ((stage.stage & 1) == parity) {
          ASSERT_EQ(stage.eGun, To_EGun(cell.type)) << "stage " << stage.stage;
        }
      }
    }
}

TEST_F(ShippedContent, StageListHasOneHundredPlayableStages) {
  const auto& stages = DataManager::Stage_Date.datas;
  ASSERT_EQ(stages.size(), 100u);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const Stage_Data& s = stages[i];
    SCOPED_TRACE("stage " + std::to_string(s.stage));
    EXPECT_EQ(s.stage, static_cast<int>(i) + 1);
    EXPECT_GT(s.score, 0);
    EXPECT_GT(s.bullet, 0);
    EXPECT_TRUE(s.eGun == EGun::SNIPER || s.eGun == EGun::SHOTGUN);
    EXPECT_TRUE(s.mode == EMode::NORMAL || s.mode == EMode::TIME);
    // Maps and target models are the shipped templates (tools/gen_targets.py);
    // every map has twelve spawn points.
    EXPECT_TRUE(eng::ResolveResourcePath("Prefabs/Map/map_" + std::to_string(s.map), {".json"})) << "map " << s.map;
    EXPECT_FALSE(s.spawn.empty());
    std::set<int> points;
    for (const Spawn_Info& p : s.spawn) {
      char key[40];
      std::snprintf(key, sizeof(key), "Prefabs/Target/obj_%03d", p.num);
      EXPECT_TRUE(p.num >= 0 && eng::ResolveResourcePath(key, {".json"})) << key;
      EXPECT_TRUE(p.pos >= 0 && p.pos < 12);
      EXPECT_FALSE(p.broken);
      points.insert(p.pos);
    }
    EXPECT_EQ(points.size(), s.spawn.size()) << "two targets on one spawn point";
  }
}

}  // namespace

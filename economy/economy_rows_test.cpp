/*
 * Guards the table layout of the economy's saved rows. For each row type the mapper creates its
 * table in a fresh database, SQLite is asked which columns it has, and the answer is compared with
 * a list written out by hand. Renaming, reordering or adding a mapped column, or moving the key,
 * therefore fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/branch_drm.h"
#include "economy/fruit_producer_drm.h"
#include "economy/money_collector_drm.h"
#include "economy/stage_drm.h"
#include "economy/tier_drm.h"
#include "economy/tree_drm.h"
#include "storage/sqlite_connection.h"
#include "storage/table_mapper.h"

namespace GameEconomy {
namespace {

using KorvixGames::Database::SqliteConnection;
using KorvixGames::Database::TableMapper;

// Table and column names, in order, as saved games hold them.
template <typename Row>
std::vector<std::string> Layout() {
  // Every call gets its own in-memory database, so no table is left over from another row type and
  // nothing is written to disk.
  SqliteConnection connection(":memory:");
  TableMapper<Row>::CreateTable(connection);
  const std::string table(KorvixGames::Database::RowSchema<Row>::kTableName);
  std::vector<std::string> layout = {table};
  auto statement = connection.Prepare("select name, pk from pragma_table_info(?) order by cid");
  statement.Bind(1, table);
  while (statement.Step()) layout.push_back(statement.ColumnText(0) + (statement.ColumnInt64(1) ? " key" : ""));
  return layout;
}

TEST(EconomyRowsTest, TablesKeepTheSavedLayout) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Layout<TreeDRM>(), (L{"TreeDRM", "Id key", "CurrentTier"}));
  EXPECT_EQ(Layout<TierDRM>(), (L{"TierDRM", "Id key", "CurrentStage"}));
  EXPECT_EQ(Layout<StageDRM>(), (L{"StageDRM", "Id key", "CurrentLevel"}));
  // "MilesToneLevel" with a capital T is the expected spelling in this table, while the
  // collector's table below has "MilestoneLevel". The comparison is case-sensitive, so the two
  // can't be swapped.
  EXPECT_EQ(Layout<BranchDRM>(),
            (L{"BranchDRM", "Id key", "IsActive", "TimeRate", "MilesToneLevel", "UpgradeLevel", "ProducedProfit"}));
  EXPECT_EQ(Layout<FruitProducerDRM>(), (L{"FruitProducerDRM", "Id key", "ProductionCapacity", "ProducedAmount"}));
  EXPECT_EQ(Layout<MoneyCollectorDRM>(), (L{"MoneyCollectorDRM", "Id key", "UpgradeLevel", "MilestoneLevel"}));
}

}  // namespace
}  // namespace GameEconomy

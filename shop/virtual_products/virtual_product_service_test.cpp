/*
 * Exercises the product service through a test world that supplies its wallet and database. Most
 * tests register a list, fund the wallet, buy, and compare the balances in memory with the rows
 * and balances read back from storage. Restart begins a new run on the same stored data, after
 * which lists must be registered again. Registration is a task and has to be awaited, while
 * BuyProduct answers directly.
 */
#include "shop/virtual_products/virtual_product_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "shop/virtual_products/virtual_product_drm.h"
#include "shop/virtual_products/virtual_products_test_world.h"

namespace Plumvale2::VirtualProducts {
namespace {

using Persistence::VirtualProductDRM;
using plumtest::VirtualProductsTestWorld;

// The warning text expected further down spells this name out, so the two must change together.
constexpr const char* kModule = "TestProducts";

VirtualProductConfig Product(std::string id, ProductPrice main, std::vector<ProductPrice> additional = {}) {
  return {std::move(id), std::move(main), std::move(additional)};
}

// A statue for 1000 money and 5 apples, a fountain for 300 money and nothing else, a bench that
// costs no money and 2 oranges.
VirtualProductsListConfig TestList() {
  // The order matters, since tests compare the listed ids in sequence.
  return {kModule,
          {Product("Statue", {"SC", 1000}, {{"Fruit_Apple", 5}}), Product("Fountain", {"SC", 300}),
           Product("Bench", {"SC", 0}, {{"Fruit_Orange", 2}})}};
}

std::vector<std::string> Ids(const std::vector<std::shared_ptr<VirtualProduct>>& products) {
  std::vector<std::string> ids;
  for (const auto& product : products) ids.push_back(product->Id());
  return ids;
}

class VirtualProductServiceTest : public ::testing::Test {
 protected:
  // Waits for the database lookups to finish, so the products can be bought as soon as this
  // returns.
  void Register(VirtualProductsListConfig list = TestList()) { world.harness.Await(world.products->RegisterProducts(list)); }
  // Sets balances rather than adding to them; credits that are not named keep what they had.
  void Fund(std::map<std::string, double> amounts) {
    for (const auto& [credit, amount] : amounts) world.wallet->SetCredits(credit, amount, "test");
  }
  std::map<std::string, double> Stored() {
    std::map<std::string, double> rows;
    // A row that says "not bought" maps to 0, which keeps it distinct from a product with no row
    // at all.
    for (const auto& row : world.StoredRows<VirtualProductDRM>()) rows[row.Id] = row.WasBought ? 1 : 0;
    return rows;
  }

  // Made anew for each test, but shared by all the cases of a table inside one test.
  VirtualProductsTestWorld world;
};

TEST_F(VirtualProductServiceTest, APurchasePaysEveryPriceOrNothing) {
  struct Case {
    const char* name;
    std::string product;
    // Covers both the exact amount and one unit less in either currency, to pin the edge at which
    // a purchase is refused.
    std::map<std::string, double> funds;
    bool bought;
    std::map<std::string, double> after;
  } cases[] = {
      {"exactly the prices", "Statue", {{"SC", 1000}, {"Fruit_Apple", 5}}, true, {{"SC", 0}, {"Fruit_Apple", 0}}},
      {"one unit of money short", "Statue", {{"SC", 999}, {"Fruit_Apple", 5}}, false, {{"SC", 999}, {"Fruit_Apple", 5}}},
      {"one fruit short", "Statue", {{"SC", 1000}, {"Fruit_Apple", 4}}, false, {{"SC", 1000}, {"Fruit_Apple", 4}}},
      {"money only", "Fountain", {{"SC", 450}, {"Fruit_Apple", 3}}, true, {{"SC", 150}, {"Fruit_Apple", 3}}},
      {"a price of 0 is always paid", "Bench", {{"SC", 0}, {"Fruit_Orange", 2}}, true, {{"SC", 0}, {"Fruit_Orange", 0}}},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case buys from a module of its own, so no purchase of an earlier case is in the way.
    const std::string suffix = "_" + std::to_string(index++);
    auto list = TestList();
    list.AssetName += suffix;
    // The ids need the suffix as well, because sales are stored by id. Without it, the first
    // case's "Statue" would be left out of the second case's module, and buying it would throw
    // instead of returning false.
    for (auto& product : list.Products) product.Id += suffix;
    Register(list);
    Fund(c.funds);
    // Saved before buying, so that a refused purchase has stored balances to be compared with.
    world.wallet->SaveCredits();
    // Rows pile up over the cases, 0, 1, 1, 1 and 2 before each purchase, so only the difference
    // says anything.
    const auto rowsBefore = world.StoredRows<VirtualProductDRM>().size();

    EXPECT_EQ(world.products->BuyProduct(list.AssetName, c.product + suffix), c.bought);

    std::map<std::string, double> after;
    // Reads just the credits the case names; other balances left by earlier cases would spoil the
    // comparison.
    for (const auto& [credit, amount] : c.after) after[credit] = world.wallet->GetCreditValue(credit);
    EXPECT_EQ(after, c.after);
    // The purchase wrote the balances and its row together, or nothing.
    const auto stored = world.StoredBalances();
    for (const auto& [credit, amount] : c.after) EXPECT_EQ(stored.at(credit), amount) << credit;
    const auto rows = world.StoredRows<VirtualProductDRM>();
    EXPECT_EQ(rows.size(), rowsBefore + (c.bought ? 1 : 0));
    for (const auto& row : rows) EXPECT_TRUE(row.WasBought);
    EXPECT_EQ(Stored().count(c.product + suffix), c.bought ? 1u : 0u);
  }
}

TEST_F(VirtualProductServiceTest, AProductBoughtInThisRunIsNotChargedAgain) {
  Register();
  // Enough for five statues in money and ten in apples, so the second refusal can't come from an
  // empty wallet. One sale leaves 5000 - 1000 = 4000 and 50 - 5 = 45.
  Fund({{"SC", 5000}, {"Fruit_Apple", 50}});
  engine::LogCapture log;
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Statue"));
  EXPECT_FALSE(world.products->BuyProduct(kModule, "Statue"));
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), 4000);
  EXPECT_EQ(world.wallet->GetCreditValue("Fruit_Apple"), 45);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"Statue\" of \"TestProducts\" was bought already"));
  EXPECT_EQ(Ids(world.products->GetProducts(kModule)), (std::vector<std::string>{"Statue", "Fountain", "Bench"}))
      << "the product stays listed for the rest of the run";
}

TEST_F(VirtualProductServiceTest, BoughtProductsAreLeftOutAfterARestart) {
  // A row that says "not bought" (written by an older build) neither hides the product nor
  // survives its purchase.
  world.harness.Await(world.Database()->InsertData(VirtualProductDRM{"Fountain", false}));
  Register();
  EXPECT_EQ(Ids(world.products->GetProducts(kModule)), (std::vector<std::string>{"Statue", "Fountain", "Bench"}));
  Fund({{"SC", 300}});
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Fountain"));
  EXPECT_EQ(Stored(), (std::map<std::string, double>{{"Fountain", 1}}));

  // The new run no longer remembers the sale in memory, so the stored row alone has to keep the
  // fountain out.
  world.Restart();
  Register();
  EXPECT_EQ(Ids(world.products->GetProducts(kModule)), (std::vector<std::string>{"Statue", "Bench"}));
  // An error rather than false: the product is unknown to this run, not refused by it.
  EXPECT_THROW(world.products->BuyProduct(kModule, "Fountain"), std::out_of_range);
  // The purchase saved the wallet itself, so the debited balance, 300 - 300 = 0, is what comes
  // back.
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), 0);

  // Exactly the two products' prices. The statue takes all the money, and the bench can still be
  // bought because its money price is 0.
  Fund({{"SC", 1000}, {"Fruit_Apple", 5}, {"Fruit_Orange", 2}});
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Statue"));
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Bench"));
  world.Restart();
  Register();
  // The module exists although each of its products was left out, so the list is empty and nothing
  // is thrown.
  EXPECT_TRUE(world.products->GetProducts(kModule).empty());
  EXPECT_THROW(world.products->BuyProduct(kModule, "Statue"), std::out_of_range);
}

TEST_F(VirtualProductServiceTest, UnknownModulesAndProductsAreKeyErrors) {
  Register();
  // Gives the wallet something to lose, so the last check can show that the failed lookups charged
  // nothing.
  Fund({{"SC", 5000}});
  EXPECT_THROW(world.products->GetProducts("Elsewhere"), std::out_of_range);
  EXPECT_THROW(world.products->BuyProduct("Elsewhere", "Statue"), std::out_of_range);
  EXPECT_THROW(world.products->BuyProduct(kModule, "Gazebo"), std::out_of_range);
  EXPECT_EQ(world.wallet->GetCreditValue("SC"), 5000);
}

TEST_F(VirtualProductServiceTest, RegistrationRefusesPricesThatCouldMischarge) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // Added to an otherwise valid list. For "not a number" the main price of 10 passes first, so
    // the error must name the apples.
    VirtualProductConfig bad;
    const char* message;
  } cases[] = {
      {"negative main price", Product("Gate", {"SC", -1}), "the price in \"SC\" is not a finite amount"},
      {"not a number", Product("Gate", {"SC", 10}, {{"Fruit_Apple", nan}}), "the price in \"Fruit_Apple\""},
      {"infinite", Product("Gate", {"SC", infinity}), "the price in \"SC\""},
      {"main currency again", Product("Gate", {"SC", 10}, {{"SC", 5}}), "the currency \"SC\" is priced twice"},
      {"fruit twice", Product("Gate", {"SC", 10}, {{"Fruit_Apple", 1}, {"Fruit_Apple", 2}}),
       "the currency \"Fruit_Apple\" is priced twice"},
      {"id twice", Product("Statue", {"SC", 10}), "product \"Statue\": the id is there twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = TestList();
    // A module name for each case, so the final check can't be answered by a module of another
    // case.
    list.AssetName = std::string("Broken") + c.name;
    // Placed after three good products, to show that the whole list is checked before any of it is
    // added. In "id twice" this is the second "Statue".
    list.Products.push_back(c.bad);
    // Stays in place if nothing is thrown, so the searches below then fail and print "registered".
    std::string error = "registered";
    try {
      world.harness.Await(world.products->RegisterProducts(list));
    } catch (const std::invalid_argument& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("Product list \"" + list.AssetName + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_THROW(world.products->GetProducts(list.AssetName), std::out_of_range) << "nothing of it is registered";
  }
}

// The purchase's row and the balances reach the file in one request: a row that cannot be
// written leaves the stored balances as they were, so a kill then loses the purchase, not money.
TEST_F(VirtualProductServiceTest, ADebitAndItsRowReachTheFileTogetherOrNotAtAll) {
  Register();
  Fund({{"SC", 2000}, {"Fruit_Apple", 10}});
  // Puts 2000 money and 10 apples into storage as the state that the failed write must leave
  // untouched.
  world.wallet->SaveCredits();
  const auto before = world.StoredBalances();
  // Makes the database abort each insert into the product table, while the balance writes would
  // succeed by themselves. Only a shared request can hold those back too.
  world.Execute("create trigger Refuse before insert on VirtualProductDRM begin select raise(abort, 'disk full'); end");
  engine::LogCapture log;

  // Still true, because the sale is decided in memory and the row's write is not awaited.
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Statue"));

  EXPECT_EQ(world.StoredBalances(), before);
  EXPECT_TRUE(world.StoredRows<VirtualProductDRM>().empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "disk full"));

  world.Execute("drop trigger Refuse");
  ASSERT_TRUE(world.products->BuyProduct(kModule, "Fountain"));
  const auto after = world.StoredBalances();
  // The wallet in memory kept the statue's debit, so this save writes 2000 - 1000 - 300 = 700
  // money and 10 - 5 = 5 apples.
  EXPECT_EQ(after.at("SC"), 700);
  EXPECT_EQ(after.at("Fruit_Apple"), 5);
  // Only the fountain has a row; the statue's aborted insert is not tried again by the later
  // purchase.
  EXPECT_EQ(Stored(), (std::map<std::string, double>{{"Fountain", 1}}));
}

}  // namespace
}  // namespace Plumvale2::VirtualProducts

/*
 * Checks the product-list reader on an inline document with two products, then on a member of the
 * wrong type and on a resource that does not exist.
 */
#include "shop/virtual_products/virtual_products_list_config.h"

#include <gtest/gtest.h>

#include "engine/json_fields.h"

namespace Plumvale2::VirtualProducts {
namespace {

TEST(VirtualProductsListConfigTest, ReadsProductsInOrderNamedAfterTheAsset) {
  const auto json = nlohmann::ordered_json::parse(R"({"Products": [
      {"Id": "Castle_1", "MainCurrencyPrice": {"Currency": "SC", "Price": 1000},
       "AdditionalCurrencies": [{"Currency": "Fruit_Apple", "Price": 5}, {"Currency": "Fruit_Plum", "Price": 2}]},
      {"Id": "Castle_2", "MainCurrencyPrice": {"Currency": "SC", "Price": 2500}}]})");
  const auto list = VirtualProductsListConfig::FromJson(json, "CastleProducts");
  EXPECT_EQ(list.AssetName, "CastleProducts");
  ASSERT_EQ(list.Products.size(), 2u);
  EXPECT_EQ(list.Products[0].Id, "Castle_1");
  EXPECT_EQ(list.Products[0].MainCurrencyPrice.Price, 1000);
  ASSERT_EQ(list.Products[0].AdditionalCurrencies.size(), 2u);
  EXPECT_EQ(list.Products[0].AdditionalCurrencies[1].Currency, "Fruit_Plum");
  // Castle_2 has no "AdditionalCurrencies" member at all, which reads as an empty list and not as
  // an error.
  EXPECT_TRUE(list.Products[1].AdditionalCurrencies.empty());

  // The number 3 stands where Id needs a string, and one such product fails the whole list.
  EXPECT_THROW(VirtualProductsListConfig::FromJson(
                   nlohmann::ordered_json::parse(R"({"Products": [{"Id": 3}]})"), "Bad"),
               engine::JsonRecordError);
  // A missing resource throws; it does not come back as an empty list.
  EXPECT_THROW(VirtualProductsListConfig::Load("Configs/NoSuchList"), std::runtime_error);
}

}  // namespace
}  // namespace Plumvale2::VirtualProducts

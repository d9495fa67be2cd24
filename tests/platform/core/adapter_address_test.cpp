/*
 * Tests that adapter selection skips adapters that are down, loopback, all-zero or empty, and
 * takes the first one left in list order. It checks that the chosen address prints as twelve
 * uppercase hex digits, and that the system query gives either such digits or text starting with
 * "Error : ".
 */
#include "platform/core/adapter_address.h"

#include <gtest/gtest.h>

namespace yul {
namespace {

TEST(AdapterAddress, FirstUpNonLoopbackNonZeroAdapterWins) {
  const std::vector<AdapterInfo> adapters = {
      {"lo", true, true, {0, 0, 0, 0, 0, 0}},
      {"down0", false, false, {1, 2, 3, 4, 5, 6}},
      {"zero0", true, false, {0, 0, 0, 0, 0, 0}},
      {"tun0", true, false, {}},
      {"eth0", true, false, {0x0a, 0xbc, 0x00, 0x12, 0xfe, 0x01}},
      {"eth1", true, false, {9, 9, 9, 9, 9, 9}},
  };
  auto chosen = SelectAdapterAddress(adapters);
  ASSERT_TRUE(chosen.has_value());
  // Each byte becomes two uppercase digits with its leading zero kept, so 0x0a prints as 0A.
  EXPECT_EQ(FormatAdapterAddress(*chosen), "0ABC0012FE01");
  EXPECT_FALSE(SelectAdapterAddress({{"lo", true, true, {1, 2, 3, 4, 5, 6}}}).has_value());
}

TEST(AdapterAddress, SystemListGivesAddressOrErrorText) {
  const std::string text = GetMacAddress();
  const bool hex12 = text.size() == 12 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
  const bool error = text.rfind("Error : ", 0) == 0 && text.back() == ' ';
  EXPECT_TRUE(hex12 || error) << text;
}

}  // namespace
}  // namespace yul

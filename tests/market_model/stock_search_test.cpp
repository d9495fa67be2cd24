#include "market/model/stock_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "market_model/stock_master_fixture.h"
#include "session/window_messages.h"

namespace yul {
namespace {

using test::StockMaster;

std::vector<std::u16string> Codes(const std::vector<StockRow>& rows) {
  std::vector<std::u16string> out;
  for (const StockRow& r : rows) out.push_back(r.code);
  return out;
}

std::u16string SixDigits(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

struct SearchCase {
  const char16_t* text;
  std::vector<std::u16string> codes;  // the rows, in list order
  const char16_t* chosen;             // the entry a code chooses, or null
};

class StockSearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(StockSearchTable, ListsOrChooses) {
  const SearchCase& c = GetParam();
  StockMaster m;
  m.AddSample();
  StockSearch search(*m.dm);
  search.BindStockList(true);
  const StockSearch::Result r = search.Search(c.text);
  EXPECT_EQ(Codes(r.rows), c.codes);
  if (c.chosen == nullptr) {
    EXPECT_EQ(r.chosen, nullptr);
  } else {
    ASSERT_NE(r.chosen, nullptr);
    CMyLock lock(m.dm->DispatchMutex());
    EXPECT_EQ(r.chosen, m.dm->FindMasterEntryLocked(c.chosen));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StockSearchTable,
    ::testing::Values(
        // A six-character code chooses its stock and lists nothing; its first
        // five characters match no name.
        SearchCase{u"005930", {}, u"005930"}, SearchCase{u"00593", {}, nullptr},
        SearchCase{u"900000", {}, u"900000"},
        // Prefixes list their matches in list order, the late entry included;
        // small letters match capitals and capitals small ones.
        SearchCase{u"AP", {u"007460", u"054620", u"054621"}, nullptr},
        SearchCase{u"ap", {u"007460", u"054620", u"054621"}, nullptr},
        SearchCase{u"APR", {u"007460"}, nullptr},
        SearchCase{u"삼성", {u"006400", u"005930", u"005935"}, nullptr},
        SearchCase{u"삼성전자", {u"005930", u"005935"}, nullptr},
        SearchCase{u"3", {u"060310"}, nullptr},
        SearchCase{u"동양", {u"001520", u"001525"}, nullptr},
        SearchCase{u"sk하", {u"000660"}, nullptr},
        // Six characters that are no code search the names.
        SearchCase{u"KODEX ", {u"069500"}, nullptr},
        // Longer than every name, or matching none.
        SearchCase{u"삼성전자우선주", {}, nullptr}, SearchCase{u"가", {}, nullptr},
        // The empty text lists everything, in list order.
        SearchCase{u"",
                   {u"900000", u"060310", u"095570", u"007460", u"054620", u"069500", u"000660", u"001520",
                    u"001525", u"006400", u"005930", u"005935", u"000020", u"054621"},
                   nullptr}));

TEST(StockSearch, UnboundListsFindNothing) {
  StockMaster m;
  m.AddSample();
  m.AddRecent(u"005930", u"삼성전자");
  StockSearch search(*m.dm);
  EXPECT_TRUE(search.Search(u"").rows.empty());
  EXPECT_EQ(search.Search(u"005930").chosen, nullptr);
  EXPECT_TRUE(search.RecentRows().empty());
}

TEST(StockSearch, RowsKeepTheTextsOfTheFillAndAChoiceReadsTheEntryAgain) {
  StockMaster m;
  m.AddSample();
  StockSearch search(*m.dm);
  search.BindStockList(true);
  const StockSearch::Result r = search.Search(u"우리");
  ASSERT_EQ(r.rows.size(), 1u);
  m.Rename(u"000020", u"우리들제약");
  EXPECT_EQ(r.rows[0].name, u"우리들");
  StockChoice choice = search.Read(r.rows[0]);
  EXPECT_EQ(choice.name, u"우리들제약");
  EXPECT_EQ(choice.code, u"000020");
  ASSERT_EQ(choice.message.code, UM_SELECT_STOCK);
  const Packet* copy = choice.message.Peek<Packet>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(choice.message.wParam, reinterpret_cast<std::uintptr_t>(copy));
  EXPECT_EQ(copy->GetValue(tag::HNAME), u"우리들제약");
  EXPECT_NE(static_cast<const void*>(copy), static_cast<const void*>(r.rows[0].master)) << "the message owns a copy";
}

TEST(StockSearch, RecentRowsAreNewestFirstAndOutliveTheRecentList) {
  StockMaster m;
  m.AddRecent(u"000660", u"SK하이닉스");
  m.AddRecent(u"005930", u"삼성전자");
  m.AddRecent(u"069500", u"KODEX 200");
  StockSearch search(*m.dm);
  search.BindRecentList(true);
  const std::vector<StockRow> rows = search.RecentRows();
  EXPECT_EQ(Codes(rows), (std::vector<std::u16string>{u"069500", u"005930", u"000660"}));
  // A tile's choices push every shown entry out of the recent list.
  for (int i = 0; i < 40; ++i) m.AddRecent(SixDigits(200000 + i), u"새종목");
  ASSERT_EQ(m.dm->RecentStocks().size(), CDataManager::kMaxRecentStocks);
  StockChoice choice = search.Read(rows[2]);
  EXPECT_EQ(choice.name, u"SK하이닉스");
  ASSERT_NE(choice.message.Peek<Packet>(), nullptr);
  EXPECT_EQ(choice.message.Peek<Packet>()->GetValue(tag::SHCODE), u"000660");
}

// The worker files and renames entries while the UI thread searches: the
// walk and the read of a chosen row hold the dispatch mutex (the
// ThreadSanitizer run checks it).
TEST(StockSearch, SearchesWhileTheWorkerFilesEntries) {
  StockMaster m;
  m.AddSample();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 600; ++i) {
      m.Add(SixDigits(100000 + i), i % 2 == 0 ? u"삼성테스트" : u"APEX");
      m.Rename(u"005930", i % 2 == 0 ? u"삼성전자" : u"삼성전자(주)");
    }
    done = true;
  });
  StockSearch search(*m.dm);
  search.BindStockList(true);
  std::size_t seen = 0;
  while (!done) {
    const StockSearch::Result r = search.Search(u"삼성");
    for (const StockRow& row : r.rows) seen += search.Read(row).name.size();
    seen += search.Search(u"005930").chosen != nullptr;
  }
  worker.join();
  EXPECT_GT(seen, 0u);
  EXPECT_EQ(search.Search(u"APEX").rows.size(), 300u);
}

}  // namespace
}  // namespace yul

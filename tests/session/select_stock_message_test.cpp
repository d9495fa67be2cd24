/*
 * Checks that a select-stock message carries its own copy of a stock packet, built either from the
 * data manager's master table under its dispatch mutex or from a standalone packet. The copy must
 * keep its values after the source is changed or freed. It must also be freed together with the
 * message when a post fails.
 */
#include "session/select_stock_message.h"

#include <gtest/gtest.h>

#include <memory>

#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

TEST(SelectStockMessage, CarriesACopyOfTheMasterEntryTakenUnderTheMutex) {
  test::TempDir dir;
  CDataManager dm(dir.path());
  Packet* entry = nullptr;
  {
    CMyLock lock(dm.DispatchMutex());
    // The slot is filled while the dispatch mutex is held, and entry keeps a raw pointer so the
    // source can be rewritten after the message has been made.
    auto& slot = dm.StockMasterLocked()[u"005930"];
    slot = std::make_unique<Packet>(std::u16string_view(u"<PKT><GBN>0</GBN><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME></PKT>"));
    entry = slot.get();
  }
  std::optional<WindowMessage> made = MakeSelectStockMessage(dm, u"005930", 3007);
  ASSERT_TRUE(made.has_value());
  test::MessageRecorder window;
  ASSERT_TRUE(window.Post(5, std::move(*made)));

  // The worker rewrites the master's text afterwards: the posted copy keeps
  // what it was.
  {
    CMyLock lock(dm.DispatchMutex());
    entry->SetValue(tag::HNAME, u"바뀐이름");
  }
  ASSERT_EQ(window.got.size(), 1u);
  const auto& got = window.got[0];
  EXPECT_EQ(got.code, UM_SELECT_STOCK);
  EXPECT_EQ(got.lParam, 3007);
  // Payload returns the packet the message owns; it must differ from the master entry, so the
  // rename made above cannot reach it.
  const Packet* copy = got.Payload<Packet>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, entry);
  EXPECT_EQ(got.wParam, reinterpret_cast<std::uintptr_t>(copy)) << "wParam names the owned copy";
  EXPECT_EQ(copy->GetValue(tag::HNAME), u"삼성전자");
  EXPECT_EQ(copy->GetValue(tag::SHCODE), u"005930");

  EXPECT_FALSE(MakeSelectStockMessage(dm, u"999999").has_value()) << "an unknown code makes nothing";
}

TEST(SelectStockMessage, ACopiedRecentEntryOutlivesItsSource) {
  auto recent = std::make_unique<Packet>(std::u16string_view(u"<PKT><GBN>0</GBN><SHCODE>000660</SHCODE></PKT>"));
  WindowMessage m = MakeSelectStockMessage(*recent);
  recent.reset();  // dropped from the recent list and freed
  ASSERT_NE(m.Peek<Packet>(), nullptr);
  EXPECT_EQ(m.Peek<Packet>()->GetValue(tag::SHCODE), u"000660");
  EXPECT_EQ(m.lParam, 0);
  // A post to a window that is gone frees the copy with the message (LSan).
  test::MessageRecorder none([](WindowHandle) { return false; });
  EXPECT_FALSE(none.Post(9, std::move(m)));
}

}  // namespace
}  // namespace yul

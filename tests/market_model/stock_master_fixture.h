#pragma once
// A data manager over a fresh folder with a small stock master filed under
// the dispatch mutex, as the dispatcher files it: in arrival order (before
// the first login reply), so one late entry stays out of name order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/data_manager.h"
#include "session/packet.h"
#include "session/protocol.h"
#include "support/temp_dir.h"

namespace yul::test {

struct MasterLine {
  const char16_t* code;
  const char16_t* name;
};

// Name order but for the last entry, which arrived late. Mixed-case ASCII,
// Hangul, a leading digit, two equal names, one entry without a name.
inline const std::vector<MasterLine>& SampleMaster() {
  static const std::vector<MasterLine> lines = {
      {u"900000", u""},          {u"060310", u"3S"},        {u"095570", u"AJ네트웍스"},
      {u"007460", u"Aprogen"},   {u"054620", u"APS"},       {u"069500", u"KODEX 200"},
      {u"000660", u"SK하이닉스"}, {u"001520", u"동양"},      {u"001525", u"동양"},
      {u"006400", u"삼성SDI"},   {u"005930", u"삼성전자"},  {u"005935", u"삼성전자우"},
      {u"000020", u"우리들"},    {u"054621", u"APS홀딩스"},
  };
  return lines;
}

inline std::u16string MasterText(std::u16string_view code, std::u16string_view name) {
  std::u16string text = u"<PKT><GBN>3002</GBN><SHCODE>";
  text.append(code).append(u"</SHCODE><HNAME>").append(name).append(u"</HNAME><MARKET>1</MARKET></PKT>");
  return text;
}

class StockMaster {
 public:
  StockMaster() : dm(std::make_unique<CDataManager>(dir.path())) {}

  // Files an entry as the dispatcher does: owned by the master, then into
  // the name list.
  Packet& Add(std::u16string_view code, std::u16string_view name) {
    CMyLock lock(dm->DispatchMutex());
    auto& slot = dm->StockMasterLocked()[std::u16string(code)];
    slot = std::make_unique<Packet>(std::u16string_view(MasterText(code, name)));
    dm->InsertStockSorted(*slot);
    return *slot;
  }
  void AddSample() {
    for (const MasterLine& l : SampleMaster()) Add(l.code, l.name);
  }
  // The worker renaming an entry in place.
  void Rename(std::u16string_view code, std::u16string_view name) {
    CMyLock lock(dm->DispatchMutex());
    if (Packet* p = dm->FindMasterEntryLocked(code)) dm->ReplaceMasterText(*p, MasterText(code, name));
  }
  // A stock as the recent list takes it (the UI thread's own copy).
  void AddRecent(std::u16string_view code, std::u16string_view name) {
    dm->AddRecentStock(Packet(std::u16string_view(MasterText(code, name))));
  }

  TempDir dir;
  std::unique_ptr<CDataManager> dm;
};

}  // namespace yul::test

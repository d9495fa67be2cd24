// A stock search box whose text is emptied (a Backspace over its one
// letter), so that it lists the whole stock list of 3000 entries: the walk
// under the dispatch mutex, the 3000 rows of the popup's list and the popup
// shown, against copying the 3000 names out of the same entries in the same
// run. The box searches when its text changed, so the text change is what
// fills the popup; the key release after it searches nothing.
// Needs a display: run under xvfb-run.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/window_bench.h"
#include "market/stk_list_wnd.h"
#include "market/stk_wnd.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/protocol.h"

namespace {

constexpr int kStocks = 3000;
const char16_t* const kStems[] = {u"삼성", u"현대", u"KODEX ", u"SK", u"대한", u"한국", u"LG", u"에코"};

std::u16string Digits(int n, std::size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return std::u16string(s.begin(), s.end());
}

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(400, 300)) {}
  yul::CStkWnd* box = nullptr;
};

void Build(Fixture& x) {
  x.dm->ClearFirstLogin();  // filed in name order, as after the login reply
  {
    yul::CMyLock lock(x.dm->DispatchMutex());
    for (int i = 0; i < kStocks; ++i) {
      const std::u16string code = Digits(i * 7 + 100, 6);
      std::u16string text = u"<PKT><GBN>3002</GBN><SHCODE>" + code + u"</SHCODE><HNAME>" +
                            kStems[i % std::size(kStems)] + Digits(i, 4) +
                            u"</HNAME><MARKET>1</MARKET><ETFGUBUN>0</ETFGUBUN><KPRC>51200</KPRC></PKT>";
      auto& slot = x.dm->StockMasterLocked()[code];
      slot = std::make_unique<yul::Packet>(std::u16string_view(text));
      x.dm->InsertStockSorted(*slot);
    }
  }
  x.box = new yul::CStkWnd;
  x.box->CreateBox(wxRect(10, 10, 140, 22), x.frame, 1, yul::res::IDB_SEARCH_BUTTON, yul::res::IDB_COMBO_ARROW,
                   *x.loop, *x.dm, yul::kNoWindow);
  x.box->BindLists(true, false);
  x.frame->Show();
  for (int i = 0; i < 50 && !x.box->IsShownOnScreen(); ++i) wxTheApp->Yield(true);
}

Fixture& Get() {
  static Fixture* f = [] {
    auto* x = new Fixture;  // ended by main before wx goes
    Build(*x);
    return x;
  }();
  return *f;
}

void BM_CopyNames(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    std::vector<std::u16string> names;
    names.reserve(kStocks);
    yul::CMyLock lock(f.dm->DispatchMutex());
    for (const yul::Packet* p : f.dm->StockNamesLocked()) names.push_back(p->GetValue(yul::tag::HNAME));
    benchmark::DoNotOptimize(names.data());
  }
}

void BM_EmptiedTextListsAll(benchmark::State& state) {
  Fixture& f = Get();
  yul::CStkEdit& edit = f.box->Edit();
  for (auto _ : state) {
    // The box as the user left it: one letter typed, its stocks listed.
    state.PauseTiming();
    edit.SetValue(yul::ToWx(kStems[0]).Left(1));
    state.ResumeTiming();
    // Backspace: the text goes empty (the toolkit's text event), then the
    // key comes up.
    edit.SetValue(wxString());
    wxKeyEvent release(wxEVT_KEY_UP);
    release.m_keyCode = WXK_BACK;
    release.SetEventObject(&edit);
    edit.GetEventHandler()->ProcessEvent(release);
  }
  if (f.box->Popup().List().GetItemCount() != kStocks || !f.box->Popup().IsShown())
    state.SkipWithError("the popup does not list every stock");
}

BENCHMARK(BM_CopyNames);
BENCHMARK(BM_EmptiedTextListsAll);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "stk_search_bench",
      {{"emptied text listing 3000 stocks vs copying the names", "BM_EmptiedTextListsAll", "BM_CopyNames", 10.0,
        false}},
      [] {
        Fixture& f = Get();
        f.box->Detach();
        f.End();
        delete &f;
      });
}

#pragma once
// The scan-result view of the scan benchmarks: a view at 980 x 760 in a frame
// of its own, over a data manager that holds the scan's records, shown with
// the pointer off every tile.

#include <chrono>
#include <memory>

#include <wx/uiaction.h>

#include "bench/window_bench.h"
#include "market/kj_view.h"
#include "market_model/tile_records.h"
#include "session/locks.h"
#include "support/identity_decoder.h"

namespace yul::bench {

struct ScanViewFixture : WindowFixture {
  ScanViewFixture() : WindowFixture(wxSize(1000, 800)) {
    dm->SetBusinessDate(20240131);
    dm->SetPoster(loop.get());
  }

  // Stores a record made from `s` among the scan's results; the record.
  CKJData* AddRecord(const test::ResultSpec& s) {
    auto record = std::shared_ptr<CKJData>(test::MakeRecord(s));
    CKJData* stored = record.get();
    CMyLock lock(dm->DispatchMutex());
    dm->ScanResultsLocked().emplace(s.code, std::move(record));
    return stored;
  }

  // Makes the view and shows it, the pointer moved off it.
  void ShowView() {
    view = new CKJView;
    view->Create(frame, wxID_ANY, *loop, *dm, decoder);
    frame->Show();
    view->SetSize(0, 0, 980, 760);
    wxUIActionSimulator().MouseMove(1590, 990);
    Pump(std::chrono::milliseconds(500));
  }

  test::IdentityDecoder decoder;
  CKJView* view = nullptr;
};

}  // namespace yul::bench

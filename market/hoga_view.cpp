#include "market/hoga_view.h"

#include <wx/dcclient.h>

#include "market/hoga_painter.h"
#include "market/model/hoga_layout.h"
#include "market/model/hoga_tooltip.h"
#include "market/model/hoga_view_layout.h"
#include "market/model/hoga_window_work.h"
#include "market/replay_frame_factory.h"
#include "platform/ui/fonts.h"
#include "platform/ui/send_message.h"
#include "platform/ui/toolkit_least_size.h"
#include "platform/ui/window_geometry.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {
namespace {

constexpr int kTooltipRestTicks = 10;  // 100 ms of rest at 10 ms a tick
// Below this the memo's scroll bar does not fit and GTK refuses the layout:
// the memo is hidden instead, until the pane is tall enough again.
constexpr int kMemoMinHeight = 24;
const wxPoint kTooltipOffset(12, 18);

wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

void Place(wxWindow& child, const Rect& r, int minHeight = 0) {
  child.SetSize(r.left, r.top, r.Width(), r.Height());
  child.Show(r.Height() >= minHeight);
}

}  // namespace

bool CHogaView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  m_worker = std::make_unique<CHogaWorker>(dataManager, loop, *this, Handle());

  const hoga_view_layout::Children at = hoga_view_layout::Initial();
  if (!m_memo.Create(this, kMemoId, ToWxRect(at.memo), FontNormal())) return false;
  if (!m_ticks.CreateList(this, kTicksId, ToWxRect(at.ticks))) return false;
  m_ticks.InsertTickColumns();
  if (!m_tile.Create(this, kTileId, ToWxRect(at.tile), loop, dataManager, *m_worker)) return false;
  m_worker->SetTileWindow(m_tile.Handle());
  m_tooltip.Create(this, wxRect(-45, -15, 45, 15), wxID_ANY);
  m_tooltip.SetColors(Rgb(255, 255, 225), Rgb(0, 0, 0));
  m_tooltip.SetMargin(2);
  m_tooltip.Hide();

  Bind(wxEVT_PAINT, &CHogaView::OnPaint, this);
  Bind(wxEVT_SIZE, &CHogaView::OnSize, this);
  Bind(wxEVT_MOTION, &CHogaView::OnPointer, this);
  Bind(wxEVT_ENTER_WINDOW, &CHogaView::OnPointer, this);
  Bind(wxEVT_LEAVE_WINDOW, &CHogaView::OnPointer, this);
  return true;
}

CHogaView::~CHogaView() { Detach(); }

void CHogaView::Detach() {
  // The replay window's close joins its own threads; it goes first, while
  // everything it may still ask of the view is there.
  ClosePlayer();
  if (m_worker) {
    m_worker->Stop();
    m_worker->Drain();
  }
  m_tile.Detach();
  m_registration.Detach();
  m_pReplayFactory = nullptr;
}

// ---- The socket's side ----

void CHogaView::PushPacket(std::unique_ptr<Packet> packet) {
  if (m_worker) m_worker->PushPacket(std::move(packet));
}

std::u16string CHogaView::GetCurrentCode() const { return m_worker ? m_worker->GetCurrentCode() : std::u16string(); }

WindowHandle CHogaView::GetReplayWindow() const { return m_worker ? m_worker->GetReplayWindow() : kNoWindow; }

HogaQuoteCopy CHogaView::CopyQuote() const { return m_worker ? m_worker->CopyQuote() : HogaQuoteCopy{}; }

// ---- Messages ----

void CHogaView::OnMessage(WindowMessage& message) {
  if (m_worker && m_worker->Repaint().Take(message)) {
    RefreshHogaChanges(*this, Mapping(), m_worker->TakeChanges());
    return;
  }
  switch (message.code) {
    case hoga_work::kTickRows:
      OnTickRows(message);
      break;
    case hoga_work::kMemoText:
      if (auto text = message.Take<std::u16string>()) m_memo.SetMemoText(*text);
      break;
    case hoga_work::kBindTile:
      if (m_worker) m_tile.SetStock(m_worker->Record());
      break;
    case UM_PLAY_CLOSED:
      OnPlayClosed(static_cast<WindowHandle>(message.wParam));
      break;
    case UM_ALARM_HIT:
      // The notice is of no use here; it goes now.
      message.Take<Packet>();
      break;
    default:
      break;
  }
}

void CHogaView::OnTickRows(WindowMessage& message) {
  std::unique_ptr<hoga_work::HogaTickRows> work = message.Take<hoga_work::HogaTickRows>();
  if (!work) return;
  if (work->clearFirst) m_ticks.ClearTicks();
  for (const auto& [row, quote] : work->rows) m_ticks.AddTick(quote, row);
}

void CHogaView::OnTimer(std::uint32_t timerId) {
  if (timerId == kTooltipTimer) TooltipTick();
}

// ---- Painting and layout ----

HogaMapping CHogaView::Mapping() const { return HogaMapping::Live(GetClientSize().y); }

void CHogaView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_worker) m_worker->CopyPaintState(m_paintState);
  PaintHogaRegion(dc, GetUpdateRegion(), Mapping(), m_paintState);
  ++m_paintCount;
}

void CHogaView::OnSize(wxSizeEvent& event) {
  event.Skip();
  const std::optional<hoga_view_layout::Children> at = hoga_view_layout::Resized(GetClientSize().y, m_scale);
  if (!at) return;
  Place(m_memo, at->memo, kMemoMinHeight);
  // Below GTK's own least size the tick list's scroll bars cannot be laid
  // out: it is hidden then, as the memo is, until the pane has room again.
  if (m_ticksLeast == wxSize()) m_ticksLeast = ToolkitLeastSize(m_ticks);
  PlacePane(m_ticks, ToWxRect(at->ticks), m_ticksLeast);
  m_scale = hoga_view_layout::ScaleOf(GetClientSize().y);
  Place(m_tile, at->tile);
}

// ---- The price tooltip ----

void CHogaView::OnPointer(wxMouseEvent& event) {
  event.Skip();
  m_pointerIn = event.GetEventType() != wxEVT_LEAVE_WINDOW;
  m_pointer = event.GetPosition();
  // The tick runs while the pointer is over the view, and once after it
  // left, to hide the tooltip; then it rests until the pointer comes back.
  if (!m_tooltipTicking) {
    m_registration.SetTimer(kTooltipTimer, std::chrono::milliseconds(10));
    m_tooltipTicking = true;
  }
}

// Every 10 ms while the pointer is over the view: the text of the level
// under the last pointer position, shown once the pointer has rested 100 ms.
// No pointer query per tick: the motion and leave events keep the position.
void CHogaView::TooltipTick() {
  const std::u16string text =
      m_pointerIn ? PriceTipTextAt(HogaPoint{m_pointer.x, m_pointer.y}, Mapping(), m_paintState) : std::u16string();
  m_restTicks = m_pointer == m_lastCursor ? m_restTicks + 1 : 0;
  m_lastCursor = m_pointer;
  if (text.empty()) {
    m_tipText.clear();
    if (m_tooltip.IsShown()) m_tooltip.Hide();
    if (!m_pointerIn && m_tooltipTicking) {
      m_registration.KillTimer(kTooltipTimer);
      m_tooltipTicking = false;
    }
    return;
  }
  const bool changed = text != m_tipText;
  m_tipText = text;
  if (!m_tooltip.IsShown() && m_restTicks < kTooltipRestTicks) return;
  if (changed || !m_tooltip.IsShown()) {
    const wxPoint at = ClientToScreen(m_pointer) + kTooltipOffset;
    m_tooltip.SetSize(at.x, at.y, static_cast<int>(m_tipText.size() + 2) * 7, 16);
    m_tooltip.SetText(m_tipText);
  }
}

// ---- The replay window ----

bool CHogaView::OpenPlayer() {
  wxTopLevelWindow* frame = m_pPlayFrame.get();
  if (frame != nullptr && frame->IsBeingDeleted()) frame = nullptr;
  if (frame != nullptr) {
    if (frame->IsIconized()) frame->Iconize(false);
    frame->Raise();
  } else {
    if (m_pReplayFactory == nullptr || !m_worker) return false;
    const std::optional<ReplayFrameRef> made = m_pReplayFactory->CreateReplayFrame(Handle());
    if (!made || made->frame == nullptr) return false;
    frame = made->frame;
    m_pPlayFrame = frame;
    m_hPlayFrame = made->handle;
    m_worker->SetReplayWindow(made->handle);
  }
  // No lock is held here: the code is copied under the worker's lock and the
  // master entry under the dispatch mutex afterwards, and the frame is
  // called with neither.
  if (std::optional<WindowMessage> select = m_worker->MakePlayerSelection()) SendWindowMessage(frame, *select);
  return true;
}

void CHogaView::OnPlayClosed(WindowHandle frame) {
  // A late notice of a frame closed before the current one opened changes
  // nothing.
  if (frame == kNoWindow || frame != m_hPlayFrame) return;
  m_pPlayFrame = nullptr;
  m_hPlayFrame = kNoWindow;
  if (m_worker) m_worker->SetReplayWindow(kNoWindow);
}

void CHogaView::ClosePlayer() {
  wxTopLevelWindow* frame = m_pPlayFrame.get();
  m_pPlayFrame = nullptr;
  m_hPlayFrame = kNoWindow;
  if (m_worker) m_worker->SetReplayWindow(kNoWindow);
  if (frame != nullptr && !frame->IsBeingDeleted()) frame->Close(true);
}

}  // namespace yul

#include "replay/hoga20.h"

#include <wx/dcclient.h>

#include "market/hoga_painter.h"
#include "market/model/hoga_tooltip.h"
#include "market/model/hoga_view_layout.h"
#include "platform/ui/fonts.h"

namespace yul {
namespace {

const wxPoint kTooltipOffset(12, 18);

wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
void Place(wxWindow& child, const Rect& r) { child.SetSize(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

bool CHoga20::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, ReplayBook& book) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  m_pBook = &book;
  m_registration.Attach(loop, *this);

  // The same places as the live book's children at creation.
  const hoga_view_layout::Children at = hoga_view_layout::Initial();
  if (!m_memo.Create(this, kMemoId, ToWxRect(at.memo), FontNormal())) return false;
  if (!m_ticks.CreateList(this, kTicksId, ToWxRect(at.ticks))) return false;
  m_ticks.InsertTickColumns();
  m_tooltip.Create(this, wxRect(-45, -15, 45, 15), wxID_ANY);
  m_tooltip.SetColors(Rgb(255, 255, 225), Rgb(0, 0, 0));
  m_tooltip.SetMargin(2);
  m_tooltip.Hide();

  Bind(wxEVT_PAINT, &CHoga20::OnPaint, this);
  Bind(wxEVT_SIZE, &CHoga20::OnSize, this);
  Bind(wxEVT_MOTION, &CHoga20::OnPointer, this);
  Bind(wxEVT_ENTER_WINDOW, &CHoga20::OnPointer, this);
  Bind(wxEVT_LEAVE_WINDOW, &CHoga20::OnPointer, this);
  book.Bind(loop, Handle());
  wxSizeEvent size(GetSize());
  OnSize(size);
  return true;
}

CHoga20::~CHoga20() { Detach(); }

void CHoga20::Detach() {
  if (m_pBook != nullptr) m_pBook->Unbind();
  m_pBook = nullptr;
  m_registration.Detach();
}

HogaMapping CHoga20::Mapping() const {
  const wxSize client = GetClientSize();
  return HogaMapping::Replay(client.x, client.y);
}

void CHoga20::OnMessage(WindowMessage& message) {
  if (m_pBook == nullptr) return;
  std::optional<ReplayBook::Work> work = m_pBook->TakeWork(message);
  if (!work) return;
  RefreshHogaChanges(*this, Mapping(), work->changes);
  if (work->clearTicks) m_ticks.ClearTicks();
  for (const CPKT& tick : work->ticks) m_ticks.AddTick(tick, 0);
}

void CHoga20::OnTimer(std::uint32_t timerId) {
  if (timerId != kTooltipTimer) return;
  TooltipAt(m_pointer, m_pointerIn);
  // The pointer has gone and the tooltip with it: rest until it is back.
  if (!m_pointerIn && !m_tooltip.IsShown() && m_tooltipTicking) {
    m_registration.KillTimer(kTooltipTimer);
    m_tooltipTicking = false;
  }
}

void CHoga20::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_pBook != nullptr) m_pBook->CopyTo(m_paintState);
  PaintHogaRegion(dc, GetUpdateRegion(), Mapping(), m_paintState);
  ++m_paintCount;
}

void CHoga20::OnSize(wxSizeEvent& event) {
  event.Skip();
  const int height = GetClientSize().y;
  const std::optional<hoga_view_layout::Children> at = hoga_view_layout::Resized(height, m_scale);
  if (!at) return;
  Place(m_memo, at->memo);
  Place(m_ticks, at->ticks);
  m_scale = hoga_view_layout::ScaleOf(height);
}

void CHoga20::OnPointer(wxMouseEvent& event) {
  event.Skip();
  m_pointerIn = event.GetEventType() != wxEVT_LEAVE_WINDOW;
  m_pointer = event.GetPosition();
  // The tick runs while the pointer is over the book, and once after it left.
  if (!m_tooltipTicking) {
    m_registration.SetTimer(kTooltipTimer, std::chrono::milliseconds(100));
    m_tooltipTicking = true;
  }
}

// The level under the pointer, in canvas units through the mapping (so it
// names the row painted there at every size); nothing while the base price
// is 0 or the book is too small to map anything.
void CHoga20::TooltipAt(wxPoint pointer, bool inside) {
  const std::u16string text =
      inside ? PriceTipTextAt(HogaPoint{pointer.x, pointer.y}, Mapping(), m_paintState) : std::u16string();
  const bool rested = pointer == m_lastCursor;
  m_lastCursor = pointer;
  if (text.empty()) {
    m_tipText.clear();
    if (m_tooltip.IsShown()) m_tooltip.Hide();
    return;
  }
  const bool changed = text != m_tipText;
  m_tipText = text;
  // Shown once the pointer has rested one turn (100 ms).
  if (!m_tooltip.IsShown() && !rested) return;
  if (changed || !m_tooltip.IsShown()) {
    const wxPoint at = ClientToScreen(pointer) + kTooltipOffset;
    m_tooltip.SetSize(at.x, at.y, static_cast<int>(m_tipText.size() + 2) * 7, 16);
    m_tooltip.SetText(m_tipText);
  }
}

}  // namespace yul

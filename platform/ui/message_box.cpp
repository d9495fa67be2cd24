#include "platform/ui/message_box.h"

#include <dlfcn.h>
#include <glib-object.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace yul {

namespace {

// The toolkit shows its boxes as native GTK dialogs and leaves their place to
// the window manager, which may put them anywhere (the screen's top-left,
// over a borderless frame's caption bar). A box with a parent is centred on
// the parent's real screen rectangle instead: a hook on GTK's "show" signal,
// set only while the box is being shown, moves the box before it is mapped.
// GTK's functions are looked up in the libraries the toolkit has loaded.
class CentreOnParent {
 public:
  CentreOnParent(void* parentWidget, const wxRect& parentOnScreen)
      : m_parent(parentWidget), m_rect(parentOnScreen) {
    if (!m_gtk.ok() || m_parent == nullptr) return;
    m_signal = m_gtk.lookup("show", m_gtk.widgetType());
    if (m_signal != 0) m_hook = m_gtk.addHook(m_signal, 0, &CentreOnParent::OnShow, this, nullptr);
  }
  ~CentreOnParent() {
    if (m_hook != 0) m_gtk.removeHook(m_signal, m_hook);
  }
  CentreOnParent(const CentreOnParent&) = delete;
  CentreOnParent& operator=(const CentreOnParent&) = delete;

 private:
  struct Gtk {
    using TypeFn = GType (*)();
    using Transient = void* (*)(void*);
    using Move = void (*)(void*, int, int);
    struct Requisition {
      int width, height;
    };
    using Preferred = void (*)(void*, Requisition*, Requisition*);
    using Lookup = guint (*)(const gchar*, GType);
    using AddHook = gulong (*)(guint, GQuark, GSignalEmissionHook, gpointer, GDestroyNotify);
    using RemoveHook = void (*)(guint, gulong);
    using GetObject = gpointer (*)(const GValue*);
    using IsA = gboolean (*)(gpointer, GType);

    static void* Find(const char* name) { return ::dlsym(RTLD_DEFAULT, name); }
    TypeFn widgetType = reinterpret_cast<TypeFn>(Find("gtk_widget_get_type"));
    TypeFn boxType = reinterpret_cast<TypeFn>(Find("gtk_message_dialog_get_type"));
    Transient transientFor = reinterpret_cast<Transient>(Find("gtk_window_get_transient_for"));
    Move move = reinterpret_cast<Move>(Find("gtk_window_move"));
    Preferred preferred = reinterpret_cast<Preferred>(Find("gtk_widget_get_preferred_size"));
    Lookup lookup = reinterpret_cast<Lookup>(Find("g_signal_lookup"));
    AddHook addHook = reinterpret_cast<AddHook>(Find("g_signal_add_emission_hook"));
    RemoveHook removeHook = reinterpret_cast<RemoveHook>(Find("g_signal_remove_emission_hook"));
    GetObject getObject = reinterpret_cast<GetObject>(Find("g_value_get_object"));
    IsA isA = reinterpret_cast<IsA>(Find("g_type_check_instance_is_a"));

    bool ok() const {
      return widgetType && boxType && transientFor && move && preferred && lookup && addHook &&
             removeHook && getObject && isA;
    }
  };

  // Runs before the widget's own "show" handler, that is before the box is
  // mapped: the position it is given now is where the window appears.
  static gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* params, gpointer data) {
    auto* self = static_cast<CentreOnParent*>(data);
    if (count < 1) return TRUE;
    void* widget = self->m_gtk.getObject(&params[0]);  // the widget being shown
    if (widget == nullptr || !self->m_gtk.isA(widget, self->m_gtk.boxType())) return TRUE;
    if (self->m_gtk.transientFor(widget) != self->m_parent) return TRUE;
    Gtk::Requisition natural{0, 0};
    self->m_gtk.preferred(widget, nullptr, &natural);
    self->m_gtk.move(widget, self->m_rect.x + (self->m_rect.width - natural.width) / 2,
                     self->m_rect.y + (self->m_rect.height - natural.height) / 2);
    return TRUE;  // stay for the rest of this box's life; removed with the guard
  }

  Gtk m_gtk;
  void* m_parent;
  wxRect m_rect;
  guint m_signal = 0;
  gulong m_hook = 0;
};

// A frame shown a moment ago may not have been put on the screen by the
// window manager yet (its window is still withdrawn, and its position reads
// 0,0): the toolkit's window events are handled until it is, for at most a
// second.
void WaitUntilOnScreen(wxWindow& top) {
  using GetWindow = void* (*)(void*);
  using GetState = int (*)(void*);
  static auto window = reinterpret_cast<GetWindow>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static auto state = reinterpret_cast<GetState>(::dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
  if (window == nullptr || state == nullptr || wxTheApp == nullptr) return;
  constexpr int kWithdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN
  for (int i = 0; i < 100; ++i) {
    void* w = top.GetHandle() != nullptr ? window(top.GetHandle()) : nullptr;
    if (w == nullptr || (state(w) & kWithdrawn) == 0) return;
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      loop->YieldFor(wxEVT_CATEGORY_UI);
    } else {
      wxTheApp->Yield(true);
    }
    wxMilliSleep(10);
  }
}

}  // namespace

void ShowMessage(std::u16string_view text, wxWindow* parent) {
  wxWindow* top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
  if (top != nullptr && parent->IsShown()) {
    WaitUntilOnScreen(*top);
    // Where the parent really is: under a reparenting window manager a
    // frame's own idea of its position can lag behind (or stay at 0,0).
    const wxRect onScreen(parent->ClientToScreen(wxPoint(0, 0)), parent->GetSize());
    CentreOnParent centre(top->GetHandle(), onScreen);
    wxMessageBox(ToWx(text), ToWx(res::String(res::IDS_APP_TITLE)), wxOK, parent);
    return;
  }
  wxMessageBox(ToWx(text), ToWx(res::String(res::IDS_APP_TITLE)), wxOK, parent);
}

void ShowMessage(int stringId, wxWindow* parent) { ShowMessage(res::String(stringId), parent); }

}  // namespace yul

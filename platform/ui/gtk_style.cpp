/*
 * Puts CSS rules on single GTK widgets through GTK functions that are found with dlsym when first
 * needed. GtkCalls builds the table once, and ok() reports whether all five lookups succeeded.
 * ApplyWidgetCss makes a new provider on each call, so its rules add to what is already there.
 * WidgetCss keeps one provider, reloads its rules on each Apply, and adds it to a widget only when
 * the widget differs from the last one.
 */
#include "platform/ui/gtk_style.h"

#include <dlfcn.h>
#include <glib.h>

#include <wx/window.h>

namespace yul {

namespace {

// The few GTK 3 calls needed, found in the process (wx has loaded GTK).
struct Gtk {
  using CssNew = void* (*)();
  using CssLoad = gboolean (*)(void*, const gchar*, gssize, GError**);
  using StyleContext = void* (*)(void*);
  using AddProvider = void (*)(void*, void*, guint);
  using Unref = void (*)(gpointer);

  // Each lookup may be null when GTK is not in the process; ok() checks them all before any call.
  CssNew cssNew = reinterpret_cast<CssNew>(::dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
  CssLoad cssLoad = reinterpret_cast<CssLoad>(::dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
  StyleContext styleContext = reinterpret_cast<StyleContext>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_style_context"));
  AddProvider addProvider = reinterpret_cast<AddProvider>(::dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider"));
  Unref unref = reinterpret_cast<Unref>(::dlsym(RTLD_DEFAULT, "g_object_unref"));

  bool ok() const { return cssNew && cssLoad && styleContext && addProvider && unref; }
};

// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme.
constexpr guint kApplicationPriority = 600;

// Every state of the entry: the theme draws the ring on :focus.
constexpr char kNoFrame[] =
    "entry, entry:focus, entry:backdrop {"
    " border: none; border-radius: 0; box-shadow: none; outline: none; }";

// Built on the first call and never looked up again, so lookups made before the toolkit has loaded
// GTK stay null for the whole run.
const Gtk& GtkCalls() {
  static const Gtk gtk;
  return gtk;
}

}  // namespace

bool RemoveFocusFrame(wxWindow& edit) { return ApplyWidgetCss(edit, kNoFrame); }

bool ApplyWidgetCss(wxWindow& window, const char* css) {
  const Gtk& gtk = GtkCalls();
  // The window's GTK widget; it is null while the native window does not exist yet.
  void* widget = window.GetHandle();
  if (!gtk.ok() || widget == nullptr) return false;
  void* provider = gtk.cssNew();
  if (provider == nullptr) return false;
  GError* error = nullptr;
  // A length of -1 tells GTK the rules are a NUL-terminated string. The GError is freed whether or
  // not loading succeeded.
  const bool loaded = gtk.cssLoad(provider, css, -1, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  if (loaded) gtk.addProvider(gtk.styleContext(widget), provider, kApplicationPriority);
  // When loading failed the provider was never added, so this last reference frees it.
  gtk.unref(provider);  // the style context keeps its own reference
  return loaded;
}

// Drops only this object's reference; any style context the provider was added to keeps it, and
// keeps its rules.
WidgetCss::~WidgetCss() {
  if (m_provider != nullptr) GtkCalls().unref(m_provider);
}

bool WidgetCss::Apply(wxWindow& window, const char* css) {
  const Gtk& gtk = GtkCalls();
  void* widget = window.GetHandle();
  if (!gtk.ok() || widget == nullptr) return false;
  // Made once, on the first Apply that reaches GTK, and reused by every later call.
  if (m_provider == nullptr) {
    m_provider = gtk.cssNew();
    if (m_provider == nullptr) return false;
  }
  GError* error = nullptr;
  const bool loaded = gtk.cssLoad(m_provider, css, -1, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  // Adding to the same widget again is skipped, because the reloaded provider is already in its
  // style context.
  if (loaded && widget != m_widget) {
    gtk.addProvider(gtk.styleContext(widget), m_provider, kApplicationPriority);
    m_widget = widget;
  }
  return loaded;
}

}  // namespace yul

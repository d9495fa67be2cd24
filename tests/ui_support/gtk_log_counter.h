#pragma once
// Counts the warnings and criticals that GTK, GDK and GLib log while it
// lives (a window laid out smaller than GTK can draw it, a call on a widget
// in the wrong state), and still prints them.

#include <glib.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace yul::test {

class GtkLogCounter {
 public:
  GtkLogCounter() {
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib", "Pango"}) {
      const guint id = g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), &GtkLogCounter::Handle, this);
      ids_.emplace_back(domain, id);
    }
  }
  ~GtkLogCounter() {
    for (const auto& [domain, id] : ids_) g_log_remove_handler(domain.c_str(), id);
  }
  GtkLogCounter(const GtkLogCounter&) = delete;
  GtkLogCounter& operator=(const GtkLogCounter&) = delete;

  int Count() const { return count_.load(); }
  const std::string& First() const { return first_; }

 private:
  static void Handle(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
    auto* counter = static_cast<GtkLogCounter*>(self);
    if (counter->count_.fetch_add(1) == 0) counter->first_ = std::string(domain ? domain : "") + ": " + message;
    g_log_default_handler(domain, level, message, nullptr);
  }

  std::vector<std::pair<std::string, guint>> ids_;
  std::atomic<int> count_{0};
  std::string first_;
};

}  // namespace yul::test

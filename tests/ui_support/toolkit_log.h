#pragma once
// A count of the toolkit's critical messages and warnings over the whole
// test program. GTK writes many of them through GLib's structured log,
// which passes by the handlers of g_log_set_handler: only the log writer
// sees every one.

#include <glib.h>

#include <atomic>

namespace yul::test {

// Every GLib, GDK and GTK message goes through this writer once installed
// (a program may install one writer only): it counts the critical ones and
// the warnings, then writes them as GLib would.
struct ToolkitLog {
  static std::atomic<int>& Criticals() {
    static std::atomic<int> n{0};
    return n;
  }
  static std::atomic<int>& Warnings() {
    static std::atomic<int> n{0};
    return n;
  }
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if ((level & G_LOG_LEVEL_CRITICAL) != 0) ++Criticals();
    if ((level & G_LOG_LEVEL_WARNING) != 0) ++Warnings();
    return g_log_writer_default(level, fields, count, nullptr);
  }
  static void Install() {
    static const bool once = [] {
      g_log_set_writer_func(&ToolkitLog::Write, nullptr, nullptr);
      return true;
    }();
    (void)once;
  }
};

}  // namespace yul::test

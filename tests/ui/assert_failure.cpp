// A toolkit assertion in these tests is a test failure, not a dialog that
// waits for a click that never comes.
#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << " ("
                << file.utf8_string() << ":" << line << "): " << msg.utf8_string();
}

const bool kInstalled = [] {
  wxSetAssertHandler(&FailOnAssert);
  return true;
}();

}  // namespace

#pragma once
// Small changes of GTK's own look on single widgets, made through a CSS
// provider on that widget alone (no theme, no other window is touched).
// GTK's functions are looked up at run time in the libraries the toolkit has
// loaded, so no GTK headers are needed.

class wxWindow;

namespace yul {

// Takes away the frame and the focus outline that GTK draws inside an edit
// (wxBORDER_NONE leaves the theme's focus ring). False when GTK could not be
// reached; the edit then looks as before.
bool RemoveFocusFrame(wxWindow& edit);

// Adds the CSS rules to the widget's own style (above the theme). False when
// GTK could not be reached or the rules did not parse.
bool ApplyWidgetCss(wxWindow& window, const char* css);

// A widget's own CSS rules that its owner replaces as the widget's layout
// changes: each Apply loads the new rules into the one provider, so earlier
// rules never pile up beneath them.
class WidgetCss {
 public:
  WidgetCss() = default;
  ~WidgetCss();
  WidgetCss(const WidgetCss&) = delete;
  WidgetCss& operator=(const WidgetCss&) = delete;

  // False when GTK could not be reached or the rules did not parse (the
  // rules applied before then stay).
  bool Apply(wxWindow& window, const char* css);

 private:
  void* m_provider = nullptr;  // our reference
  void* m_widget = nullptr;    // the widget it was added to
};

}  // namespace yul

#pragma once
// The program's message boxes as a user sees them: the toolkit shows them as
// native GTK message dialogs, which are not among its own windows, so the
// tests find them through GTK, read their text and press their OK button.
// GTK's functions are looked up at run time in the libraries the toolkit has
// loaded (no GTK headers needed).

#include <dlfcn.h>
#include <glib.h>

#include <string>
#include <vector>

namespace yul::test {

class MessageBoxes {
 public:
  // The texts of the message boxes open now, oldest first.
  static std::vector<std::string> Open() {
    std::vector<std::string> texts;
    for (void* box : Find()) texts.push_back(Text(box));
    return texts;
  }

  // Where the open boxes are on the screen (their windows without the
  // window manager's frame), oldest first.
  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static std::vector<Place> Places() {
    using GetWindow = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    using Size = int (*)(void*);
    static auto window = reinterpret_cast<GetWindow>(Lookup("gtk_widget_get_window"));
    static auto origin = reinterpret_cast<Origin>(Lookup("gdk_window_get_origin"));
    static auto width = reinterpret_cast<Size>(Lookup("gdk_window_get_width"));
    static auto height = reinterpret_cast<Size>(Lookup("gdk_window_get_height"));
    std::vector<Place> places;
    if (window == nullptr || origin == nullptr || width == nullptr || height == nullptr) return places;
    for (void* box : Find()) {
      void* w = window(box);
      if (w == nullptr) continue;
      Place p;
      origin(w, &p.x, &p.y);
      p.width = width(w);
      p.height = height(w);
      places.push_back(p);
    }
    return places;
  }

  // Presses OK on the newest open box; false when none is open.
  static bool PressOk() {
    const auto boxes = Find();
    if (boxes.empty()) return false;
    using Response = void (*)(void*, int);
    static auto response = reinterpret_cast<Response>(Lookup("gtk_dialog_response"));
    constexpr int kResponseOk = -5;  // GTK_RESPONSE_OK
    response(boxes.back(), kResponseOk);
    return true;
  }

 private:
  static void* Lookup(const char* name) { return ::dlsym(RTLD_DEFAULT, name); }

  static std::vector<void*> Find() {
    using ListTop = GList* (*)();
    using TypeFn = gsize (*)();
    using IsA = gboolean (*)(void*, gsize);
    using Visible = gboolean (*)(void*);
    static auto list = reinterpret_cast<ListTop>(Lookup("gtk_window_list_toplevels"));
    static auto boxType = reinterpret_cast<TypeFn>(Lookup("gtk_message_dialog_get_type"));
    static auto isA = reinterpret_cast<IsA>(Lookup("g_type_check_instance_is_a"));
    static auto visible = reinterpret_cast<Visible>(Lookup("gtk_widget_get_visible"));
    std::vector<void*> boxes;
    if (list == nullptr || boxType == nullptr || isA == nullptr || visible == nullptr) return boxes;
    GList* all = list();
    for (GList* p = all; p != nullptr; p = p->next) {
      if (isA(p->data, boxType()) && visible(p->data)) boxes.push_back(p->data);
    }
    g_list_free(all);
    return boxes;
  }

  static std::string Text(void* box) {
    using Get = void (*)(void*, const char*, ...);
    static auto get = reinterpret_cast<Get>(Lookup("g_object_get"));
    char* text = nullptr;
    get(box, "text", &text, nullptr);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
  }
};

}  // namespace yul::test

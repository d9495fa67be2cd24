#pragma once
// The program's message boxes: the text, one OK button, and the application
// title (string 57344, "YUL") as the caption.

#include <string_view>

class wxWindow;

namespace yul {

void ShowMessage(std::u16string_view text, wxWindow* parent = nullptr);
// The text of a string table entry.
void ShowMessage(int stringId, wxWindow* parent = nullptr);

}  // namespace yul

#pragma once
// The updater's own copy of the packet text: the text constructor keeps the
// text exactly as given (a "%" stays a "%"), and the value reader is the one
// the session's packet has.

#include <string>
#include <string_view>

namespace yul::updater {

class Packet {
 public:
  explicit Packet(std::u16string_view text) : text_(text) {}

  const std::u16string& GetText() const { return text_; }

  // The text between the end of the first opening tag and the first closing
  // tag of that name, searched from the start; `def` when either is missing,
  // "" when the closing tag comes first.
  std::u16string GetValue(std::u16string_view tag, std::u16string_view def = {}) const;

 private:
  std::u16string text_;
};

}  // namespace yul::updater

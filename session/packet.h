#pragma once
// One protocol message or stored record as a tagged text:
//   <PKT><GBN>code</GBN><TAG>value</TAG>...</PKT>
// There is no parse tree and no escaping; every operation searches and edits
// the text itself, so the text is exactly what goes on the wire and on disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yul {

class Packet {
 public:
  // "<PKT><GBN>code</GBN></PKT>"
  explicit Packet(std::int32_t code);
  // A copy of `text` with every "%" turned into the full-width "％", so a
  // stored text can never act as a format directive.
  explicit Packet(std::u16string_view text);
  // Received bytes: `count` includes the terminating NUL; the text is the
  // UTF-8 decoding of the bytes before the first NUL. "%" is kept.
  Packet(const char* bytes, std::size_t count);

  Packet(const Packet&) = default;
  Packet& operator=(const Packet&) = default;
  Packet(Packet&&) noexcept = default;
  Packet& operator=(Packet&&) noexcept = default;

  const std::u16string& GetText() const { return text_; }
  // Replaces the text (with the full-width percent rule), reusing the text's
  // storage when it is large enough.
  void SetText(std::u16string_view text);
  // Makes this packet what the received-bytes constructor would make of the
  // same bytes ("%" kept), reusing the text's storage: a spent packet is
  // refilled instead of a new one being made.
  void Refill(const char* bytes, std::size_t count);

  // Inserts <tag>value</tag> before the first "</PKT>"; no "</PKT>", no change.
  void AddValue(std::u16string_view tag, std::u16string_view value);
  void AddIntValue(std::u16string_view tag, std::int32_t value);

  // The text between the first opening and the first closing tag of that
  // name; `def` when either is missing, "" when the closing tag comes first.
  std::u16string GetValue(std::u16string_view tag, std::u16string_view def = {}) const;
  // As GetValue without a copy; `found` tells whether both tags were there.
  std::u16string_view ViewValue(std::u16string_view tag, bool* found = nullptr) const;
  // GetValue, commas removed, read as a lenient 32-bit decimal.
  std::int32_t GetIntValue(std::u16string_view tag, std::int32_t def = 0) const;

  // Removes every occurrence of the element that GetValue(tag, "") describes.
  void RemoveValue(std::u16string_view tag);
  // RemoveValue then AddValue: the element moves to the end.
  void SetValue(std::u16string_view tag, std::u16string_view value);
  void SetIntValue(std::u16string_view tag, std::int32_t value);

  bool Contains(std::u16string_view text) const;

  // The message code (the GBN element).
  std::int32_t Gbn() const;

 private:
  std::u16string text_;
};

// Decodes a reply body read whole; stops at the first NUL.
std::u16string Utf8ToString(const char* bytes, std::size_t length);

// The "%" -> "％" rule of texts that become packets.
std::u16string ReplacePercentWithFullWidth(std::u16string_view text);

// Lists inside values. Lines: cut at "\n", empty pieces skipped (a "\r" before
// the break stays in the line).
std::vector<std::u16string_view> SplitLines(std::u16string_view value);
// Fields: cut at `sep`; a leading separator shifts nothing; a field beyond the
// last separator is "".
std::vector<std::u16string_view> SplitFields(std::u16string_view line, char16_t sep = u'|');
std::u16string_view FieldAt(const std::vector<std::u16string_view>& fields, std::size_t index);

}  // namespace yul

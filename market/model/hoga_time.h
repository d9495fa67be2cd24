#pragma once
// The time text of a book level or line, kept without allocation: its first
// 14 characters (all that the time rules ever read: YYYYMMDDHHMMSS) and its
// true length (the rules test "longer than 6", "exactly 6", "more than 13"
// and "fewer than 10" on the whole text). Trivially copyable, so levels copy
// with a plain memory copy.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace yul {

class HogaTime {
 public:
  static constexpr std::size_t kKept = 14;

  HogaTime() = default;
  explicit HogaTime(std::u16string_view text) { Assign(text); }
  // "%06d" of a time number, as a book's time before its line is read.
  static HogaTime FromNumber(std::int32_t time) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%06d", time);
    char16_t wide[16];
    for (int i = 0; i < n; ++i) wide[i] = static_cast<char16_t>(digits[i]);
    return HogaTime(std::u16string_view(wide, static_cast<std::size_t>(n)));
  }

  void Assign(std::u16string_view text) {
    length_ = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    const std::size_t kept = std::min(text.size(), kKept);
    std::copy_n(text.data(), kept, chars_);
  }
  void Clear() { length_ = 0; }

  // The length of the whole text, characters past the 14th included.
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  // The kept characters: the whole text when it has 14 or fewer.
  std::u16string_view Kept() const { return {chars_, std::min<std::size_t>(length_, kKept)}; }

  // Same length and same kept characters.
  friend bool operator==(const HogaTime& a, const HogaTime& b) {
    return a.length_ == b.length_ && a.Kept() == b.Kept();
  }

 private:
  std::uint32_t length_ = 0;
  char16_t chars_[kKept] = {};
};

}  // namespace yul

#pragma once
// Reads the fields of one list line in order without building a list: the
// same fields as SplitFields (a leading separator shifts nothing, the piece
// after the last separator is a field, and every field past the end reads
// as ""), so a hot path can walk a line allocation-free.

#include <string_view>

namespace yul {

class FieldCursor {
 public:
  explicit FieldCursor(std::u16string_view line, char16_t separator = u'|') : rest_(line), sep_(separator) {
    if (!rest_.empty() && rest_.front() == sep_) rest_.remove_prefix(1);
  }

  // The next field; "" once the line is used up.
  std::u16string_view Next() {
    if (done_) return {};
    const std::size_t at = rest_.find(sep_);
    if (at == std::u16string_view::npos) {
      done_ = true;
      return rest_;
    }
    const std::u16string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + 1);
    return field;
  }

 private:
  std::u16string_view rest_;
  char16_t sep_;
  bool done_ = false;
};

}  // namespace yul

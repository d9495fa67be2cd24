/*
 * Keeps one UTF-16 text per packet and reads or edits it only by substring search, with no parse
 * tree. Constructors, SetText and Refill fill the text: texts handed in by callers get "%"
 * replaced, while received bytes are decoded up to their first NUL. AddValue inserts before the
 * first "</PKT>", and ViewValue finds the first opening and closing tag. GetValue, GetIntValue,
 * RemoveValue and SetValue all build on those two. The split helpers return views into the
 * caller's text, so the views last only as long as that text.
 */
#include "session/packet.h"

#include <cstring>

#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "platform/core/text_search.h"

namespace yul {
namespace {

// Only its first occurrence is used, as the point where AddValue inserts.
constexpr std::u16string_view kPacketEnd = u"</PKT>";
constexpr char16_t kFullWidthPercent = 0xFF05;

// Builds "<tag>" or "</tag>" without a heap allocation for ordinary tags.
class TagText {
 public:
  // The length counts "<" and ">", plus "/" when closing. For example, a closing "GBN" needs 6
  // chars and stays inline, while a 47-char opening tag needs 49 and goes to heap_.
  TagText(std::u16string_view tag, bool closing) {
    const std::size_t len = tag.size() + (closing ? 3 : 2);
    if (len > kInline) {
      heap_.reserve(len);
      heap_ += closing ? u"</" : u"<";
      heap_ += tag;
      heap_ += u'>';
      view_ = heap_;
      return;
    }
    std::size_t i = 0;
    inline_[i++] = u'<';
    if (closing) inline_[i++] = u'/';
    for (char16_t c : tag) inline_[i++] = c;
    inline_[i++] = u'>';
    view_ = std::u16string_view(inline_, i);
  }
  // view_ points into this object's own inline_ or heap_, so a copy would view the source's
  // storage.
  TagText(const TagText&) = delete;
  TagText& operator=(const TagText&) = delete;
  std::u16string_view view() const { return view_; }

 private:
  static constexpr std::size_t kInline = 48;
  char16_t inline_[kInline];
  std::u16string heap_;
  std::u16string_view view_;
};

std::u16string MakeElement(std::u16string_view tag, std::u16string_view value) {
  std::u16string element;
  // Two copies of the tag, the value, and the five chars of "<", ">", "</" and ">".
  element.reserve(tag.size() * 2 + value.size() + 5);
  element += u'<';
  element += tag;
  element += u'>';
  element += value;
  element += u"</";
  element += tag;
  element += u'>';
  return element;
}

// The received bytes that make the text: those before the first NUL.
std::string_view ReceivedText(const char* bytes, std::size_t count) {
  // A null pointer or zero count gives an empty view, so the decoded text is empty.
  if (bytes == nullptr || count == 0) return {};
  const void* nul = std::memchr(bytes, 0, count);
  // With no NUL in range, all `count` bytes are used.
  return std::string_view(bytes, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : count);
}

}  // namespace

std::u16string ReplacePercentWithFullWidth(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c == u'%') c = kFullWidthPercent;
  }
  return out;
}

Packet::Packet(std::int32_t code) {
  text_ = u"<PKT><GBN>";
  text_ += IntToText(code);
  text_ += u"</GBN></PKT>";
}

Packet::Packet(std::u16string_view text) : text_(ReplacePercentWithFullWidth(text)) {}

// Unlike the text constructor, the received path applies no percent rule.
Packet::Packet(const char* bytes, std::size_t count) : text_(Utf8ToUtf16(ReceivedText(bytes, count))) {}

void Packet::SetText(std::u16string_view text) {
  // assign copies correctly from a view into the text itself.
  text_.assign(text.data(), text.size());
  for (char16_t& c : text_) {
    if (c == u'%') c = kFullWidthPercent;
  }
}

void Packet::Refill(const char* bytes, std::size_t count) {
  text_.clear();
  // Clearing keeps the capacity, so appending the decoded text can reuse the old storage.
  AppendUtf8ToUtf16(ReceivedText(bytes, count), text_);
}

void Packet::AddValue(std::u16string_view tag, std::u16string_view value) {
  const std::size_t end = FindText(text_, kPacketEnd);
  if (end == std::u16string::npos) return;
  text_.insert(end, MakeElement(tag, value));
}

void Packet::AddIntValue(std::u16string_view tag, std::int32_t value) {
  AddValue(tag, IntToText(value));
}

std::u16string_view Packet::ViewValue(std::u16string_view tag, bool* found) const {
  if (found) *found = false;
  const std::u16string_view text(text_);
  const TagText open(tag, false);
  // The brackets make the match exact on the name: "<GBN>" does not match inside "<GBNX>".
  const std::size_t at = FindText(text, open.view());
  if (at == std::u16string_view::npos) return {};
  const std::size_t start = at + open.view().size();
  // The closing tag is searched from the start of the whole text.
  const TagText close(tag, true);
  const std::size_t end = FindText(text, close.view());
  if (end == std::u16string_view::npos) return {};
  // found becomes true once both tags exist, even when the closing one comes first. GetValue then
  // returns "" rather than `def`.
  if (found) *found = true;
  if (end < start) return {};
  // The view points into text_ and is valid only until the text changes.
  return text.substr(start, end - start);
}

std::u16string Packet::GetValue(std::u16string_view tag, std::u16string_view def) const {
  bool found = false;
  const std::u16string_view value = ViewValue(tag, &found);
  return std::u16string(found ? value : def);
}

std::int32_t Packet::GetIntValue(std::u16string_view tag, std::int32_t def) const {
  bool found = false;
  const std::u16string_view value = ViewValue(tag, &found);
  if (!found) return def;
  return ToInt32IgnoringCommas(value);
}

void Packet::RemoveValue(std::u16string_view tag) {
  // The element is rebuilt from the first value, so only copies with that exact value go. For
  // example, "<A>1</A><A>2</A>" loses "<A>1</A>" and keeps "<A>2</A>". With no such tag, "<A></A>"
  // is what is searched for.
  const std::u16string element = MakeElement(tag, ViewValue(tag));
  std::u16string out;
  out.reserve(text_.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = FindText(text_, element, pos);
    if (hit == std::u16string::npos) break;
    out.append(text_, pos, hit - pos);
    pos = hit + element.size();
  }
  // A hit at offset 0 still moves pos past the element, so pos is 0 only when nothing matched; the
  // text is then left untouched.
  if (pos == 0) return;
  out.append(text_, pos, std::u16string::npos);
  text_ = std::move(out);
}

void Packet::SetValue(std::u16string_view tag, std::u16string_view value) {
  // The value may be a view into this packet's own text.
  const std::u16string copy(value);
  RemoveValue(tag);
  AddValue(tag, copy);
}

void Packet::SetIntValue(std::u16string_view tag, std::int32_t value) {
  RemoveValue(tag);
  AddIntValue(tag, value);
}

bool Packet::Contains(std::u16string_view text) const {
  return FindText(text_, text) != std::u16string::npos;
}

std::int32_t Packet::Gbn() const { return GetIntValue(u"GBN", 0); }

std::u16string Utf8ToString(const char* bytes, std::size_t length) {
  // The length is a byte count, and any NUL within it ends the text early.
  if (bytes == nullptr) return {};
  const void* nul = std::memchr(bytes, 0, length);
  if (nul) length = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
  return Utf8ToUtf16(std::string_view(bytes, length));
}

std::vector<std::u16string_view> SplitLines(std::u16string_view value) {
  std::vector<std::u16string_view> lines;
  std::size_t pos = 0;
  while (pos < value.size()) {
    std::size_t nl = value.find(u'\n', pos);
    if (nl == std::u16string_view::npos) nl = value.size();
    // Empty pieces are skipped: "a\n\nb\n" gives "a" and "b", with no trailing empty line.
    if (nl > pos) lines.push_back(value.substr(pos, nl - pos));
    pos = nl + 1;
  }
  return lines;
}

std::vector<std::u16string_view> SplitFields(std::u16string_view line, char16_t sep) {
  std::vector<std::u16string_view> fields;
  // Only one leading separator is dropped. "|A|B" gives "A","B"; "A|" gives "A",""; an empty line
  // gives one empty field.
  if (!line.empty() && line.front() == sep) line.remove_prefix(1);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = line.find(sep, pos);
    if (at == std::u16string_view::npos) {
      fields.push_back(line.substr(pos));
      break;
    }
    fields.push_back(line.substr(pos, at - pos));
    pos = at + 1;
  }
  return fields;
}

std::u16string_view FieldAt(const std::vector<std::u16string_view>& fields, std::size_t index) {
  // An index past the end gives an empty view, so short lines read as empty fields.
  return index < fields.size() ? fields[index] : std::u16string_view{};
}

}  // namespace yul

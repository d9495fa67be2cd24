#include "updater/item_blocks.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/core/text.h"

namespace yul::updater {
namespace {

std::u16string Cp949ToUtf16(std::string_view bytes) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter: keep ASCII, mark the rest.
    for (unsigned char c : bytes) out += c < 0x80 ? char16_t(c) : u'\uFFFD';
    return out;
  }
  std::string in(bytes);
  char* src = in.data();
  std::size_t srcLeft = in.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    const int err = errno;
    const std::size_t made = sizeof buffer - dstLeft;
    for (std::size_t i = 0; i + 1 < made; i += 2) {
      out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) |
                                   (static_cast<unsigned char>(buffer[i + 1]) << 8));
    }
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (err == E2BIG) continue;
    // EILSEQ or a sequence cut short at the end: one mark, one byte skipped.
    out += u'\uFFFD';
    ++src;
    --srcLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

std::u16string DecodeVersionReply(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return Utf8ToUtf16(bytes);
  return Cp949ToUtf16(bytes);
}

std::optional<std::vector<Packet>> SplitItemBlocks(std::u16string_view reply) {
  constexpr std::u16string_view kStart = u"<PKT>";
  constexpr std::u16string_view kEnd = u"</PKT>";
  const std::size_t maxText = 2 * reply.size();
  std::vector<Packet> items;
  std::size_t text = 0;
  std::size_t end = std::u16string_view::npos;
  std::size_t start = reply.find(kStart);
  while (start != std::u16string_view::npos) {
    // The end found for an earlier start is also the first one after this
    // start when it lies beyond it: no search runs over the same text twice.
    if (end == std::u16string_view::npos || end < start + 1) end = reply.find(kEnd, start + 1);
    // With no end after this start there is none after any later start either.
    if (end == std::u16string_view::npos) break;
    const std::size_t length = end + kEnd.size() - start;
    text += length;
    if (items.size() == kMaxItemBlocks || text > maxText) return std::nullopt;
    items.emplace_back(reply.substr(start, length));
    start = reply.find(kStart, start + 1);
  }
  return items;
}

}  // namespace yul::updater

#pragma once
// What the packet fuzzer does with one input; the regression test replays the
// kept corpus through the same function.

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/packet.h"

namespace yul {

inline void FuzzPacketOnce(const std::uint8_t* data, std::size_t size) {
  Packet p(reinterpret_cast<const char*>(data), size);
  // Tags taken from the input itself, so the reads hit what is there.
  std::u16string tagA = u"GBN";
  std::u16string tagB = u"DATA";
  const std::u16string& text = p.GetText();
  if (text.size() > 4) tagA.assign(text, 1, std::min<std::size_t>(6, text.size() - 1));
  if (text.size() > 10) tagB.assign(text, 5, 3);
  (void)p.GetValue(tagA, u"x");
  (void)p.GetIntValue(tagB, 7);
  (void)p.Gbn();
  p.SetValue(tagA, tagB);
  p.RemoveValue(tagB);
  p.AddIntValue(tagB, static_cast<std::int32_t>(size));
  p.SetText(p.GetText());
  const std::u16string lists = p.GetValue(u"DATA");
  for (auto line : SplitLines(lists)) (void)SplitFields(line);
}

}  // namespace yul

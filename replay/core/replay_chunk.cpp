#include "replay/core/replay_chunk.h"

#include "replay/core/replay_text_lines.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"

namespace yul {

std::int32_t ReadHogaLines(std::u16string_view text, std::vector<HOGAPLAY>& out) {
  std::int32_t n = 0;
  ReplayTextLines lines(text);
  std::u16string_view line;
  while (lines.Next(line)) {
    out.push_back(ParseHogaPlayLine(line));
    ++n;
  }
  return n;
}

std::int32_t ReadTickLines(std::u16string_view text, std::vector<CPKT>& out) {
  std::int32_t n = 0;
  ReplayTextLines lines(text);
  std::u16string_view line;
  CPKT tick;
  while (lines.Next(line)) {
    if (!tick.ParseLine(line, u'^', nullptr)) continue;
    out.push_back(tick);
    ++n;
  }
  return n;
}

std::u16string ReplayValue(const Packet& reply, std::u16string_view tag, const IPayloadDecoder& decoder) {
  const std::u16string_view value = reply.ViewValue(tag);
  if (reply.ViewValue(tag::ZIP) == kReplayUnzipped) return std::u16string(value);
  return decoder.Decode(value);
}

ReplayChunk ReadReplayChunk(const Packet& reply, const IPayloadDecoder& decoder) {
  ReplayChunk chunk;
  chunk.ix = reply.GetIntValue(tag::IX);
  if (reply.ViewValue(tag::ZIP) == kReplayUnzipped) {
    chunk.lines = ReadHogaLines(reply.ViewValue(tag::DATA), chunk.records);
    ReadTickLines(reply.ViewValue(tag::CDATA), chunk.ticks);
  } else {
    chunk.lines = ReadHogaLines(decoder.Decode(reply.ViewValue(tag::DATA)), chunk.records);
    ReadTickLines(decoder.Decode(reply.ViewValue(tag::CDATA)), chunk.ticks);
  }
  return chunk;
}

}  // namespace yul

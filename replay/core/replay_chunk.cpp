/*
 * Turns a replay chunk reply into order-book records and ticks, and estimates their stored bytes.
 * ReadReplayChunk reads the record text, then the tick text, each plain or decoded within a
 * character bound. Each reader accepts one line past its limit so an oversized chunk can be
 * detected. A chunk that breaks a bound is emptied, marked refused and noted, keeping only its ix.
 */
#include "replay/core/replay_chunk.h"

#include <optional>
#include <string>

#include "replay/core/replay_text_lines.h"
#include "session/input_bounds.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"

namespace yul {

std::int32_t ReadHogaLines(std::u16string_view text, std::vector<HOGAPLAY>& out, std::size_t max) {
  std::int32_t n = 0;
  std::size_t read = 0;
  ReplayTextLines lines(text);
  std::u16string_view line;
  // `<=` lets one line past max through, e.g. max 1000 allows 1001, which tells the caller the
  // limit was exceeded.
  while (read <= max && lines.Next(line)) {
    out.push_back(ParseHogaPlayLine(line));
    ++n;
    ++read;
  }
  return n;
}

std::int32_t ReadTickLines(std::u16string_view text, std::vector<CPKT>& out, std::size_t max, std::size_t* seen) {
  std::int32_t n = 0;
  std::size_t read = 0;
  ReplayTextLines lines(text);
  std::u16string_view line;
  CPKT tick;
  while (read <= max && lines.Next(line)) {
    ++read;
    // Lines that fail to parse are skipped but still counted in read, so seen can exceed the
    // number of ticks added.
    if (!tick.ParseLine(line, u'^', nullptr)) continue;
    out.push_back(tick);
    ++n;
  }
  if (seen != nullptr) *seen = read;
  return n;
}

// An estimate: the object's size plus the UTF-16 length of its variable text; string capacity is
// not counted.
std::size_t StoredBytes(const HOGAPLAY& record) { return sizeof record + record.levels.size() * sizeof(char16_t); }

std::size_t StoredBytes(const CPKT& tick) {
  const std::size_t units = tick.code.size() + tick.text5.size() + tick.text7.size() + tick.text9.size() +
                            tick.side.size() + tick.text23.size() + tick.lineCode.size();
  return sizeof tick + units * sizeof(char16_t);
}

std::u16string ReplayValue(const Packet& reply, std::u16string_view tag, const IPayloadDecoder& decoder) {
  const std::u16string_view value = reply.ViewValue(tag);
  // Plain text within the bound is returned as is; otherwise it is decoded within the bound.
  // Either failure notes the overflow and returns empty.
  if (reply.ViewValue(tag::ZIP) == kReplayUnzipped) {
    if (value.size() <= bounds::kMaxSummaryChars) return std::u16string(value);
  } else if (std::optional<std::u16string> text = decoder.DecodeWithin(value, bounds::kMaxSummaryChars)) {
    return std::move(*text);
  }
  bounds::NoteBeyond(bounds::Kind::kSummary);
  return {};
}

namespace {

// The text of one value of a chunk within `maxChars`: as sent when ZIP is
// "NO", else decoded.
std::optional<std::u16string> ChunkValue(const Packet& reply, std::u16string_view tag, bool unzipped,
                                         const IPayloadDecoder& decoder, std::size_t maxChars) {
  const std::u16string_view value = reply.ViewValue(tag);
  if (!unzipped) return decoder.DecodeWithin(value, maxChars);
  if (value.size() > maxChars) return std::nullopt;
  return std::u16string(value);
}

}  // namespace

ReplayChunk ReadReplayChunk(const Packet& reply, const IPayloadDecoder& decoder) {
  ReplayChunk chunk;
  // Read first, so a refused chunk still reports its ix.
  chunk.ix = reply.GetIntValue(tag::IX);
  const bool unzipped = reply.ViewValue(tag::ZIP) == kReplayUnzipped;
  // Empties everything except ix and marks the chunk refused before returning it.
  auto refuse = [&chunk] {
    chunk.records.clear();
    chunk.ticks.clear();
    chunk.lines = 0;
    chunk.bytes = 0;
    chunk.refused = true;
    bounds::NoteBeyond(bounds::Kind::kChunk);
    return std::move(chunk);
  };
  {
    const std::optional<std::u16string> data =
        ChunkValue(reply, tag::DATA, unzipped, decoder, bounds::kMaxChunkRecordChars);
    if (!data) return refuse();
    chunk.lines = ReadHogaLines(*data, chunk.records, bounds::kMaxChunkRecords);
    // Counts records; seen tick lines are added later, unparsed ones included.
    chunk.parsedLines = chunk.records.size();
    // Only the one extra line that ReadHogaLines allows can make this true.
    if (chunk.records.size() > bounds::kMaxChunkRecords) return refuse();
  }
  {
    const std::optional<std::u16string> cdata =
        ChunkValue(reply, tag::CDATA, unzipped, decoder, bounds::kMaxChunkTickChars);
    if (!cdata) return refuse();
    std::size_t seen = 0;
    ReadTickLines(*cdata, chunk.ticks, bounds::kMaxChunkTicks, &seen);
    chunk.parsedLines += seen;
    // seen counts every line read, so bad tick lines also push it past the limit.
    if (seen > bounds::kMaxChunkTicks) return refuse();
  }
  // Bytes are summed only for an accepted chunk.
  for (const HOGAPLAY& r : chunk.records) chunk.bytes += StoredBytes(r);
  for (const CPKT& t : chunk.ticks) chunk.bytes += StoredBytes(t);
  return chunk;
}

}  // namespace yul

#pragma once
// What the replay tests share: the stock of the peer's seeded market that
// the order-book fixture names (it exists in every peer of seed 1), and a
// decoder that gives its input back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "session/packet.h"
#include "session/payload_decoder.h"
#include "support/identity_decoder.h"

namespace yul::test {

inline Packet FixtureMaster() {
  std::ifstream in(std::filesystem::path(YUL_SOURCE_DIR) / "tests/market_model/fixtures/book_master.pkt",
                   std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  bytes.push_back('\0');
  return Packet(bytes.data(), bytes.size());
}

}  // namespace yul::test

#pragma once
// The order-book fixture that tests/peer/book_fixture.py writes: one stock's
// master entry, its 3003 snapshot and a few hundred "HOGA" pushes, as the
// data server sends them. Read by the tests, the benchmarks and the gallery.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/packet.h"

namespace yul::test {

struct BookFixture {
  Packet master{0};
  Packet snapshot{0};
  std::vector<Packet> pushes;
  std::u16string today = u"20240105";  // the peer market's business date
  bool ok = false;
};

inline std::string ReadFixtureFile(const std::string& name) {
  std::ifstream in(std::string(YUL_SOURCE_DIR) + "/tests/market_model/fixtures/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// As received: the bytes' text, "%" kept.
inline Packet PacketFromBytes(const std::string& bytes) { return Packet(bytes.c_str(), bytes.size() + 1); }

inline BookFixture LoadBookFixture() {
  BookFixture f;
  std::string master = ReadFixtureFile("book_master.pkt");
  while (!master.empty() && master.back() == '\n') master.pop_back();
  const std::string snapshot = ReadFixtureFile("book_snapshot.pkt");
  const std::string pushes = ReadFixtureFile("book_pushes.pkt");
  f.master = PacketFromBytes(master);
  f.snapshot = PacketFromBytes(snapshot);
  std::size_t pos = 0;
  while (pos < pushes.size()) {
    std::size_t end = pushes.find('\n', pos);
    if (end == std::string::npos) end = pushes.size();
    if (end > pos) f.pushes.push_back(PacketFromBytes(pushes.substr(pos, end - pos)));
    pos = end + 1;
  }
  f.ok = !master.empty() && !snapshot.empty() && !f.pushes.empty();
  return f;
}

}  // namespace yul::test

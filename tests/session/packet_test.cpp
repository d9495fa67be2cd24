/*
 * Checks how Packet builds, edits and reads its tagged text, and how the line and field splitters
 * cut values. Each test makes a Packet from a numeric code, a UTF-16 text or received bytes, then
 * compares GetText or a read value with a literal. A '%' is handled in different ways by source:
 * in a UTF-16 text given to the constructor or SetText it becomes U+FF05, while received bytes and
 * AddValue keep it. Refill and SetText are also checked for keeping the packet's existing storage.
 */
#include "session/packet.h"

#include <gtest/gtest.h>

#include <string>

#include "session/protocol.h"

namespace yul {
namespace {

TEST(Packet, CodeConstructorAndAddValue) {
  // The code constructor yields an empty body wrapped in PKT with a GBN element, and each AddValue
  // inserts its element just before the closing tag.
  Packet p(gbn::kRealTime);
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>2002</GBN></PKT>");
  p.AddValue(tag::RES, res::CPRC);
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>2002</GBN><RES>CPRC</RES></PKT>");
  p.AddIntValue(tag::IDX, -3);
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>2002</GBN><RES>CPRC</RES><IDX>-3</IDX></PKT>");
  EXPECT_EQ(p.Gbn(), 2002);
}

// Tag names must match whole, so DT never finds DT1. A missing closing tag gives the default, but
// a stray closing tag before the opening one still gives an empty value.
TEST(Packet, ReadingRules) {
  struct Case {
    const char* what;
    std::u16string_view text;
    std::u16string_view tag;
    std::u16string_view expected;
  } cases[] = {
      {"tag names match whole", u"<PKT><DT1>x</DT1></PKT>", u"DT", u"dflt"},
      {"first element wins", u"<PKT><A>1</A><A>2</A></PKT>", u"A", u"1"},
      {"missing closing tag", u"<PKT><A>1</PKT>", u"A", u"dflt"},
      {"closing before opening", u"<PKT></A><A>1</PKT>", u"A", u""},
      {"value holds angle brackets", u"<PKT><D><X>y</X></D></PKT>", u"D", u"<X>y</X>"},
      {"empty element", u"<PKT><A></A></PKT>", u"A", u""},
      {"empty text", u"", u"A", u"dflt"},
  };
  for (const auto& c : cases) {
    Packet p(gbn::kLocal);
    p.SetText(c.text);
    EXPECT_EQ(p.GetValue(c.tag, u"dflt"), c.expected) << c.what;
  }
}

// SetValue drops the first A and appends the new one at the end, so the older A=2 now comes first
// and GetValue returns 2, not 3.
TEST(Packet, SetValueRemovesFirstAndAppends) {
  Packet p(u"<PKT><GBN>0</GBN><A>1</A><A>2</A></PKT>");
  p.SetValue(u"A", u"3");
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>0</GBN><A>2</A><A>3</A></PKT>");
  EXPECT_EQ(p.GetValue(u"A"), u"2");
  p.RemoveValue(u"MISSING");
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>0</GBN><A>2</A><A>3</A></PKT>");
}

// Both identical <A>1</A> elements go, while <A>2</A>, whose value differs, stays.
TEST(Packet, RemoveValueDeletesEveryIdenticalElement) {
  Packet p(u"<PKT><GBN>0</GBN><A>1</A><B>x</B><A>1</A><A>2</A></PKT>");
  p.RemoveValue(u"A");
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>0</GBN><B>x</B><A>2</A></PKT>");
  p.SetIntValue(u"B", 5);
  EXPECT_EQ(p.GetIntValue(u"B", 0), 5);
}

// The value passed in is a view into the very text SetValue rewrites.
TEST(Packet, SetValueFromItsOwnValue) {
  Packet p(u"<PKT><GBN>0</GBN><A>long value</A></PKT>");
  p.SetValue(u"B", p.ViewValue(u"A"));
  EXPECT_EQ(p.GetValue(u"B"), u"long value");
}

// Absent gives the default 7, while empty or non-numeric text gives 0. Commas are skipped, so
// 1,234,567 reads as 1234567.
TEST(Packet, GetIntValueRules) {
  Packet p(u"<PKT><GBN>0</GBN><E></E><C>1,234,567</C><N>-5</N><X>abc</X></PKT>");
  EXPECT_EQ(p.GetIntValue(u"ABSENT", 7), 7);
  EXPECT_EQ(p.GetIntValue(u"E", 7), 0);
  EXPECT_EQ(p.GetIntValue(u"C", 7), 1234567);
  EXPECT_EQ(p.GetIntValue(u"N", 7), -5);
  EXPECT_EQ(p.GetIntValue(u"X", 7), 0);
}

TEST(Packet, PercentRule) {
  Packet fromText(u"<PKT><GBN>0</GBN><R>5%</R></PKT>");
  EXPECT_EQ(fromText.GetValue(u"R"), u"5\uFF05");
  fromText.SetText(u"<PKT>%d</PKT>");
  EXPECT_EQ(fromText.GetText(), u"<PKT>\uFF05d</PKT>");

  const std::string wire = "<PKT><GBN>1</GBN><R>5%</R></PKT>";
  // The length counts the terminating NUL, as received bytes carry it.
  Packet received(wire.c_str(), wire.size() + 1);
  EXPECT_EQ(received.GetValue(u"R"), u"5%");

  Packet code(1);
  code.AddValue(u"R", u"5%");
  EXPECT_EQ(code.GetValue(u"R"), u"5%");
}

// With no closing </PKT> to insert before, AddValue leaves the text unchanged.
TEST(Packet, AddValueNeedsClosingTag) {
  Packet empty(u"");
  empty.AddValue(u"A", u"1");
  EXPECT_EQ(empty.GetText(), u"");
  Packet open(u"<PKT><GBN>1</GBN>");
  open.AddIntValue(u"A", 1);
  EXPECT_EQ(open.GetText(), u"<PKT><GBN>1</GBN>");
}

TEST(Packet, ReceivedBytes) {
  const std::string korean = "<PKT><GBN>3004</GBN><HNAME>삼성전자</HNAME></PKT>";
  Packet p(korean.c_str(), korean.size() + 1);
  EXPECT_EQ(p.GetValue(tag::HNAME), u"삼성전자");

  // The invalid byte 0xFF decodes to U+FFFD; the bytes around it survive.
  const std::string bad = std::string("<PKT><A>x\xFFy</A></PKT>") + '\0';
  EXPECT_EQ(Packet(bad.data(), bad.size()).GetValue(u"A"), u"x\uFFFDy");

  // Only the bytes before the first NUL count.
  const std::string twoNuls("<PKT><A>1</A></PKT>\0<B>", 24);
  // The literal has 23 characters plus its own NUL. Text ends at the first NUL, after byte 19.
  EXPECT_EQ(Packet(twoNuls.data(), twoNuls.size()).GetText(), u"<PKT><A>1</A></PKT>");
  EXPECT_EQ(Packet(nullptr, 0).GetText(), u"");
}

// A spent packet refilled from received bytes holds exactly what the
// received-bytes constructor makes of them, whatever it held before, and
// keeps its storage.
TEST(Packet, RefillGivesTheTextOfTheReceivedBytesConstructor) {
  using namespace std::string_literals;
  // These inputs cover malformed UTF-8 sequences, percent signs, a NUL inside a value and a text
  // that is only a NUL.
  const std::string inputs[] = {
      "<PKT><GBN>3004</GBN><HNAME>삼성전자</HNAME></PKT>\0"s,
      "<PKT><GBN>1</GBN><A>x\xFFy\xE0\x80</A><B>\xED\xA0\x80\xF4\x90</B></PKT>\0"s,
      "<PKT><GBN>2002</GBN><R>5%</R><D>%d%s</D></PKT>\0"s,
      "<PKT><GBN>1</GBN><M>a\0b</M></PKT>\0"s,
      "\0"s,
  };
  const std::u16string longer(5000, u'%');
  for (const std::string& in : inputs) {
    const Packet made(in.data(), in.size());
    Packet fresh(0);
    fresh.Refill(in.data(), in.size());
    EXPECT_EQ(fresh.GetText(), made.GetText()) << in;
    // A 5000-unit text gives this packet more storage and different content than any input, so the
    // test shows that Refill overwrites it whole.
    Packet reused(longer);
    const std::size_t capacity = reused.GetText().capacity();
    reused.Refill(in.data(), in.size());
    EXPECT_EQ(reused.GetText(), made.GetText()) << in;
    EXPECT_EQ(reused.GetText().capacity(), capacity) << "the storage is kept";
  }
}

TEST(Packet, SetTextKeepsStorageAndCopiesFromItsOwnText) {
  Packet p(std::u16string(300, u'x'));
  const std::size_t capacity = p.GetText().capacity();
  p.SetText(u"<PKT><GBN>0</GBN><R>5%</R></PKT>");
  EXPECT_EQ(p.GetText(), u"<PKT><GBN>0</GBN><R>5\uFF05</R></PKT>");
  EXPECT_EQ(p.GetText().capacity(), capacity);
  // The source is a view into the packet's own text: offset 5 skips <PKT>, and 12 units are
  // <GBN>0</GBN>.
  p.SetText(std::u16string_view(p.GetText()).substr(5, 12));
  EXPECT_EQ(p.GetText(), u"<GBN>0</GBN>");
}

TEST(Packet, Utf8ToStringStopsAtNul) {
  const char body[] = "RTN=OK\0junk";
  // sizeof counts the literal's closing NUL, so 11 bytes are passed, and conversion ends at the
  // NUL after RTN=OK.
  EXPECT_EQ(Utf8ToString(body, sizeof body - 1), u"RTN=OK");
  EXPECT_EQ(Utf8ToString("한", 3), u"한");
}

// Only '\n' splits, and empty pieces are dropped, so a '\r' stays on its line.
TEST(PacketLists, LinesSkipEmptyPieces) {
  struct Case {
    std::u16string_view value;
    std::vector<std::u16string_view> lines;
  } cases[] = {
      {u"", {}},
      {u"\n\n", {}},
      {u"a\n\nb", {u"a", u"b"}},
      {u"\na\nb\n", {u"a", u"b"}},
      {u"a\r\nb", {u"a\r", u"b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.value), c.lines);
}

TEST(PacketLists, FieldsWithAndWithoutLeadingSeparator) {
  EXPECT_EQ(SplitFields(u"|1|005930|20261215"), SplitFields(u"1|005930|20261215"));
  // A trailing separator adds an empty fourth field, and FieldAt past the end gives an empty
  // field.
  const auto fields = SplitFields(u"a||c|");
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[1], u"");
  EXPECT_EQ(fields[2], u"c");
  EXPECT_EQ(FieldAt(fields, 3), u"");
  EXPECT_EQ(FieldAt(fields, 9), u"");
  EXPECT_EQ(SplitFields(u"x^y", u'^').size(), 2u);
  // An empty text still yields one empty field.
  EXPECT_EQ(SplitFields(u"").size(), 1u);
}

}  // namespace
}  // namespace yul

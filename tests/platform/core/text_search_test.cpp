/*
 * Checks that FindText behaves like std::u16string_view::find, first on random texts and then on
 * fixed edge cases.
 */
#include "platform/core/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace yul {
namespace {

TEST(FindText, AgreesWithStandardFindOnRandomTexts) {
  // The fixed seed makes every round reproducible, so a failing round number can be replayed.
  std::mt19937 rng(20261215);
  // A small alphabet makes partial matches and repeats frequent.
  const std::u16string alphabet = u"<>/AB가";
  for (int round = 0; round < 3000; ++round) {
    std::u16string text(rng() % 70, u' ');
    for (auto& c : text) c = alphabet[rng() % alphabet.size()];
    std::u16string needle(rng() % 5, u' ');
    for (auto& c : needle) c = alphabet[rng() % alphabet.size()];
    // The start position may be up to one past the end, to check that starts beyond the text give
    // npos just as find does.
    const std::size_t from = rng() % (text.size() + 2);
    ASSERT_EQ(FindText(text, needle, from), std::u16string_view(text).find(needle, from))
        << "round " << round;
  }
}

TEST(FindText, EdgePositions) {
  const std::u16string_view text = u"<PKT><GBN>1</GBN></PKT>";
  EXPECT_EQ(FindText(text, u"</PKT>"), text.size() - 6);
  EXPECT_EQ(FindText(text, u"<PKT>"), 0u);
  EXPECT_EQ(FindText(text, u"<PKT>", 1), std::u16string_view::npos);
  // An empty needle matches at the start, and a needle longer than the text never matches.
  EXPECT_EQ(FindText(text, u""), 0u);
  EXPECT_EQ(FindText(u"", u"<"), std::u16string_view::npos);
  EXPECT_EQ(FindText(u"ab", u"abc"), std::u16string_view::npos);
}

}  // namespace
}  // namespace yul

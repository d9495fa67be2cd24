/*
 * Exercises CDecoderLibrary against shared libraries from YUL_BIN_DIR, each copied into a per-test
 * scratch folder under the decoder file name. Bind reports a DecoderBinding for the folder. After
 * a bound result, Decode and DecodeWithin return the plain text. After any other result the object
 * stays unbound and Decode yields an empty string. The tests cover a round trip, decoding on two
 * threads, each way binding can fail, and the size bound on results.
 */
#include "shell/decoder_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/text.h"
#include "tests/session/payload_codec.h"

namespace yul {
namespace {

namespace fs = std::filesystem;

class DecoderLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and tests out of each other's folders, and
    // any leftover from an earlier run is removed first.
    folder_ = fs::temp_directory_path() / ("yul-decoder-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // copy_file with default options fails if the target exists, so a test removes the installed
  // file before installing another library.
  void Install(const fs::path& library) { fs::copy_file(library, folder_ / kDecoderFileName); }

  fs::path folder_;
};

TEST_F(DecoderLibraryTest, BindsTheLibraryOfTheFolderAndDecodes) {
  Install(fs::path(YUL_BIN_DIR) / "KJCommDEC.so");
  CDecoderLibrary lib;
  ASSERT_EQ(lib.Bind(folder_), DecoderBinding::kBound);
  const std::u16string plain = u"005930|삼성전자|1\n000660|SK하이닉스|1";
  EXPECT_EQ(lib.Decode(test::EncodePayload(plain)), plain);
  // Input that is not valid encoding decodes to an empty string rather than failing the call.
  EXPECT_EQ(lib.Decode(u"not base64 at all!"), u"");
}

TEST_F(DecoderLibraryTest, DecodesOnTwoThreadsAtOnce) {
  Install(fs::path(YUL_BIN_DIR) / "KJCommDEC.so");
  CDecoderLibrary lib;
  ASSERT_EQ(lib.Bind(folder_), DecoderBinding::kBound);
  const std::u16string plain = u"메모 $@$ 둘째 줄";
  const std::u16string encoded = test::EncodePayload(plain);
  // One counter per thread, so the threads write separate elements and need no lock.
  std::vector<int> good(2, 0);
  {
    // jthread joins on destruction, so leaving this block waits for both loops before the counts
    // are read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 2; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 500; ++i) good[t] += lib.Decode(encoded) == plain ? 1 : 0;
      });
    }
  }
  EXPECT_EQ(good[0], 500);
  EXPECT_EQ(good[1], 500);
}

TEST_F(DecoderLibraryTest, MissingLibraryOrExport) {
  CDecoderLibrary lib;
  EXPECT_EQ(lib.Bind(folder_), DecoderBinding::kNoLibrary) << "nothing in the folder";
  EXPECT_FALSE(lib.IsBound());
  // An unbound object returns an empty string even for well-formed input.
  EXPECT_EQ(lib.Decode(u"eJwrSS0uAQAEXQHB"), u"") << "unbound decodes nothing";

  std::ofstream(folder_ / kDecoderFileName) << "not a library";
  // A file that exists but fails to load is reported the same as no file at all.
  EXPECT_EQ(lib.Bind(folder_), DecoderBinding::kNoLibrary) << "a file that does not load";

  fs::remove(folder_ / kDecoderFileName);
  Install(fs::path(YUL_BIN_DIR) / "libnot_a_decoder.so");
  // The same object is rebound after each failure, and IsBound stays false whenever Bind did not
  // return kBound.
  EXPECT_EQ(lib.Bind(folder_), DecoderBinding::kNoExport) << "no GB_DEC";
  EXPECT_FALSE(lib.IsBound());

  fs::remove(folder_ / kDecoderFileName);
  Install(fs::path(YUL_BIN_DIR) / "libno_free_decoder.so");
  EXPECT_EQ(lib.Bind(folder_), DecoderBinding::kNoFreeExport) << "GB_DEC without GB_FREE";
  EXPECT_FALSE(lib.IsBound());
}


// Our library has the bounded entry: a bomb stops at the bound. A library
// with GB_DEC alone still binds and serves; its results are refused past the
// bound.
TEST_F(DecoderLibraryTest, TheBoundedEntryWhenPresentAndGbDecAloneOtherwise) {
  Install(fs::path(YUL_BIN_DIR) / "KJCommDEC.so");
  CDecoderLibrary lib;
  ASSERT_EQ(lib.Bind(folder_), DecoderBinding::kBound);
  EXPECT_TRUE(lib.HasLimitEntry());
  // 64u << 20 is 67108864 repeats, far past the 1u << 20 = 1048576 limit, so nullopt comes back
  // instead of a result.
  EXPECT_EQ(lib.DecodeWithin(test::EncodeRepeated("A", 64u << 20), 1u << 20), std::nullopt);
  // A result exactly at the limit is accepted: three characters with a limit of 3.
  EXPECT_EQ(lib.DecodeWithin(test::EncodePayload(u"가나다"), 3), u"가나다");
  lib.Release();  // the loader would otherwise hand out the same path's library again

  fs::remove(folder_ / kDecoderFileName);
  Install(fs::path(YUL_BIN_DIR) / "libplain_decoder.so");
  CDecoderLibrary plain;
  ASSERT_EQ(plain.Bind(folder_), DecoderBinding::kBound);
  EXPECT_FALSE(plain.HasLimitEntry());
  // This library hands the input back unchanged, so the expected result equals the input.
  EXPECT_EQ(plain.Decode(u"abc"), u"abc");
  EXPECT_EQ(plain.DecodeWithin(u"abc", 3), u"abc");
  // Four characters against a limit of 3: one past the bound is enough for nullopt.
  EXPECT_EQ(plain.DecodeWithin(u"abcd", 3), std::nullopt);
}

}  // namespace
}  // namespace yul

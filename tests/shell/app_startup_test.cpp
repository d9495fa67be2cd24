#include "shell/app_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"

namespace yul {
namespace {

// Records each step; the outcome of the steps that can fail is set per case.
class RecordingSteps : public IAppSteps {
 public:
  // The defaults give the all-well path, and each table case overwrites all four outcomes.
  bool network = true;
  bool login = true;
  bool frame = true;
  DecoderBinding decoder = DecoderBinding::kBound;
  // Labels in call order. The tests compare the whole list, so an extra, missing or reordered call
  // fails them.
  std::vector<std::string> steps;

  void UseExchangeTimeZone() override { steps.push_back("time zone"); }
  void LoadFontRules() override { steps.push_back("font rules"); }
  bool InitNetwork() override { return Did("network", network); }
  void ShowNetworkFailure() override { steps.push_back("network box"); }
  void CreateDataManager() override { steps.push_back("data manager"); }
  void CreateFonts() override { steps.push_back("fonts"); }
  bool RunLoginDialog() override { return Did("login", login); }
  bool CreateMainFrame() override { return Did("frame", frame); }
  void ShowMainFrame() override { steps.push_back("show frame"); }
  DecoderBinding BindDecoder() override {
    steps.push_back("bind decoder");
    return decoder;
  }
  // The message text is folded into the label so the table can tell the three decoder failure
  // boxes apart.
  void ShowMessage(std::u16string_view text) override { steps.push_back("box " + Utf16ToUtf8(text)); }
  void StartSession() override { steps.push_back("start session"); }
  void DestroyMainFrame() override { steps.push_back("destroy frame"); }
  void DestroyDataManager() override { steps.push_back("destroy data manager"); }
  void ReleaseDecoder() override { steps.push_back("release decoder"); }

 private:
  // Records the step before returning its outcome, so a failing step still shows up as the last
  // start-up label of its path.
  bool Did(const std::string& name, bool ok) {
    steps.push_back(name);
    return ok;
  }
};

using Steps = std::vector<std::string>;

TEST(AppStartup, TimeZoneAndFontRulesComeBeforeEverything) {
  RecordingSteps s;
  // The full-list comparison means PrepareProcess must do exactly these two steps, in this order.
  PrepareProcess(s);
  EXPECT_EQ(s.steps, (Steps{"time zone", "font rules"}));
}

// Every path of the start-up, followed by the shutdown that always runs.
TEST(AppStartup, OrderOnEveryPath) {
  // Expected labels for the three boxes, built the same way ShowMessage builds them.
  const std::string noLibrary = "box " + Utf16ToUtf8(kNoDecoderLibraryMessage);
  const std::string noExport = "box " + Utf16ToUtf8(kNoDecoderExportMessage);
  const std::string noFree = "box " + Utf16ToUtf8(kNoDecoderFreeExportMessage);
  // Appended after every case's own steps. In the no-network case the data manager was never
  // created, yet these labels still follow.
  const Steps shutdown = {"destroy data manager", "release decoder"};
  struct Case {
    const char* what;
    bool network, login, frame;
    DecoderBinding decoder;
    bool started;
    Steps steps;
  };
  // For example, the login case expects network, data manager, fonts and login, then the shutdown
  // labels. No frame is made or destroyed there, unlike the decoder failure cases, which destroy
  // the shown frame after their box.
  const Case cases[] = {
      {"all well: the decoder is bound before the session may start", true, true, true, DecoderBinding::kBound, true,
       {"network", "data manager", "fonts", "login", "frame", "show frame", "bind decoder", "start session"}},
      {"no network: only its box, no login, no data manager", false, true, true, DecoderBinding::kBound, false,
       {"network", "network box"}},
      {"login not accepted: no frame", true, false, true, DecoderBinding::kBound, false,
       {"network", "data manager", "fonts", "login"}},
      {"frame not made: no message", true, true, false, DecoderBinding::kBound, false,
       {"network", "data manager", "fonts", "login", "frame"}},
      {"no library: its box over the frame, then the frame goes", true, true, true, DecoderBinding::kNoLibrary, false,
       {"network", "data manager", "fonts", "login", "frame", "show frame", "bind decoder", noLibrary,
        "destroy frame"}},
      {"no export: the other box", true, true, true, DecoderBinding::kNoExport, false,
       {"network", "data manager", "fonts", "login", "frame", "show frame", "bind decoder", noExport,
        "destroy frame"}},
      {"GB_DEC without GB_FREE: the box names GB_FREE", true, true, true, DecoderBinding::kNoFreeExport, false,
       {"network", "data manager", "fonts", "login", "frame", "show frame", "bind decoder", noFree,
        "destroy frame"}},
  };
  for (const auto& c : cases) {
    RecordingSteps s;
    s.network = c.network;
    s.login = c.login;
    s.frame = c.frame;
    s.decoder = c.decoder;
    // The return value says whether the session was started, and only the all-well case expects
    // true.
    EXPECT_EQ(RunStartup(s), c.started) << c.what;
    // Called even after a failed start-up, so the recorded list covers both phases.
    RunShutdown(s);
    Steps expected = c.steps;
    expected.insert(expected.end(), shutdown.begin(), shutdown.end());
    EXPECT_EQ(s.steps, expected) << c.what;
  }
}

TEST(AppStartup, BoxTextsAreTheUsersOwn) {
  // The box texts are pinned character for character, so any change to their wording fails here.
  EXPECT_EQ(kNoDecoderLibraryMessage, u"KJCommDEC.dll 를 찾을수 없습니다.");
  EXPECT_EQ(kNoDecoderExportMessage, u"GB_DEC 함수를 찾을수 없습니다.");
  EXPECT_EQ(kNoDecoderFreeExportMessage, u"GB_FREE 함수를 찾을수 없습니다.");
}

}  // namespace
}  // namespace yul

/*
 * Fixes the order of the program's start-up and shutdown steps, each carried out through
 * IAppSteps. A failed step ends start-up with false. When the decoder cannot be bound, its message
 * is shown and the already shown main frame is destroyed before returning.
 */
#include "shell/app_startup.h"

namespace yul {

namespace {

std::u16string_view DecoderFailureMessage(DecoderBinding binding) {
  switch (binding) {
    case DecoderBinding::kNoLibrary: return kNoDecoderLibraryMessage;
    case DecoderBinding::kNoFreeExport: return kNoDecoderFreeExportMessage;
    // kNoExport, and any value not listed, shows the missing-GB_DEC text.
    default: return kNoDecoderExportMessage;
  }
}

}  // namespace

void PrepareProcess(IAppSteps& steps) {
  steps.UseExchangeTimeZone();
  steps.LoadFontRules();
}

bool RunStartup(IAppSteps& steps) {
  if (!steps.InitNetwork()) {
    steps.ShowNetworkFailure();
    return false;
  }
  steps.CreateDataManager();
  steps.CreateFonts();
  if (!steps.RunLoginDialog()) return false;
  if (!steps.CreateMainFrame()) return false;
  steps.ShowMainFrame();
  const DecoderBinding binding = steps.BindDecoder();
  if (binding != DecoderBinding::kBound) {
    steps.ShowMessage(DecoderFailureMessage(binding));
    steps.DestroyMainFrame();
    return false;
  }
  steps.StartSession();
  return true;
}

void RunShutdown(IAppSteps& steps) {
  steps.DestroyDataManager();
  steps.ReleaseDecoder();
}

}  // namespace yul

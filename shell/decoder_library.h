#pragma once
// The outside decoding library "KJCommDEC.so" in the program folder and its
// export GB_DEC, which turns an encoded payload text into plain text lines.
// Bound once at start-up and released at the very end, after every thread
// that decodes has stopped. Decode may run on several threads at once; the
// binding does not change while they do. No toolkit here.

#include <filesystem>
#include <string>
#include <string_view>

#include "session/payload_decoder.h"
#include "shell/app_startup.h"

namespace yul {

inline constexpr const char* kDecoderFileName = "KJCommDEC.so";
inline constexpr const char* kDecoderExportName = "GB_DEC";

class CDecoderLibrary final : public IPayloadDecoder {
 public:
  CDecoderLibrary() = default;
  ~CDecoderLibrary() override;
  CDecoderLibrary(const CDecoderLibrary&) = delete;
  CDecoderLibrary& operator=(const CDecoderLibrary&) = delete;

  // Loads "KJCommDEC.so" from `folder` (that file only: no search path) and
  // finds GB_DEC (and GB_FREE, which releases its results). On failure
  // nothing stays loaded.
  DecoderBinding Bind(const std::filesystem::path& folder);
  void Release();
  bool IsBound() const { return m_pfnDecode != nullptr; }

  // One payload in, its plain text out; empty while unbound.
  std::u16string Decode(std::u16string_view encoded) const override;

 private:
  void* m_hDecodeLib = nullptr;
  GB_DEC_FN m_pfnDecode = nullptr;
  GB_FREE_FN m_pfnFree = nullptr;
};

}  // namespace yul

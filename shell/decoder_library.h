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
inline constexpr const char* kDecoderFreeExportName = "GB_FREE";
// The bounded decode, bound when the library has it (our own does; another
// build of the library may not, and then GB_DEC alone serves).
inline constexpr const char* kDecoderLimitExportName = "GB_DEC_LIMIT";

class CDecoderLibrary final : public IPayloadDecoder {
 public:
  CDecoderLibrary() = default;
  ~CDecoderLibrary() override;
  CDecoderLibrary(const CDecoderLibrary&) = delete;
  CDecoderLibrary& operator=(const CDecoderLibrary&) = delete;

  // Loads "KJCommDEC.so" from `folder` (that file only: no search path) and
  // finds GB_DEC and GB_FREE (which releases its results), and
  // GB_DEC_LIMIT when present. On failure nothing stays loaded, and the
  // answer names the first export missing.
  DecoderBinding Bind(const std::filesystem::path& folder);
  void Release();
  bool IsBound() const { return m_pfnDecode != nullptr; }

  // One payload in, its plain text out; empty while unbound.
  std::u16string Decode(std::u16string_view encoded) const override;
  std::optional<std::u16string> DecodeWithin(std::u16string_view encoded, std::size_t maxUnits) const override;
  bool HasLimitEntry() const { return m_pfnDecodeLimit != nullptr; }

 private:
  void* m_hDecodeLib = nullptr;
  GB_DEC_FN m_pfnDecode = nullptr;
  GB_FREE_FN m_pfnFree = nullptr;
  GB_DEC_LIMIT_FN m_pfnDecodeLimit = nullptr;
};

}  // namespace yul

/*
 * Binds the decoding library with dlopen from a folder and keeps its handle and its decode, free
 * and optional limit entry points until Release or destruction. Decode and DecodeWithin hand those
 * pointers to a LibraryDecoder on each call.
 */
#include "shell/decoder_library.h"

#include <dlfcn.h>

namespace yul {

CDecoderLibrary::~CDecoderLibrary() { Release(); }

DecoderBinding CDecoderLibrary::Bind(const std::filesystem::path& folder) {
  // Any earlier binding is dropped first, so a failed Bind leaves the object unbound rather than
  // still holding an older library.
  Release();
  // A path with a "/" is opened as named: the library is never looked up
  // along the system's search path.
  const std::filesystem::path file = std::filesystem::absolute(folder / kDecoderFileName);
  // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
  // here as kNoLibrary.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return DecoderBinding::kNoLibrary;
  void* decode = ::dlsym(handle, kDecoderExportName);
  void* release = ::dlsym(handle, kDecoderFreeExportName);
  if (decode == nullptr || release == nullptr) {
    ::dlclose(handle);
    return decode == nullptr ? DecoderBinding::kNoExport : DecoderBinding::kNoFreeExport;
  }
  m_hDecodeLib = handle;
  m_pfnDecode = reinterpret_cast<GB_DEC_FN>(decode);
  m_pfnFree = reinterpret_cast<GB_FREE_FN>(release);
  // The limit export is optional: it stays null when absent, and binding still succeeds.
  m_pfnDecodeLimit = reinterpret_cast<GB_DEC_LIMIT_FN>(::dlsym(handle, kDecoderLimitExportName));
  return DecoderBinding::kBound;
}

void CDecoderLibrary::Release() {
  m_pfnDecode = nullptr;
  m_pfnFree = nullptr;
  m_pfnDecodeLimit = nullptr;
  if (m_hDecodeLib != nullptr) ::dlclose(m_hDecodeLib);
  m_hDecodeLib = nullptr;
}

std::u16string CDecoderLibrary::Decode(std::u16string_view encoded) const {
  return LibraryDecoder(m_pfnDecode, m_pfnFree).Decode(encoded);
}

std::optional<std::u16string> CDecoderLibrary::DecodeWithin(std::u16string_view encoded,
                                                             std::size_t maxUnits) const {
  return LibraryDecoder(m_pfnDecode, m_pfnFree, m_pfnDecodeLimit).DecodeWithin(encoded, maxUnits);
}

}  // namespace yul

#pragma once
// The replay window's factory that the shell installs on the order-book
// view: it brings the loop, the data manager, the decoder, the HTTP client
// and the WEB base address the frame needs. UI thread only.

#include <optional>
#include <string>

#include "market/replay_frame_factory.h"
#include "platform/core/event_loop.h"
#include "platform/core/http_client.h"
#include "replay/core/replay_download.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CPlayFrameFactory final : public IReplayFrameFactory {
 public:
  // All of them outlive every frame made (the view closes its frame first).
  CPlayFrameFactory(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder, IHttpClient& http,
                    std::string webBase, DownloadSettings download = {});

  std::optional<ReplayFrameRef> CreateReplayFrame(WindowHandle view) override;

 private:
  IEventLoop& m_loop;
  CDataManager& m_dataManager;
  const IPayloadDecoder& m_decoder;
  IHttpClient& m_http;
  const std::string m_webBase;
  const DownloadSettings m_download;
};

}  // namespace yul

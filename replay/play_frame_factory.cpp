/*
 * Builds a replay frame for an order-book view from the dependencies the factory keeps, then shows
 * it and returns it with its loop handle; a frame whose Create fails is destroyed, and no
 * reference comes back.
 */
#include "replay/play_frame_factory.h"

#include "replay/play_frame.h"

namespace yul {

CPlayFrameFactory::CPlayFrameFactory(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder,
                                     IHttpClient& http, std::string webBase, DownloadSettings download)
    : m_loop(loop),
      m_dataManager(dataManager),
      m_decoder(decoder),
      m_http(http),
      m_webBase(std::move(webBase)),
      m_download(download) {}

std::optional<ReplayFrameRef> CPlayFrameFactory::CreateReplayFrame(WindowHandle view) {
  auto* frame = new CPlayFrame(m_loop, m_dataManager, m_decoder, m_http, m_webBase, view, m_download);
  if (!frame->Create()) {
    frame->Destroy();
    return std::nullopt;
  }
  // Shown and painted at once, so the frame is on screen before the caller goes on.
  frame->Show();
  frame->Update();
  return ReplayFrameRef{frame, frame->Handle()};
}

}  // namespace yul

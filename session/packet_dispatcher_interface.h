#pragma once
// What the data manager's worker calls for every received packet. The
// dispatcher applies a packet to the data manager's data and tells windows by
// posting; it keeps no packet.
//
// The worker guarantees, for every call:
// - it runs on the worker thread, one packet after another, in the order in
//   which the packets were pushed onto the receive queue;
// - the data manager's dispatch mutex (CDataManager::DispatchMutex) is held
//   for the whole call, so the dispatcher may use the data manager's
//   "mutex held" accessors directly; the mutex is recursive, so the data
//   manager's own locking accessors work too;
// - the packet is owned by the worker and stays valid for the call; the
//   dispatcher may change it (for example mark it) but not keep it: the
//   worker parks it on the done queue afterwards, where it is freed later.
// The dispatcher must not wait for the UI thread (no sent messages, no
// blocking on a window) while it runs, since it holds the dispatch mutex.
//
// Work whose cost grows with a packet and that needs none of the session
// data (decoding and sorting a stock master) is done first, by Prepare,
// without the mutex; Dispatch then only files the result in, so readers of
// the session data wait for that and not for the whole work.

#include <memory>

#include "session/packet.h"

namespace yul {

// What Prepare made of a packet, for its Dispatch.
class IPreparedPacket {
 public:
  virtual ~IPreparedPacket() = default;
};

class IPacketDispatcher {
 public:
  virtual ~IPacketDispatcher() = default;
  virtual void Dispatch(Packet& packet) = 0;
  // Mutex held, cheap: whether Prepare has work for the packet.
  virtual bool Prepares(const Packet&) const { return false; }
  // Worker thread, mutex NOT held: the packet's costly part. The packet is
  // the worker's for the call.
  virtual std::unique_ptr<IPreparedPacket> Prepare(const Packet&) { return nullptr; }
  // Mutex held, as Dispatch: the packet with what Prepare made of it.
  virtual void Dispatch(Packet& packet, std::unique_ptr<IPreparedPacket>) { Dispatch(packet); }
};

}  // namespace yul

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

#include "session/packet.h"

namespace yul {

class IPacketDispatcher {
 public:
  virtual ~IPacketDispatcher() = default;
  virtual void Dispatch(Packet& packet) = 0;
};

}  // namespace yul

#pragma once
// What the top bar's decisions need of the rest of the program: the data
// manager's scan and stock state, the connection, and the scan-result view.
// One implementation stands over the real objects; tests use a recording fake.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/packet.h"

namespace yul {

class ITopBarHost {
 public:
  virtual ~ITopBarHost() = default;

  virtual std::int32_t SearchKind() const = 0;
  // The scan-result view drops its record pointers before the records go.
  virtual void ClearScanResults() = 0;
  // Switches the kind, deletes the old results, returns their codes each
  // followed by "|".
  virtual std::u16string SwitchSearchKind(std::int32_t kind) = 0;
  virtual void StoreScanOptions(std::int32_t chk, std::int32_t market) = 0;
  // The scan-result view's re-search with the stored options: the results
  // go, and with a connection the current scan is asked for again with
  // their codes (a past-time result asks for the current 뮤켄 scan).
  virtual void Research() = 0;

  virtual std::int32_t ViewMode() const = 0;
  virtual void SetViewMode(std::int32_t mode) = 0;
  // Asks the scan-result view to rebuild its display in the current mode.
  virtual void PostViewRebuild() = 0;

  virtual bool HasSocket() const = 0;
  virtual void Send(const Packet& packet) = 0;

  // Master lookups take the data manager's mutex themselves.
  virtual std::optional<Packet> CopyMasterEntry(std::u16string_view code) const = 0;
  // JNILVOL of the master entry, read when asked; nothing for a code the
  // master lacks.
  virtual std::optional<std::int32_t> MasterJnilvol(std::u16string_view code) const = 0;
  // SHCODE of the newest recent stock; nothing when the list is empty.
  virtual std::optional<std::u16string> NewestRecentCode() const = 0;
  virtual void AddRecentStock(const Packet& stock) = 0;
  // UM_SELECT_STOCK to the bar itself, owning the copy.
  virtual void PostSelectToSelf(const Packet& stock) = 0;
};

}  // namespace yul

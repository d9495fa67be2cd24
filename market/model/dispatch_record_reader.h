#pragma once
// The reader of the records of the scan results: the data manager's
// dispatcher writes them while it holds the dispatch mutex.

#include "market/model/record_reader.h"

namespace yul {

class CDataManager;

class DispatchRecordReader final : public IRecordReader {
 public:
  // `manager` must outlive the reader.
  explicit DispatchRecordReader(const CDataManager& manager) : manager_(manager) {}
  void Read(const std::function<void()>& step) const override;

 private:
  const CDataManager& manager_;
};

}  // namespace yul

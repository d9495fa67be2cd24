#pragma once
// What the past-time picker does with its date list after a scan answer:
// the combo is rebuilt only when it lacks the business date (the first fill,
// and a new date list from the server); the date chosen before stays chosen
// while it is listed, else the first date is; the minutes are listed again
// after a current 뮤켄 answer, never after a past-time one (the trader's
// place in them stays).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yul {

struct DateFill {
  bool rebuild = false;  // replace the combo's items by the date list
  int select = -1;       // the item to select; -1: no dates, select nothing
  std::u16string chosenDate;
  bool listMinutes = false;

  // `comboItems` the combo's texts now, `dates` the data manager's date list.
  static DateFill Plan(const std::vector<std::u16string>& comboItems, const std::vector<std::u16string>& dates,
                       std::int32_t businessDate, std::u16string_view chosenDate, std::int32_t searchKind);
};

}  // namespace yul

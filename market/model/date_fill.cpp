/*
 * Plans how the past-time picker updates its date combo from the combo's items, the date list, the
 * business date and the date chosen before.
 */
#include "market/model/date_fill.h"

#include <algorithm>

#include "platform/core/text_number.h"
#include "session/protocol.h"

namespace yul {

DateFill DateFill::Plan(const std::vector<std::u16string>& comboItems, const std::vector<std::u16string>& dates,
                        std::int32_t businessDate, std::u16string_view chosenDate, std::int32_t searchKind) {
  DateFill fill;
  fill.chosenDate.assign(chosenDate);
  const std::u16string business = IntToText(businessDate);
  // A rebuild happens when the business date's text is not among the combo's items.
  fill.rebuild = std::find(comboItems.begin(), comboItems.end(), business) == comboItems.end();
  if (dates.empty()) return fill;
  const std::vector<std::u16string>& items = fill.rebuild ? dates : comboItems;
  // The chosen date is searched in whichever list the combo will show once the plan is applied.
  const auto chosen = chosenDate.empty() ? items.end() : std::find(items.begin(), items.end(), chosenDate);
  if (chosen != items.end()) {
    fill.select = static_cast<int>(chosen - items.begin());
  } else {
    // For example, an empty chosen date, or one not listed, selects the first date at index 0.
    fill.chosenDate = dates.front();
    fill.select = 0;
  }
  fill.listMinutes = searchKind == search_kind::kCurrent;
  return fill;
}

}  // namespace yul

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace tav::testing {

// Every row and column a query gives, as text ("<null>" for null, numbers in their plain form),
// so a whole table can be compared before and after.
std::vector<std::vector<std::string>> tableRows(store::Database& db, std::string_view sql);

}  // namespace tav::testing

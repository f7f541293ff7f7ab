#pragma once

#include <string>
#include <string_view>

namespace tav::store {

// The SQL that takes an amount column to whole cents: the one rounding of money in SQL, shared by
// the control totals' triggers and sums, the diskette writer's query and the employee listing.
// It is text::Money::fromDouble's rule written for SQLite: the value's decimal text at fifteen
// significant digits, rounded half away from zero at the cent (2.675 -> 268, -0.005 -> -1), so
// a row holding a value that is not a whole cent comes out of the database as it shows on the
// screen. A null amount stays null; text that is not a number counts as 0, as SQLite's arithmetic
// takes it. The two agree for every amount below 10^11 (the largest the diskette file holds is
// below 10^7); beyond that SQLite's printf carries fewer exact digits.
inline std::string centsSql(std::string_view amount) {
    const std::string a(amount);
    return "iif(" + a + " IS NULL, NULL, CAST(replace(printf('%.2f', printf('%.15g', " + a +
           ")), '.', '') AS INTEGER))";
}

}  // namespace tav::store

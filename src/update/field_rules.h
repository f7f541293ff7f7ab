#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/dates.h"
#include "text/money.h"

// The checks of the File Update screen's data fields as plain functions: they show
// nothing and touch no control; the screen shows the messages and moves the focus.
namespace tav::update {

// Characters 1-2, 4-10 and 12 of the KOR-number field: the ten digits of a number shown with its
// dashes (whatever stands at those places in any other text).
std::string undashedKorNo(std::string_view shown);

// The number in the KOR-number field as Enter reads it: a text shown with its dashes gives its
// ten digits, one typed without them gives itself, leading zeros filled ("13" -> "0000000013").
std::string typedKorNo(std::string_view text);

// Not empty and none of "K", "U" and "O".
bool isLoanTypeOk(std::string_view text);

// Blank after trimming, numeric, or a date.
bool isBlankNumberOrDate(std::string_view text);

// "031504" -> "03/15/2004", "031565" -> "03/15/1965" (years 60-99 are 19xx); empty text gives
// empty text, a text holding "/" comes back unchanged.
std::string expandDate(std::string_view text);

enum class DateCheck {
    Valid,
    TooShort,  // the screen first says "Invalid date." titled "Add Confirm"
    Invalid,
};

// A loan date in MM/DD/YYYY form that is a date and not later than `today`.
DateCheck isLoanDateValid(std::string_view text, const text::Date& today);

// A hire or termination date: empty, or ten characters or more that are a date.
DateCheck isRemarkDateValid(std::string_view text);

// "MM/DD/YY" naming a real day: the form in which an added row stores its dates.
bool isStoredDate(std::string_view text);

// The date of a hire or termination date as Commit reads it: six characters as
// mmddyy, eight as mmddyyyy, ten as MM/DD/YYYY; any other length through the usual date forms.
std::optional<text::Date> remarkDate(std::string_view text);

// False only when a text of 6, 8 or 10 characters is not a date (the
// screen then says "Error on date.").
bool isDateText(std::string_view text);

// The three amount fields, each with the limits of its place in the diskette file.
enum class AmountField { LoanAmount, Penalty, AmountPaid };

struct AmountCheck {
    std::string shown;              // the amount to the cent, "#,###,##0.00"
    text::Money amount;             // as it will be stored
    const char* refusal = nullptr;  // why the field cannot take it; nullptr when it can
};

// The amount of a numeric text, rounded to the cent as it will be stored, formatted for display
// and checked against what the diskette file can hold in that field: a loan amount of 0 to
// 999,999 (written as a whole number), a penalty of 0.00 to 99,999.99, an amount paid of
// -99,999.99 to 99,999.99. nullopt for a text that is not a number.
std::optional<AmountCheck> checkAmount(std::string_view text, AmountField field);

}  // namespace tav::update

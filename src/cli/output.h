#pragma once

#include <string>
#include <string_view>

#include "text/money.h"

// How the commands write what they show: for a person, for a script (JSON), and masked.
namespace tav::cli {

// A message as the screens show it (lines joined by CR) with one line of text per line.
std::string plainLines(std::string_view message);

// "1,234.50" for a person; "1234.50" in JSON.
std::string moneyText(text::Money amount);
std::string moneyJson(text::Money amount);

// A JSON string literal, quotes included.
std::string jsonString(std::string_view utf8);

// A KOR number (ten digits) in its printed form "00-0000000-0"; any other text as it stands.
std::string printedKor(std::string_view digits);
// The printed form with every digit but the last four hidden: "**-****040-5".
std::string maskedKor(std::string_view digits);
// Each word of a name by its initial: "DELA CRUZ" -> "D. C.".
std::string maskedName(std::string_view name);

}  // namespace tav::cli

#pragma once

// What the employer screen tells the clerk, in one place. CR joins the lines of a message.
namespace tav::employer::messages {

inline constexpr const char* kInvalidNumber = "Invalid ER KOR number.";
inline constexpr const char* kNoColon =
    "The character \":\" cannot be used in the employer details: it separates the fields of the "
    "employer file.";
// Each followed by the reason.
inline constexpr const char* kNotRead = "The employer file could not be read.\r";
inline constexpr const char* kNotSaved = "The employer details could not be saved.\r";
inline constexpr const char* kNotSavedTitle = "Employer File";

}  // namespace tav::employer::messages

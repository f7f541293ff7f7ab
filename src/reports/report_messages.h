#pragma once

// What the two reports tell the clerk, in one place; the command line says the same in the same
// words. CR joins the lines of a message.
namespace tav::reports::messages {

// The Employee File listing.
inline constexpr const char* kNothingToPrint = "There is nothing to print, \rthe dabase is empty.)";
// Followed by CR and the reason.
inline constexpr const char* kPrintError = "Error printing employee details.";
inline constexpr const char* kPrintErrorTitle = "Employee Details Report";

// The Transmittal List.
inline constexpr const char* kReprint =
    "Transmittal for report for this SBR/TR number has already beenprinted.  Would you like to reprint?";
inline constexpr const char* kReprintTitle = "Transmittal Report";
inline constexpr const char* kNotReadBack = "The Transmittal List was recorded but cannot be read back.";

}  // namespace tav::reports::messages

#pragma once

// What the preview tells the clerk about printing. "%1" is a count or a printer's name, as each
// text says.
namespace tav::qt::print_messages {

inline constexpr const char* kServiceStopped =
    "The print service of this computer is not running, so no printer can be reached.\r"
    "Do you want to export the report to PDF instead?";
inline constexpr const char* kNoPrinter =
    "No printer is set up on this computer.\rDo you want to export the report to PDF instead?";
inline constexpr const char* kSent = "%1 sent to %2.";
inline constexpr const char* kQueuePaused =
    "%1 is paused: the report waits in its queue and prints once the printer is resumed.";
inline constexpr const char* kCancelled = "Printing was cancelled; nothing was sent to %1.";
// The printer, what went wrong in the clerk's words, and the system's own words after them.
inline constexpr const char* kNotPrinted = "The report was not printed on %1.\r%2";
inline constexpr const char* kSystemSaid = "\r\rThe system said: %1";

// Why a job did not reach the printer.
inline constexpr const char* kServiceGone =
    "The print service of this computer stopped before the report reached the printer.";
inline constexpr const char* kRefusing = "The printer is not taking print jobs now: its queue refuses them.";
inline constexpr const char* kPrinterGone = "The printer is no longer set up on this computer.";
inline constexpr const char* kNotAllowed = "This user may not print on that printer.";
inline constexpr const char* kNotTaken = "The print service did not take the report.";
inline constexpr const char* kNoJobFile = "The pages could not be prepared for the printer.";
inline constexpr const char* kCannotStart = "The printer could not start the job.";
inline constexpr const char* kCannotFinish = "The printer could not finish the job.";

}  // namespace tav::qt::print_messages

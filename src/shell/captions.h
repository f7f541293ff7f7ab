#pragma once

// Titles and option captions that more than one subsystem shows: the menus name a step, and the
// step's own screen, chooser or report titles itself the same.
namespace tav::shell::captions {

inline constexpr const char* kSystemTitle = "KOR-TAV 2004";
inline constexpr const char* kCopyBilling = "Copy Billing Records";
inline constexpr const char* kRestoreBackup = "Restore Backup";
inline constexpr const char* kReportGeneration = "Report Generation";
inline constexpr const char* kGeneration = "Generation of TAV Diskette";
inline constexpr const char* kTransmittalList = "Transmittal List";
inline constexpr const char* kChangeHistory = "Change History";
// The date format each date field's own messages name.
inline constexpr const char* kInvalidDate = "Invalid date.";

}  // namespace tav::shell::captions

#pragma once

// What the login and the About box tell the clerk, in one place.
namespace tav::app::messages {

inline constexpr const char* kWrongKey = "You pressed the wrong key.";

// The login.
inline constexpr const char* kNoPasswordYet = "You have not entered your password yet.";
inline constexpr const char* kGoodbye = "Goodbye.";
inline constexpr const char* kGoodbyeTitle = "Login Cancel";

// The About box.
inline constexpr const char* kSystemInfoUnavailable = "System Information Is Unavailable At This Time";

}  // namespace tav::app::messages

#pragma once

#include <string>
#include <system_error>

// What the login says, on the screen and on the command line alike.
namespace tav::store::messages {

inline constexpr const char* kNotAllowed = "You are not allowed to enter this system.";
// Each followed by the reason.
inline constexpr const char* kUsersFileNotWritten = "The user file could not be written. ";
inline constexpr const char* kUsersFileNotRead = "The user file could not be read. ";

// The employer file could not be read after the login: the error number and its words.
inline std::string mainMenuNotLoaded(const std::error_code& error) {
    return "Error loading main menu.\r" + std::to_string(error.value()) + "\r" + error.message();
}

}  // namespace tav::store::messages

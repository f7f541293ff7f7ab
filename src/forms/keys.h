#pragma once

namespace tav::forms {

// Key codes and character codes as the screens' key handlers see them.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
}  // namespace key

// True when the character typed is the letter `lower` in either case.
inline bool isLetter(int keyAscii, char lower) { return keyAscii == lower || keyAscii == lower - 'a' + 'A'; }

// Shift-state bits of a KeyDown.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

}  // namespace tav::forms

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Cutting and filling the fields of the fixed-width files. A line is the Windows-1252 bytes of
// one record without its line end; positions count bytes from 1, as the layouts give them.
namespace tav::records {

// A field that must hold a number does not.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first two bytes of a line are not two digits, so the line cannot be told apart.
class RecordTypeError : public FieldError {
  public:
    using FieldError::FieldError;
};

// A text field holds a tab or another control character (below 0x20, DEL, or one of the bytes
// Windows-1252 leaves undefined): no name or code has one, and a field holding one was typed
// or shifted wrongly.
class ControlCharacter : public FieldError {
  public:
    ControlCharacter(std::size_t pos, std::size_t width);
    std::size_t pos;
    std::size_t width;
};

// The bytes at [pos, pos + width), cut short where the line ends; empty beyond its end.
std::string_view field(std::string_view line, std::size_t pos, std::size_t width);

// The field as UTF-8 text, untrimmed.
std::string textField(std::string_view line, std::size_t pos, std::size_t width);

// The field trimmed of blanks (and nothing else) and turned into UTF-8 in `out`, reusing its
// storage. Throws ControlCharacter.
void trimmedTextField(std::string_view line, std::size_t pos, std::size_t width, std::string& out);

// The field untrimmed, as trimmedTextField. Throws ControlCharacter.
void plainTextField(std::string_view line, std::size_t pos, std::size_t width, std::string& out);

// UTF-8 text left-justified in `width` characters and turned into Windows-1252 bytes, one per
// character, so the field is exactly `width` bytes.
std::string fill(std::string_view utf8, std::size_t width);

// A whole number zero-filled to at least `width` digits, with a leading '-' when below zero: what
// the mask of `width` zeros gives for it. A number with more digits keeps them all.
std::string zeroFilled(std::int64_t value, std::size_t width);

// The text with control characters (NUL among them) shown as '?', for messages.
std::string printable(std::string_view utf8);

// The value of a field of ASCII digits and nothing else (no blank, sign, separator or
// exponent); nullopt for anything else, an empty field, or more than 18 digits.
std::optional<std::int64_t> digits(std::string_view field);

// The record type: the first two bytes, which must be two digits ("10", "00", "99", "42").
// Throws RecordTypeError otherwise: " 1", "1 ", "1", "XX" and an empty line are no type.
int recordType(std::string_view line);

}  // namespace tav::records

#pragma once

#include <cstddef>
#include <cstdint>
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

// The bytes at [pos, pos + width), cut short where the line ends; empty beyond its end.
std::string_view field(std::string_view line, std::size_t pos, std::size_t width);

// The field as UTF-8 text, untrimmed.
std::string textField(std::string_view line, std::size_t pos, std::size_t width);

// UTF-8 text left-justified in `width` characters and turned into Windows-1252 bytes, one per
// character, so the field is exactly `width` bytes.
std::string fill(std::string_view utf8, std::size_t width);

// A whole number zero-filled to at least `width` digits, with a leading '-' when below zero: what
// the mask of `width` zeros gives for it. A number with more digits keeps them all.
std::string zeroFilled(std::int64_t value, std::size_t width);

// The text with control characters (NUL among them) shown as '?', for messages.
std::string printable(std::string_view utf8);

// The record type: the first two bytes read as a number ("10", "00", "99", or " 9").
// Throws FieldError when they are not a number, as on an empty line.
int recordType(std::string_view line);

}  // namespace tav::records

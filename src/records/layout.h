#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The positions of the fixed-width records, each field declared once: parse, format, validate
// and the messages that name a position all read these tables. Positions count bytes from 1.
namespace tav::records {

enum class FieldKind {
    Type,        // the two-digit record type
    Text,        // left-justified, blank-filled; read trimmed of blanks
    PlainText,   // as Text, read untrimmed
    Date,        // yymmdd, or blank / "000000" for none
    Whole,       // zero-filled whole number
    Hundredths,  // zero-filled whole hundredths, unsigned
    Sign,        // "-" for a negative amount, else a blank
};

struct Field {
    const char* name;  // as the clerk reads it in a message: "the " + name
    std::size_t pos;
    std::size_t width;
    FieldKind kind;

    constexpr std::size_t end() const { return pos + width - 1; }
    // The largest whole number the field holds: 10^width - 1.
    constexpr std::int64_t largest() const {
        std::int64_t n = 1;
        for (std::size_t i = 0; i < width; ++i) n *= 10;
        return n - 1;
    }
};

// "position 45" or "positions 13 to 27", as our messages name a field's place.
std::string positionsOf(const Field& f);

// The detail record "10", shared by the billing file and the diskette file.
namespace detail {
inline constexpr Field kType{"record type", 1, 2, FieldKind::Type};
inline constexpr Field kKorno{"KOR number", 3, 10, FieldKind::Text};
inline constexpr Field kSurname{"surname", 13, 15, FieldKind::Text};
inline constexpr Field kGivenname{"given name", 28, 15, FieldKind::Text};
inline constexpr Field kMidinit{"middle initial", 43, 2, FieldKind::Text};
inline constexpr Field kLoantype{"loan type", 45, 1, FieldKind::Text};
inline constexpr Field kLoanDate{"loan date", 46, 6, FieldKind::Date};
inline constexpr Field kLoanAmount{"loan amount", 52, 6, FieldKind::Whole};
inline constexpr Field kPenalty{"penalty", 58, 7, FieldKind::Hundredths};
inline constexpr Field kAmountPaid{"amount paid", 65, 7, FieldKind::Hundredths};
inline constexpr Field kSign{"sign of the amount paid", 72, 1, FieldKind::Sign};
inline constexpr Field kRemark{"remark", 73, 1, FieldKind::PlainText};

inline constexpr std::array kFields{kType,     kKorno,      kSurname, kGivenname,  kMidinit, kLoantype,
                                    kLoanDate, kLoanAmount, kPenalty, kAmountPaid, kSign,    kRemark};
// The three amounts read together: all there and all digits, or the line is refused.
inline constexpr Field kAmounts{"amounts", kLoanAmount.pos, kAmountPaid.end() - kLoanAmount.pos + 1,
                                FieldKind::Whole};
inline constexpr std::size_t kLength = kRemark.end();

// The field at `pos`, or nullptr.
const Field* fieldAt(std::size_t pos);
}  // namespace detail

// The header record "00".
namespace header {
inline constexpr Field kType{"record type", 1, 2, FieldKind::Type};
inline constexpr Field kErNum{"employer number", 3, 10, FieldKind::PlainText};
inline constexpr Field kErName{"employer name", 13, 30, FieldKind::Text};
inline constexpr Field kYear{"year", 43, 2, FieldKind::Whole};
inline constexpr Field kMonth{"month", 45, 2, FieldKind::Whole};

inline constexpr std::array kFields{kType, kErNum, kErName, kYear, kMonth};
inline constexpr std::size_t kLength = kMonth.end();
}  // namespace header

// The trailer record "99".
namespace trailer {
inline constexpr Field kType{"record type", 1, 2, FieldKind::Type};
inline constexpr Field kCount{"record count", 3, 4, FieldKind::Whole};
inline constexpr Field kPenaltyTotal{"penalty total", 7, 9, FieldKind::Hundredths};
inline constexpr Field kPaidTotal{"amount paid total", 16, 8, FieldKind::Hundredths};

inline constexpr std::array kFields{kType, kCount, kPenaltyTotal, kPaidTotal};
inline constexpr std::size_t kLength = kPaidTotal.end();
}  // namespace trailer

}  // namespace tav::records

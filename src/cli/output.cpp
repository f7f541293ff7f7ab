/*
 * Formats values for command output: messages with \r separators turned into lines, money for
 * people and for scripts, JSON string literals, and member numbers and names masked for display.
 */
#include "cli/output.h"

#include <cstdio>

#include "store/kor.h"
#include "text/strings.h"

namespace tav::cli {

std::string plainLines(std::string_view message) {
    std::string out(message);
    for (char& c : out)
        if (c == '\r') c = '\n';
    return out;
}

// With this pattern 1234.5 shows as 1,234.50; moneyJson's pattern gives 1234.50 with no
// separators.
std::string moneyText(text::Money amount) { return text::formatMoney(amount, "#,##0.00"); }

std::string moneyJson(text::Money amount) { return text::formatMoney(amount, "0.00"); }

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string printedKor(std::string_view digits) { return store::displayKorNo(digits); }

std::string maskedKor(std::string_view digits) {
    std::string shown = printedKor(digits);
    int keep = 4;
    // The walk goes from the end and skips dashes and spaces, so a shown "1234-5678-9" becomes
    // "****-*678-9".
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        // Whatever the field holds, only its last four characters show.
        if (*it == '-' || *it == ' ') continue;
        if (keep > 0)
            --keep;
        else
            *it = '*';
    }
    return shown;
}

std::string maskedName(std::string_view name) {
    std::string out;
    // Each word keeps its first character and a dot: "  Ana  de la Cruz" gives "A. d. l. C.". The
    // empty words that doubled spaces produce are skipped.
    for (const std::string& word : text::split(text::trim(name), ' ')) {
        if (word.empty()) continue;
        if (!out.empty()) out += ' ';
        out += text::left(word, 1) + ".";
    }
    return out;
}

}  // namespace tav::cli

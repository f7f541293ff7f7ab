/*
 * Keeps registry-like values in memory, keyed by root and by lower-cased key path and value name,
 * and reads them back as text. The setters encode strings with a trailing NUL and DWORDs as four
 * little-endian bytes, both through setValue. find folds its arguments the same way, so any mix of
 * case matches. readKeyValue drops one trailing NUL and turns a DWORD's bytes into decimal digits.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cctype>

namespace tav::platform {

namespace {

std::string folded(std::string s) {
    // The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Hex digits of each byte from the last to the first, read as one hex number, in decimal.
std::string littleEndianToDecimal(const std::vector<unsigned char>& bytes) {
    // Example: bytes 2C 01 are read as 0x012C; 0x01 gives digits {1}, then 1*256+44 = 300 leaves 0
    // with carry 30, pushed as 0 and 3, giving "300".
    std::vector<int> digits{0};  // decimal digits, least significant first
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        int carry = *it;
        for (int& d : digits) {
            const int v = d * 256 + carry;
            d = v % 10;
            carry = v / 10;
        }
        for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += static_cast<char>('0' + *it);
    return text;
}

}  // namespace

void Registry::setValue(RegRoot root, std::string key, std::string name, std::uint32_t type,
                        std::vector<unsigned char> data) {
    keys_[{static_cast<std::uint32_t>(root), folded(std::move(key))}][folded(std::move(name))] =
        Value{type, std::move(data)};
}

void Registry::setString(RegRoot root, std::string key, std::string name, const std::string& value) {
    std::vector<unsigned char> data(value.begin(), value.end());
    data.push_back(0);
    setValue(root, std::move(key), std::move(name), REG_SZ, std::move(data));
}

void Registry::setDword(RegRoot root, std::string key, std::string name, std::uint32_t value) {
    std::vector<unsigned char> data;
    // Byte i holds bits 8i to 8i+7, lowest first; 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(value >> (8 * i)));
    setValue(root, std::move(key), std::move(name), REG_DWORD, std::move(data));
}

const Registry::Value* Registry::find(RegRoot root, const std::string& key, const std::string& name) const {
    const auto values = keys_.find({static_cast<std::uint32_t>(root), folded(key)});
    if (values == keys_.end()) return nullptr;
    const auto found = values->second.find(folded(name));
    return found == values->second.end() ? nullptr : &found->second;
}

bool readKeyValue(const Registry& registry, RegRoot KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal) {
    constexpr std::size_t kBufferSize = 1024;
    const Registry::Value* value = registry.find(KeyRoot, KeyName, SubKeyRef);
    // A value longer than 1024 bytes is refused as a whole, never cut short.
    if (value == nullptr || value->data.size() > kBufferSize) {
        KeyVal.clear();
        return false;
    }
    std::vector<unsigned char> bytes = value->data;
    // Only one trailing NUL is removed; any earlier ones stay in the string.
    if (!bytes.empty() && bytes.back() == 0) bytes.pop_back();

    if (value->type == REG_SZ) {
        KeyVal.assign(bytes.begin(), bytes.end());
    } else if (value->type == REG_DWORD) {
        KeyVal = littleEndianToDecimal(bytes);
    }
    return true;
}

}  // namespace tav::platform

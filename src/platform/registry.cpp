#include "platform/registry.h"

#include <algorithm>
#include <cctype>

namespace tav::platform {

namespace {

std::string folded(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Hex digits of each byte from the last to the first, read as one hex number, in decimal.
std::string littleEndianToDecimal(const std::vector<unsigned char>& bytes) {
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
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(value >> (8 * i)));
    setValue(root, std::move(key), std::move(name), REG_DWORD, std::move(data));
}

long Registry::openKey(RegRoot root, const std::string& key, std::uint32_t accessMask, RegHandle& out) const {
    KeyId id{static_cast<std::uint32_t>(root), folded(key)};
    if (keys_.find(id) == keys_.end()) {
        out = RegHandle{};
        return ERROR_FILE_NOT_FOUND;
    }
    out = RegHandle{nextHandle_++};
    open_[out.id] = OpenKey{std::move(id), accessMask};
    return ERROR_SUCCESS;
}

long Registry::queryValue(RegHandle handle, const std::string& name, std::uint32_t& type,
                          std::vector<unsigned char>& buffer, std::uint32_t& size) const {
    const auto open = open_.find(handle.id);
    if (open == open_.end()) return ERROR_INVALID_HANDLE;
    if ((open->second.access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    const auto& values = keys_.at(open->second.key);
    const auto found = values.find(folded(name));
    if (found == values.end()) return ERROR_FILE_NOT_FOUND;

    const Value& value = found->second;
    type = value.type;
    size = static_cast<std::uint32_t>(value.data.size());
    if (value.data.size() > buffer.size()) return ERROR_MORE_DATA;
    std::copy(value.data.begin(), value.data.end(), buffer.begin());
    return ERROR_SUCCESS;
}

long Registry::closeKey(RegHandle handle) const {
    return open_.erase(handle.id) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

bool GetKeyValue(const Registry& registry, RegRoot KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal) {
    constexpr std::uint32_t kAccess = 0x2003F;
    RegHandle hKey;
    if (registry.openKey(KeyRoot, KeyName, kAccess, hKey) != ERROR_SUCCESS) {
        KeyVal.clear();
        registry.closeKey(hKey);
        return false;
    }

    std::vector<unsigned char> buffer(1024);
    std::uint32_t type = 0;
    std::uint32_t size = static_cast<std::uint32_t>(buffer.size());
    if (registry.queryValue(hKey, SubKeyRef, type, buffer, size) != ERROR_SUCCESS) {
        KeyVal.clear();
        registry.closeKey(hKey);
        return false;
    }

    buffer.resize(size);
    if (!buffer.empty() && buffer.back() == 0) buffer.pop_back();

    if (type == REG_SZ) {
        KeyVal.assign(buffer.begin(), buffer.end());
    } else if (type == REG_DWORD) {
        KeyVal = littleEndianToDecimal(buffer);
    }
    registry.closeKey(hKey);
    return true;
}

}  // namespace tav::platform

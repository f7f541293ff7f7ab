#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tav::platform {

// This system has no registry; the About box reads from this one, which the program (or a test)
// fills. Values keep the platform's types and byte layouts, which the look-up interprets.
enum class RegRoot : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

class Registry {
  public:
    void setValue(RegRoot root, std::string key, std::string name, std::uint32_t type,
                  std::vector<unsigned char> data);
    // Stores the bytes followed by a NUL, as the platform does for string values.
    void setString(RegRoot root, std::string key, std::string name, const std::string& value);
    // Stores four little-endian bytes.
    void setDword(RegRoot root, std::string key, std::string name, std::uint32_t value);

    struct Value {
        std::uint32_t type = 0;
        std::vector<unsigned char> data;
    };
    // Key paths and value names are matched without regard to case; nullptr when absent.
    const Value* find(RegRoot root, const std::string& key, const std::string& name) const;

  private:
    using KeyId = std::pair<std::uint32_t, std::string>;

    std::map<KeyId, std::map<std::string, Value>> keys_;
};

// Reads one value: strings as they are, DWORDs as decimal digits; other types leave KeyVal as
// passed and still succeed. On failure (no such key or value, or a value over the 1024 bytes the
// look-up offers) KeyVal is empty and the result false.
bool readKeyValue(const Registry& registry, RegRoot KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal);

}  // namespace tav::platform

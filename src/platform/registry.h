#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tav::platform {

// This system has no registry; the About box reads from this one, which the program (or a test)
// fills. Its calls keep the shape and the error codes of the platform calls they stand for.
enum class RegRoot : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_MORE_DATA = 234;

inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;

struct RegHandle {
    std::uint32_t id = 0;  // 0: not open
};

class Registry {
  public:
    void setValue(RegRoot root, std::string key, std::string name, std::uint32_t type,
                  std::vector<unsigned char> data);
    // Stores the bytes followed by a NUL, as the platform does for string values.
    void setString(RegRoot root, std::string key, std::string name, const std::string& value);
    // Stores four little-endian bytes.
    void setDword(RegRoot root, std::string key, std::string name, std::uint32_t value);

    // Key paths and value names are matched without regard to case.
    long openKey(RegRoot root, const std::string& key, std::uint32_t accessMask, RegHandle& out) const;
    // `buffer.size()` is the capacity offered; on success `size` is the number of bytes copied,
    // on ERROR_MORE_DATA the number that would be needed.
    long queryValue(RegHandle handle, const std::string& name, std::uint32_t& type,
                    std::vector<unsigned char>& buffer, std::uint32_t& size) const;
    long closeKey(RegHandle handle) const;

  private:
    struct Value {
        std::uint32_t type = 0;
        std::vector<unsigned char> data;
    };
    using KeyId = std::pair<std::uint32_t, std::string>;
    struct OpenKey {
        KeyId key;
        std::uint32_t access = 0;
    };

    std::map<KeyId, std::map<std::string, Value>> keys_;
    // Handles are bookkeeping, not content: opening and closing do not change what is stored.
    mutable std::map<std::uint32_t, OpenKey> open_;
    mutable std::uint32_t nextHandle_ = 1;
};

// Reads one value: strings as they are, DWORDs as decimal digits; other types leave KeyVal as
// passed and still succeed. On failure KeyVal is empty and the result false.
bool GetKeyValue(const Registry& registry, RegRoot KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal);

}  // namespace tav::platform

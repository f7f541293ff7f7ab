#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tav::cli {

// How a command ends.
enum class Exit { Done = 0, Refused = 1, Usage = 2 };

// Wrong usage: an unknown option, a missing value or argument. Exits 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A refusal: the message (lines joined by CR, as the screens show it) goes to standard error.
// Exits 1.
class Refused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The words after a command: options that take no value, options that take one, and the rest
// in order. "--help" is always known.
class Arguments {
  public:
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
              const std::set<std::string>& valued);

    bool help() const { return help_; }
    bool flag(const std::string& name) const { return flags_.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;
    // The value of an option that must be given; throws UsageError otherwise.
    std::string required(const std::string& name) const;
    const std::vector<std::string>& positional() const { return positional_; }
    // Throws UsageError unless exactly `count` positional arguments were given.
    void expectPositional(std::size_t count, const std::string& what) const;

  private:
    bool help_ = false;
    std::set<std::string> flags_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

}  // namespace tav::cli

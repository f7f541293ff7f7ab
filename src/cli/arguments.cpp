/*
 * Splits a command's words in one left-to-right pass into known flags, valued options with their
 * values, and positional arguments, and throws UsageError for any word it cannot place; the
 * accessors below only read what this pass stored.
 */
#include "cli/arguments.h"

namespace tav::cli {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
                     const std::set<std::string>& valued) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word is positional after "--", when it is shorter than two characters (so a lone "-"
        // stays positional), or when it does not start with a dash.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            positional_.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help_ = true;
        } else if (flags.count(word)) {
            flags_.insert(word);
        } else if (valued.count(word)) {
            // A valued option takes the next word whatever it is, even one starting with a dash,
            // and ++i skips that word so it is not parsed again; a second use of the same option
            // is refused rather than overwritten.
            if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
            if (values_.count(word)) throw UsageError(word + " is given twice");
            values_[word] = words[++i];
        } else {
            throw UsageError("unknown option \"" + word + "\"");
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Arguments::required(const std::string& name) const {
    if (auto v = value(name)) return *v;
    throw UsageError(name + " is required");
}

void Arguments::expectPositional(std::size_t count, const std::string& what) const {
    if (positional_.size() < count) throw UsageError("missing " + what);
    // With too many arguments the first extra one is named: count 1 with "a b" reports "b".
    if (positional_.size() > count) throw UsageError("unexpected argument \"" + positional_[count] + "\"");
}

}  // namespace tav::cli

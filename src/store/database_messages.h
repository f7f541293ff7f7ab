#pragma once

// What a screen or a command says when the loan database itself fails; the error follows.
namespace tav::store::messages {

inline constexpr const char* kNoDatabase = "The loan database could not be opened.\r";

}  // namespace tav::store::messages

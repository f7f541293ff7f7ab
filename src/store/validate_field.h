#pragma once

#include <functional>
#include <string>

#include "store/session.h"

namespace tav::store {

enum class FieldCheck {
    KorNo,     // the KOR-number field, shown as 00-0000000-0
    LoanType,  // must be given and must not be a number
};

// Checks a field of the File Update screen and leaves the result in session.validFlag; a field
// that fails is given the focus through `focus`. Shows no message: the caller decides.
void validateField(Session& session, FieldCheck check, const std::string& text,
                   const std::function<void()>& focus);

}  // namespace tav::store

/*
 * Runs one File Update field check, stores the result in session.validFlag, and calls focus only
 * when the check fails and a callback was given.
 */
#include "store/validate_field.h"

#include "store/kor.h"
#include "text/numeric.h"

namespace tav::store {

void validateField(Session& session, FieldCheck check, const std::string& text,
                   const std::function<void()>& focus) {
    bool valid = true;
    switch (check) {
        case FieldCheck::KorNo:
            valid = KorNo::parse(text).has_value();
            break;
        case FieldCheck::LoanType:
            // Empty or numeric text fails: "12" is rejected, while a word is accepted.
            valid = !text.empty() && !text::isNumeric(text);
            break;
    }
    session.validFlag = valid;
    if (!valid && focus) focus();
}

}  // namespace tav::store

#include "store/validate_field.h"

#include "text/numeric.h"
#include "text/strings.h"

namespace tav::store {

void ValidateField(Session& session, int option, forms::TextBox& field) {
    session.validFlag = true;
    const std::string& value = field.text();
    auto refuse = [&] {
        session.validFlag = false;
        field.setFocus();
    };
    if (option == 1) {
        if (text::length(value) < 10) refuse();
        std::string digits =
            text::substr(value, 0, 2) + text::substr(value, 3, 7) + text::substr(value, 11, 1);
        if (!text::isNumeric(digits)) refuse();
    } else if (option == 2) {
        if (value.empty()) refuse();
        if (text::isNumeric(value)) refuse();
    }
}

}  // namespace tav::store

#pragma once

#include "forms/textbox.h"
#include "store/session.h"

namespace tav::store {

// Checks a field of the File Update screen and leaves the result in session.validFlag; a field
// that fails gets the focus. Option 1: the KOR number shown as 00-0000000-0. Option 2: the loan
// type, which must be given and must not be a number. Shows no message: the caller decides.
void ValidateField(Session& session, int option, forms::TextBox& field);

}  // namespace tav::store

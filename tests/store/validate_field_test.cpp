/*
 * A parameterised test of validateField. For a KOR number or loan type check, validateField sets
 * session.validFlag to whether the text passes, and only on failure runs the callback, here one
 * that focuses the field. A scripted UI and a small form give a real focus to observe.
 */
#include "store/validate_field.h"

#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "support/scripted_ui.h"

namespace tav::store {
namespace {

class Fields : public forms::Form {
  public:
    explicit Fields(forms::Ui& ui) : Form(ui, "fieldsForm") {}
    forms::Button otherButton{*this, "otherButton"};
    forms::TextBox korNumberField{*this, "korNumberField"};
    forms::TextBox loanTypeField{*this, "loanTypeField"};
};

struct FieldCase {
    FieldCheck check;
    const char* text;
    bool valid;
};

// googletest calls PrintTo to show a parameter in failure messages and test names, instead of its
// raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << (c.check == FieldCheck::KorNo ? "KOR number" : "loan type") << " \"" << c.text << "\"";
}

class ValidateFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ValidateFieldTest, SetsTheFlagAndFocusesAFailingField) {
    const FieldCase& c = GetParam();
    testing::ScriptedUi ui;
    Fields form(ui);
    form.show();
    // The case's check picks which text box is filled and watched.
    forms::TextBox& field = c.check == FieldCheck::KorNo ? form.korNumberField : form.loanTypeField;
    field.setText(c.text);
    Session session;
    // The flag starts opposite to the expected result, so a pass proves validateField wrote it.
    session.validFlag = !c.valid;
    validateField(session, c.check, field.text(), [&] { field.setFocus(); });
    EXPECT_EQ(session.validFlag, c.valid) << c.text;
    // The field is active only for failing text, so the callback ran exactly when the check
    // failed.
    EXPECT_EQ(form.activeControl() == &field, !c.valid) << c.text;
}

// The dashed display form and the plain ten digits both pass, while letters, short text or empty
// text fail. "S" passes as a loan type, and "" or "5" fail.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateFieldTest,
                         ::testing::Values(FieldCase{FieldCheck::KorNo, "12-3456789-7", true},
                                           FieldCase{FieldCheck::KorNo, "1234567897", true},
                                           FieldCase{FieldCheck::KorNo, "12-345678", false},
                                           FieldCase{FieldCheck::KorNo, "", false},
                                           FieldCase{FieldCheck::KorNo, "12-34A6789-7", false},
                                           // ten characters, but not a whole number
                                           FieldCase{FieldCheck::KorNo, "12-3456789", false},
                                           FieldCase{FieldCheck::LoanType, "S", true},
                                           FieldCase{FieldCheck::LoanType, "", false},
                                           FieldCase{FieldCheck::LoanType, "5", false}));

}  // namespace
}  // namespace tav::store

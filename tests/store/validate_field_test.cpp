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
    explicit Fields(forms::Ui& ui) : Form(ui, "frmFields") {}
    forms::Button cmdOther{*this, "cmdOther"};
    forms::TextBox txtKORNo{*this, "txtKORNo"};
    forms::TextBox txtTAVLoanTyp{*this, "txtTAVLoanTyp"};
};

struct FieldCase {
    int option;
    const char* text;
    bool valid;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "option " << c.option << " \"" << c.text << "\"";
}

class ValidateFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ValidateFieldTest, SetsTheFlagAndFocusesAFailingField) {
    const FieldCase& c = GetParam();
    testing::ScriptedUi ui;
    Fields form(ui);
    form.show();
    forms::TextBox& field = c.option == 1 ? form.txtKORNo : form.txtTAVLoanTyp;
    field.setText(c.text);
    Session session;
    session.validFlag = !c.valid;
    ValidateField(session, c.option, field);
    EXPECT_EQ(session.validFlag, c.valid) << c.text;
    EXPECT_EQ(form.activeControl() == &field, !c.valid) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidateFieldTest,
                         ::testing::Values(FieldCase{1, "12-3456789-7", true},
                                           FieldCase{1, "12-345678", false}, FieldCase{1, "", false},
                                           FieldCase{1, "12-34A6789-7", false},
                                           FieldCase{1, "12-3456789", true}, FieldCase{2, "S", true},
                                           FieldCase{2, "", false}, FieldCase{2, "5", false}));

}  // namespace
}  // namespace tav::store

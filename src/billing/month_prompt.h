#pragma once

#include <optional>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/textbox.h"
#include "shell/context.h"
#include "store/session.h"

namespace tav::billing {

// Asks for the applicable month of payment (MMYYYY). On acceptance it stores applicMonth and
// appends the year's last two digits and the month to diskFileName.
class MonthPrompt : public forms::Form {
  public:
    explicit MonthPrompt(shell::Context& context);

    forms::Label monthLabel{*this, "monthLabel", "Enter Applicable Month of Payment (MMYYYY) :"};
    forms::TextBox monthField{*this, "monthField"};
    forms::Button okButton{*this, "okButton", "&Ok"};
    forms::Button cancelButton{*this, "cancelButton", "&Cancel"};

    void onMonthKey(int& KeyAscii);
    void validateMonth(bool& cancel);
    void onOk();
    void onCancel();

  protected:
    void onLoad() override;

  private:
    void refuse(const std::string& message);

    shell::Context& context_;
    bool changed_ = false;
    std::string startMonth_;
};

// Why an applicable month as typed (MMYYYY, a month 01 to 12) is refused; nullopt when it is
// accepted.
std::optional<std::string> applicableMonthRefusal(const std::string& typed);

// An accepted month kept for the run: applicMonth, and the year's last two digits and the month
// appended to diskFileName.
void setApplicableMonth(store::Session& session, const std::string& month);

// Asks the month the way every function that needs it does: while applicMonth is empty the
// prompt, titled `caption` (the opening menu's caption), opens modally again and again. Once a
// month has been given it holds for the rest of the run and nothing is shown.
void askApplicMonth(shell::Context& context, const std::string& caption);

}  // namespace tav::billing

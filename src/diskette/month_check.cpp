/*
 * Dry-runs the diskette writer over the loan rows with its output thrown away, so that every value
 * it refuses is collected through its callback instead of stopping the run, and adds warnings for
 * the clerk beside them. Each refusal is sorted by where it came from: a detail row, the header
 * while the writer is being built, or the trailer once finish() has returned its sums. Warnings
 * are judged on each row as carried, with member runs tracked by trimmed KOR number. The findings
 * then become a printable report, and checkBeforeReceipt decides from them whether generation may
 * go on.
 */
#include "diskette/month_check.h"

#include <exception>
#include <optional>
#include <set>

#include "diskette/disk_writer.h"
#include "diskette/generation_messages.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "records/diskette_file_writer.h"
#include "records/layout.h"
#include "shell/context.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "text/mask.h"
#include "text/money.h"
#include "text/strings.h"

namespace tav::diskette {

using forms::Align;
using forms::ReportItem;
using records::DetailRecord;

namespace {

// Amounts are shown with thousands separators and two decimals.
std::string amountText(text::Money m) { return text::formatMoney(m, "#,##0.00"); }

std::string loanOf(const DetailRecord& r) {
    // A date granted of "0" is dropped and the trim removes the space left behind, so loan type
    // "S" with date "0" gives "S".
    return text::trim(r.loantype + " " + (r.dategranted == "0" ? std::string() : r.dategranted));
}

// The KOR number is trimmed here, so the report and the member-run test see the same text.
CheckLine lineOf(const DetailRecord& r, std::string field, std::string value, std::string why) {
    return {text::trim(r.korno), memberName(r),    loanOf(r),
            std::move(field),    std::move(value), std::move(why)};
}

// The amount the writer named, and whether it is refused for its sign alone: the same amount
// turned positive would fit.
CheckLine detailRefusal(const std::string& field, const DetailRecord& r) {
    namespace d = records::detail;
    // A copy with the named amount negated, so that the writer's own fit test can say whether the
    // sign alone was the trouble.
    DetailRecord turned = r;
    std::string value;
    bool negative = false;
    if (field == d::kLoanAmount.name) {
        // The loan amount is a plain number, formatted with formatNumber, while penalty and amount
        // paid are Money values.
        value = text::formatNumber(r.loanamount, "#,##0.00");
        negative = r.loanamount < 0;
        turned.loanamount = -r.loanamount;
    } else if (field == d::kPenalty.name) {
        value = amountText(r.penaltyamount);
        negative = r.penaltyamount < text::Money();
        turned.penaltyamount = -r.penaltyamount;
    } else {
        value = amountText(r.amountpaid);
        negative = r.amountpaid < text::Money();
        turned.amountpaid = -r.amountpaid;
    }
    bool stillUnfit = false;
    // The turned copy is still unfit only if its unfit fields include the same field name.
    for (const records::Field* f : turned.unfitFields()) stillUnfit = stillUnfit || field == f->name;
    // Amount paid -50.00 turns to 50.00, which fits, giving the below-zero reason; -999,999,999.00
    // still fails when turned, and any positive refused amount gives the too-large reason.
    return lineOf(r, field, value, negative && !stillUnfit ? messages::kBelowZero : messages::kTooLarge);
}

CheckLine trailerRefusal(const std::string& field, const records::TrailerRecord& t) {
    namespace tr = records::trailer;
    // Header and totals lines carry no KOR number and no loan; the reason starts as too large.
    CheckLine line{{}, messages::kTotalsRow, {}, field, {}, messages::kTooLarge};
    // The count is always reported as too large.
    if (field == tr::kCount.name) {
        line.value = text::formatNumber(static_cast<double>(t.count), "#,##0");
        return line;
    }
    // Any trailer field other than the count and the penalty total is taken as the paid total.
    const text::Money amount = field == tr::kPenaltyTotal.name ? t.totalPenalty : t.totalPaid;
    line.value = amountText(amount);
    // A negative sum is called below zero without testing whether its positive form would fit.
    if (amount < text::Money()) line.why = messages::kBelowZero;
    return line;
}

CheckLine headerRefusal(const std::string& field, const CheckJob& job) {
    // Any header field other than the employer number is taken as the billing month, and the value
    // shown is the job's own text.
    const bool month = field != records::header::kErNum.name;
    return {{}, messages::kHeaderRow, {}, field, month ? job.applicMonth : job.erNum, messages::kNotInHeader};
}

// What the clerk should look at in one row as carried; `seenTypes` holds the member's loan types so far.
void warn(const DetailRecord& r, bool firstOfMember, std::set<std::string>& seenTypes,
          const text::Date& today, std::vector<CheckLine>& warnings) {
    const std::string kor = text::trim(r.korno);
    // Tested only on a member's first row, so a bad KOR number gives one warning for each run of
    // that member.
    if (firstOfMember && !store::isValidKorNumber(kor)) {
        const std::optional<int> expected = store::korCheckDigit(kor);
        // The wrong-check-digit message needs ten characters, a computable check digit and a final
        // digit; anything else is reported as not ten digits.
        const bool tenDigits = kor.size() == 10 && expected && kor.back() >= '0' && kor.back() <= '9';
        warnings.push_back(
            lineOf(r, records::detail::kKorno.name, store::displayKorNo(kor),
                   tenDigits ? messages::wrongCheckDigit(*expected) : messages::kNotTenDigits));
    }
    // A date that does not parse gives no warning.
    if (const std::optional<text::Date> granted = text::parseDate(r.dategranted); granted && *granted > today)
        warnings.push_back(
            lineOf(r, records::detail::kLoanDate.name, r.dategranted, messages::kLoanDateAhead));
    const std::string type = text::trim(r.loantype);
    // Empty types are skipped; a failed insert means this member already had the type.
    if (!type.empty() && !seenTypes.insert(type).second)
        warnings.push_back(lineOf(r, records::detail::kLoantype.name, type, messages::kSameTypeAgain));
}

}  // namespace

MonthCheck checkMonth(store::Database& db, const CheckJob& job) {
    MonthCheck check;
    std::vector<std::string> trailerFields;
    // Header refusals arrive while the writer's constructor runs, so this flag must be true until
    // it returns.
    bool inHeader = true;  // the writer checks the header as it is made
    records::DisketteFileWriter writer(
        [](std::string_view) {}, records::HeaderRecord::forMonth(job.erNum, job.erName, job.applicMonth),
        [&](const records::UnfitValue& unfit) {
            // A refusal carrying a record is a detail row's; otherwise the stage flag tells header
            // from trailer.
            if (unfit.record)
                check.refusals.push_back(detailRefusal(unfit.field, *unfit.record));
            else if (inHeader)
                check.refusals.push_back(headerRefusal(unfit.field, job));
            else
                trailerFields.push_back(unfit.field);  // valued once finish() returns the trailer
        });
    // From here on, a refusal without a record can only come from the trailer.
    inHeader = false;
    std::string member;
    bool first = true;
    std::set<std::string> seenTypes;
    forEachRowAsWritten(db, [&](const DetailRecord& row) {
        // The writer gets the row as stored, while the warnings judge its carried form.
        writer.add(row);
        const DetailRecord r = records::carried(row);
        // Members are told apart only by comparing with the previous row, so a member whose rows
        // are not adjacent starts a fresh set of seen types.
        const bool firstOfMember = first || text::trim(r.korno) != member;
        if (firstOfMember) seenTypes.clear();
        member = text::trim(r.korno);
        first = false;
        warn(r, firstOfMember, seenTypes, job.today, check.warnings);
    });
    // Trailer refusals reach the callback during finish(), before its sums are known here, so they
    // are valued after it returns.
    const records::TrailerRecord trailer = writer.finish();
    // Refusals end up ordered as header, then detail rows, then trailer.
    for (const std::string& field : trailerFields) check.refusals.push_back(trailerRefusal(field, trailer));
    return check;
}

forms::ReportDocument checkReport(const MonthCheck& check, std::string_view erName, std::string_view erNum,
                                  std::string_view applicMonth) {
    // These column keys must match the keys used in layOutTable below.
    forms::ReportData rows({"kind", "kor", "name", "loan", "field", "value", "why"});
    for (const auto* list : {&check.refusals, &check.warnings}) {
        // The list is told apart by its address, so refusals are labelled refused and warnings
        // warning.
        const char* kind = list == &check.refusals ? messages::kRefused : messages::kWarning;
        for (const CheckLine& l : *list)
            rows.addRow({kind, l.korno.empty() ? std::string() : store::displayKorNo(l.korno), l.name, l.loan,
                         l.field, l.value, l.why});
    }
    // The same owner line goes into both the title and the page footer.
    const std::string owner = "EMPLOYER NO : " + store::displayKorNo(erNum) +
                              "    BILLING MONTH : " + text::formatText(applicMonth, "00-0000");
    forms::ReportDocument doc;
    doc.caption = messages::kCheckCaption;
    // "\r" separates the title's lines; the verdict is built from the two counts.
    doc.title = std::string(messages::kCheckTitle) + "\r" + text::trim(erName) + "\r" + owner + "\r" +
                messages::checkVerdict(check.refusals.size(), check.warnings.size());

    // Letter paper's printable width, left to right.
    forms::layOutTable(doc, {1300, 480, true},
                       {{"Kind", "kind", 0, 750, Align::Left},
                        {"KOR Number", "kor", 770, 1100, Align::Left},
                        {"Employee Name", "name", 1890, 1900, Align::Left},
                        {"Loan", "loan", 3810, 850, Align::Left},
                        {"Field", "field", 4680, 1300, Align::Left},
                        {"Value", "value", 6000, 1100, Align::Right},
                        {"Why", "why", 7180, 2740, Align::Left}});

    doc.pageFooter.height = 360;
    // Owner text at the left of the footer, the page number right-aligned at the other end.
    doc.pageFooter.add(ReportItem::field("owner", {0, 60, 6000, 276}));
    doc.values["owner"] = owner;
    doc.pageFooter.add(ReportItem::pageNumber({6920, 60, 3000, 276}, "Page {page} of {pages}", Align::Right));
    // The rows are moved in last, after every use of them is done.
    doc.data = std::move(rows);
    return doc;
}

bool checkBeforeReceipt(shell::Context& context) {
    const store::Session& s = context.session;
    try {
        MonthCheck check;
        {
            // Opened in its own block, so the database goes out of scope before any report is
            // shown.
            store::Database db = store::openLoanDatabase(s.folders.program);
            const platform::DateTime now = context.clock.now();
            // Today is taken from the clock's date part only.
            check = checkMonth(db, {s.employerNumber, s.employerNameText, s.applicMonth,
                                    text::Date{now.year, now.month, now.day}});
        }
        // With no refusals and no warnings, the report is skipped and generation goes on.
        if (check.clean()) return true;
        forms::ReportDocument doc = checkReport(check, s.employerNameText, s.employerNumber, s.applicMonth);
        // Saved in the program folder under the caption as its name.
        doc.saveFolder = s.folders.program.string();
        doc.saveName = doc.caption;
        context.ui.showReport(doc);
        // Warnings alone do not stop generation; any refusal does.
        return check.writable();
    } catch (const std::exception& e) {
        // Any exception, a database error included, is shown and stops generation.
        context.ui.msgBox(std::string(messages::kCheckError) + "\r" + e.what());
        return false;
    }
}

}  // namespace tav::diskette

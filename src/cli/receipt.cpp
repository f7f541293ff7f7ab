/*
 * Turns the month and receipt options of a batch command into the values the generation screen
 * takes, refusing them with that screen's messages. readReceipt checks the SBR number, date and
 * amount, and the reconciling amount and its kind only when asked. reconcileReceipt then compares
 * the amount with the loan table's grand total and keeps the entries in the session.
 */
#include "cli/receipt.h"

#include "billing/month_prompt.h"
#include "diskette/generation_messages.h"
#include "diskette/reconcile.h"
#include "text/dates.h"
#include "text/mask.h"
#include "text/numeric.h"
#include "text/strings.h"

namespace tav::cli {

namespace {

constexpr std::size_t kSbrNumberLength = 8;

}  // namespace

std::string applicableMonth(const Arguments& args) { return applicableMonth(args.required("--month")); }

std::string applicableMonth(const std::string& t) {
    if (const std::optional<std::string> refusal = billing::applicableMonthRefusal(t)) throw Refused(*refusal);
    return t;
}

void setMonth(store::Session& session, const std::string& month) {
    billing::setApplicableMonth(session, month);
}

Receipt readReceipt(const Arguments& args, const platform::Clock& clock, bool withReconciling) {
    Receipt r;
    // The number is upper-cased before its length is checked.
    r.sbrNumber = text::toUpper(args.required("--sbr"));
    if (text::length(r.sbrNumber) > kSbrNumberLength)
        throw Refused("The SBR Number holds at most 8 characters.");
    const std::string date = args.required("--date");
    const diskette::DateCheck check = diskette::isValidSBRDate(date);
    if (!check.valid)
        throw Refused(check.notice ? check.notice->text + "\r" + diskette::messages::kInvalidDate
                                   : diskette::messages::kInvalidDate);
    const std::optional<text::Date> day = diskette::sbrDate(date);
    const platform::DateTime now = clock.now();
    // The future check applies only when sbrDate yields a day; it compares the day with the
    // clock's date.
    if (day && *day > text::Date{now.year, now.month, now.day})
        throw Refused(diskette::messages::kFutureDate);
    // An eight-character date is rewritten by reformatSBRDate; any other accepted form is kept as
    // typed.
    r.date = text::length(date) == 8 ? diskette::reformatSBRDate(date) : date;
    r.amount = text::trim(args.required("--amount"));
    if (!withReconciling) return r;

    const bool fee = args.flag("--fee");
    const bool misclassified = args.flag("--misclassified");
    if (fee && misclassified) throw UsageError("--fee and --misclassified exclude each other");
    if (auto recon = args.value("--reconciling")) r.reconciling = text::trim(*recon);
    // Without --reconciling the default "0.00" is checked, so the number check always runs.
    const std::optional<double> recon = text::toNumber(r.reconciling);
    if (!recon) throw Refused(diskette::messages::kInvalidReconAmount);
    // The two kinds are offered only for a reconciling amount above zero.
    if ((fee || misclassified) && *recon <= 0)
        throw UsageError("--fee and --misclassified go with a --reconciling amount above zero");
    r.collectionFee = fee;
    r.misclassified = misclassified;
    return r;
}

void reconcileReceipt(store::Database& db, const Receipt& receipt, store::Session& s) {
    const diskette::GrandTotal total = diskette::grandTotalOf(db);
    // The entries are stored before the check, so a refused receipt stays in the session with
    // balInd false.
    s.prevSBRNum = receipt.sbrNumber;
    s.prevSBRAmt = text::formatText(receipt.amount, "#######0.00");
    s.prevSBRRecon = receipt.reconciling;
    s.prevCollectionFee = receipt.collectionFee;
    s.prevMisclassified = receipt.misclassified;
    s.prevSBRDate = receipt.date;
    if (const std::optional<std::string> refusal = diskette::receiptRefusal(receipt.amount, std::nullopt, total)) {
        s.balInd = false;
        throw Refused(*refusal);
    }
    s.balInd = true;
}

}  // namespace tav::cli

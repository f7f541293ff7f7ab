/*
 * Lays out the Transmittal List as a report with a single data row. The employer block is the
 * report title above a centred heading. The detail band holds the labelled values, the
 * certification block, the receiving and return sections, the remarks lines and the check boxes.
 * Positions are in twips, 1440 to the inch, so kPageWidth's 10800 is 7.5 inches. Each field names
 * a column of the data row built at the end, so a field and its column must keep the same name.
 */
#include <string>

#include "reports/transmittal.h"
#include "store/kor.h"
#include "text/mask.h"
#include "shell/captions.h"

namespace tav::reports {

namespace {

using forms::Align;
using forms::ReportItem;

// Labels start at 144, colons at 3600 and values at 4032, with rows 288 apart, a fifth of an inch.
constexpr int kLabelLeft = 144;
constexpr int kColonLeft = 3600;
constexpr int kValueLeft = 4032;
constexpr int kRowHeight = 288;
constexpr int kPageWidth = 10800;  // between the margins of Letter paper
constexpr int kLineLeft = 2880;    // the signature lines of the receipt blocks
constexpr int kLineRight = 7200;
constexpr double kFormSize = 9;

// Every static text is set at 9 points, left-aligned unless the caller says otherwise.
ReportItem& text(forms::ReportBand& band, const char* text, forms::TwipsRect rect, bool bold = false,
                 Align alignment = Align::Left) {
    ReportItem& item = band.add(ReportItem::label(text, rect, alignment));
    item.font.size = kFormSize;
    item.font.bold = bold;
    return item;
}

void labelledRow(forms::ReportBand& band, int top, const char* label, const char* field,
                 std::string mask = {}) {
    // The label stops 72 twips short of the colon: 3600 - 144 - 72 = 3384 wide.
    text(band, label, {kLabelLeft, top, kColonLeft - kLabelLeft - 72, kRowHeight});
    text(band, ":", {kColonLeft, top, 200, kRowHeight});
    // The value is a bound field 4500 wide, bold, formatted by the mask when one is given.
    ReportItem& value =
        band.add(ReportItem::field(field, {kValueLeft, top, 4500, kRowHeight}, std::move(mask)));
    value.font.size = kFormSize;
    value.font.bold = true;
}

// "Received By" and three lines to sign on, each captioned beneath ("Printed Name" at `top` + 144,
// then every 576), the second and third with a colon of their own.
void receivedBy(forms::ReportBand& band, int top) {
    text(band, "Received By", {kLabelLeft, top, 2300, kRowHeight});
    // For a top of 5904, the colons sit at 5904, 6480 and 7056 and the lines at 6048, 6624 and
    // 7200, each with its caption 15 twips below.
    int lineTop = top + 144;
    for (const char* caption : {"Printed Name", "Signature", "Date"}) {
        text(band, ":", {2592, lineTop - 144, 200, kRowHeight});
        band.add(ReportItem::line(kLineLeft, lineTop, kLineRight, lineTop));
        ReportItem& under = band.add(ReportItem::label(
            caption, {kLineLeft, lineTop + 15, kLineRight - kLineLeft, 240}, Align::Center));
        under.font.size = 8;
        lineTop += 576;
    }
}

}  // namespace

forms::ReportDocument transmittalReport(std::string title, const TransmittalRow& row) {
    forms::ReportDocument doc;
    doc.caption = "Transmittal Report";
    doc.title = std::move(title);

    doc.reportHeader.height = 1080;
    // The title spans the page less 144 on each side, 10512 wide and as tall as the band.
    doc.reportHeader.add(ReportItem::title({kLabelLeft, 0, kPageWidth - 2 * kLabelLeft, 1080})).font.size =
        kFormSize;

    doc.pageHeader.height = 300;
    ReportItem& heading =
        doc.pageHeader.add(ReportItem::label(shell::captions::kTransmittalList, {0, 0, kPageWidth, 300}, Align::Center));
    heading.font.size = 12;
    heading.font.bold = true;

    forms::ReportBand& form = doc.detail;
    // The band is 11520 twips, eight inches. The check boxes at 11232, 288 high, end exactly at
    // its bottom.
    form.height = 11520;
    labelledRow(form, 144, "File Name   (XXXXYYMM)", "filname");
    labelledRow(form, 432, "ER ID No.", "erid");
    labelledRow(form, 720, "Billing Month (MM-YYYY)", "applicmonth");
    labelledRow(form, 1008, "Total No. of Records", "totrec");
    text(form, "Remittance", {kLabelLeft, 1728, 3000, kRowHeight}, true);
    // The display mask adds thousands separators to the "0.00" text the data row holds.
    labelledRow(form, 2160, "Total Amount Paid", "totamtpd", "#,##0.00");
    labelledRow(form, 2448, "Trans/SBR No. (Attached 2 photocopies)", "sbrno");
    labelledRow(form, 2736, "Date Paid", "datepd");

    constexpr int kSignLeft = 6480;
    constexpr int kSignWidth = 3744;
    text(form, "CERTIFIED CORRECT:", {kSignLeft, 3744, kSignWidth, kRowHeight}, true);
    form.add(ReportItem::line(kSignLeft, 4305, kSignLeft + kSignWidth, 4305));
    text(form, "Company Authorized Representative", {kSignLeft, 4320, kSignWidth, kRowHeight}, false,
         Align::Center);
    text(form, "(Signed Over Printed Name)", {kSignLeft, 4608, kSignWidth, kRowHeight}, false, Align::Center);

    // A heavy full-width rule separates the employer's part from the receiving staff's part.
    form.add(ReportItem::line(0, 5184, kPageWidth, 5184)).penWidth = 20;
    text(form, "To Be Filled Up By KOR Personnel", {kLabelLeft, 5472, 5000, kRowHeight}, true);
    receivedBy(form, 5904);

    text(form, "Remarks :", {kLabelLeft, 7632, 1200, kRowHeight});
    // The first remarks line starts after the label at 1300. All three end at 10080.
    form.add(ReportItem::line(1300, 7860, kLineRight + 2880, 7860));
    form.add(ReportItem::line(kLabelLeft, 8148, kLineRight + 2880, 8148));
    form.add(ReportItem::line(kLabelLeft, 8436, kLineRight + 2880, 8436));

    text(form, "Diskette Returned To ER:", {kLabelLeft, 8784, 3500, kRowHeight}, true);
    receivedBy(form, 9216);

    text(form, "Other Documents : ", {kLabelLeft, 10944, 1800, kRowHeight});
    text(form, "(Specify)", {1944, 10944, 1400, kRowHeight});
    struct Box {
        int left;
        const char* caption;
    };
    // Each box is 288 square, with its caption 432 to its right.
    for (Box b : {Box{576, "Diskette"}, Box{2736, "Invalid Entries"}, Box{5184, "Transmittal/Receipts"}}) {
        form.add(ReportItem::checkBox({b.left, 11232, 288, 288}));
        text(form, b.caption, {b.left + 432, 11250, 2200, kRowHeight});
    }

    doc.data = forms::ReportData(
        {"erid", "applicmonth", "sbrno", "filname", "totrec", "totamtpd", "datepd", "prinstat"});
    // The values follow the column order above. The month goes through the 00-0000 mask to match
    // the MM-YYYY label.
    doc.data.addRow({store::displayKorNo(row.eridnum), text::formatText(row.applicmon, "00-0000"), row.sbrno,
                     row.filname, std::to_string(row.totrec), text::formatMoney(row.totamtpd, "0.00"),
                     row.datepd, std::to_string(row.prinstat)});
    return doc;
}

}  // namespace tav::reports

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <string>

#include "forms/report_layout.h"
#include "qt/pdf_text.h"
#include "qt/report_painter.h"
#include "reports/employee_list.h"

namespace tav::qt {
namespace {

constexpr const char* kWidest = "999,999.00";
// The listing's loan amount box, from the paper's left edge (half an inch of margin).
constexpr double kAmountLeftPt = (720 + 5403) / 20.0;
constexpr double kAmountRightPt = (720 + 5403 + 804) / 20.0;

forms::ReportDocument listingWith(const std::string& loanAmount) {
    reports::EmployeeListing rows;
    rows.rows = forms::ReportData(
        {"krno", "empeename", "loantype", "dategranted", "lnamt", "penamt", "pdamt", "remarks"});
    rows.rows.addRow({"12-3456789-7", "SURNAME, GIVEN M.", "S", "01/15/05", loanAmount, "0.00", "10.00", ""});
    return reports::employeeListReport("ACME", std::move(rows));
}

TEST(ReportFace, ArialIsDrawnInAFaceWithArialsWidths) {
    QString face = reportFaceFor("Arial");
    EXPECT_TRUE(face == "Liberation Sans" || face == "Arimo" || face.startsWith("Nimbus Sans"))
        << face.toStdString();
    // Arial's digits advance 0.556 em, its comma and point 0.278.
    QFont font(face);
    font.setPixelSize(2000);
    font.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF metrics(font);
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("0")), 1112, 2);
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral(",")), 556, 2);
}

TEST(ReportFace, TheListingsPdfUsesTheArialTwinAndTheWidestAmountFitsItsBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString pdf = dir.filePath("listing.pdf");
    exportReportPdf(listingWith(kWidest), pdf);

    QString fonts = runTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QRegularExpression("LiberationSans|Arimo|NimbusSans"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains("DejaVu")) << fonts.toStdString();

    // Each word with its box in points: <word xMin="..." yMin="..." xMax="..." yMax="...">999,999.00</word>
    QString words = runTool("pdftotext", {"-bbox", pdf, "-"});
    QRegularExpression amount(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>999,999\\.00<"));
    QRegularExpressionMatch m = amount.match(words);
    ASSERT_TRUE(m.hasMatch()) << words.toStdString();
    EXPECT_GE(m.captured(1).toDouble(), kAmountLeftPt - 0.05) << "the first digit leaves its box";
    EXPECT_LE(m.captured(2).toDouble(), kAmountRightPt + 0.05);
}

// The leftmost column of dark pixels within rows [top, bottom), or -1.
int leftmostInk(const QImage& image, int top, int bottom) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

// The preview's zoom steps and a few between them: a right-aligned amount that fits its box, and
// one in a box narrower than the amount (stepped down to fit it), must show every digit at each
// of them.
TEST(ReportFace, EveryZoomShowsTheWholeAmount) {
    forms::ReportFont font;
    QFont qfont(reportFaceFor(font.family));
    qfont.setPixelSize(qRound(font.size * forms::kTwipsPerPoint));
    qfont.setHintingPreference(QFont::PreferNoHinting);
    const double textWidth = QFontMetricsF(qfont).horizontalAdvance(QString::fromLatin1(kWidest));

    struct Box {
        const char* what;
        int width;
    };
    const Box boxes[] = {{"the listing's box", 804}, {"a box too narrow", static_cast<int>(textWidth) - 60}};
    // A box too narrow takes the amount a point smaller at a time until it fits (not below 6).
    auto widthAt = [](double points) {
        QFont smaller(reportFaceFor(forms::ReportFont().family));
        smaller.setPixelSize(qRound(points * forms::kTwipsPerPoint));
        smaller.setHintingPreference(QFont::PreferNoHinting);
        return QFontMetricsF(smaller).horizontalAdvance(QString::fromLatin1(kWidest));
    };
    const double zooms[] = {0.5, 0.64, 0.8, 1.0, 1.25, 1.28, 1.5625, 1.95, 2.44, 3.05};
    for (const Box& box : boxes) {
        forms::ReportItem item =
            forms::ReportItem::label(kWidest, {2000, 200, box.width, 276}, forms::Align::Right);
        forms::ReportPage page;
        page.items.push_back({&item, item.rect, kWidest});
        double points = font.size;
        double drawnWidth = textWidth;
        while (drawnWidth > box.width && points > 6) drawnWidth = widthAt(--points);
        ASSERT_LE(drawnWidth, box.width) << "the amount fits once stepped down";
        const double textLeft = item.rect.right() - drawnWidth;
        for (double zoom : zooms) {
            SCOPED_TRACE(std::string(box.what) + " at " + std::to_string(zoom));
            const double dpi = 96 * zoom;
            const double scale = dpi / forms::kTwipsPerInch;
            QImage image(static_cast<int>(3600 * scale), static_cast<int>(600 * scale), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::TextAntialiasing);
                paintReportPage(painter, page, dpi, dpi);
            }
            int ink = leftmostInk(image, 0, image.height());
            ASSERT_GE(ink, 0) << "nothing painted";
            // The first digit's stem sits a little right of the text's start, never right of a
            // tenth of its width.
            EXPECT_LE(ink, std::ceil((textLeft + drawnWidth / 20) * scale) + 1) << "the first digit is cut";
            EXPECT_GE(ink, std::floor(textLeft * scale) - 1);
        }
    }
}

}  // namespace
}  // namespace tav::qt

#include "qt/report_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <array>
#include <memory>
#include <vector>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.h"
#include "qt/control_widgets.h"
#include "qt/text_advances.h"

namespace tav::qt {

namespace {

using forms::ReportItemKind;

// The reports are designed in Arial, which a Linux desktop rarely has. Its metric twins
// (fonts-liberation2 is a dependency of the package) keep every column as designed; failing
// them, DejaVu Sans narrowed towards Arial's widths.
struct Face {
    QString family;
    int stretch = QFont::Unstretched;
};

bool isArialLike(const QString& family) {
    return family.compare(u"Arial", Qt::CaseInsensitive) == 0 ||
           family.compare(u"Helvetica", Qt::CaseInsensitive) == 0;
}

Face installedFace(const std::string& requested) {
    static QHash<QString, Face> known;
    QString family = QString::fromStdString(requested);
    auto found = known.constFind(family);
    if (found != known.constEnd()) return *found;
    Face face{family};
    if (!QFontDatabase::hasFamily(family) && isArialLike(family)) {
        face = {QStringLiteral("DejaVu Sans"), QFont::SemiCondensed};
        for (const char* twin : {"Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(twin))) {
                face = {QString::fromLatin1(twin)};
                break;
            }
    }
    known.insert(family, face);
    return face;
}

}  // namespace

QString reportFaceFor(const std::string& family) { return installedFace(family).family; }

namespace {

QFont fontFor(const forms::ReportFont& f) {
    Face face = installedFace(f.family);
    QFont font(face.family);
    font.setStretch(face.stretch);
    // The painter works in twips, so the size is given in twips too (20 to the point).
    font.setPixelSize(std::max(1, qRound(f.size * forms::kTwipsPerPoint)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool sameFont(const forms::ReportFont& a, const forms::ReportFont& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// The title lines end in CR, as the reports build them; a lone CR is a line break here too.
// A tab becomes blanks up to the next column of eight: Qt's own tab expansion drops the text
// after a tab that is followed by blanks, which is how the report titles are built.
QString reportText(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    if (text.contains(u'\t')) {
        QString expanded;
        qsizetype column = 0;
        for (QChar c : text) {
            if (c == u'\t') {
                qsizetype blanks = 8 - column % 8;
                expanded += QString(blanks, u' ');
                column += blanks;
                continue;
            }
            expanded += c;
            column = c == u'\n' ? 0 : column + 1;
        }
        text = expanded;
    }
    return text;
}

// The advances of a font on a kind of device stay known from page to page: a long listing
// changes its font on every page, and measuring each character again was a page's cost.
Advances& knownAdvances(const QFont& font, const forms::ReportFont& f, QPaintDevice* device) {
    struct Known {
        forms::ReportFont font;
        int deviceType, dpiX, dpiY;
        std::unique_ptr<Advances> advances;
    };
    thread_local std::vector<Known> known;
    const int type = device->devType(), dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    for (Known& k : known)
        if (sameFont(k.font, f) && k.deviceType == type && k.dpiX == dpiX && k.dpiY == dpiY) return *k.advances;
    known.push_back({f, type, dpiX, dpiY, std::make_unique<Advances>(font, device)});
    return *known.back().advances;
}

bool isPlainLine(const QString& text) { return !text.contains(u'\n'); }

QRect toRect(const forms::TwipsRect& r) { return {r.left, r.top, r.width, r.height}; }

qreal alignedLeft(const forms::ReportItem& item, const forms::TwipsRect& r, qreal width) {
    if (item.alignment == forms::Align::Right) return r.right() - width;
    if (item.alignment == forms::Align::Center) return r.left + (r.width - width) / 2;
    return r.left;
}

constexpr double kSmallestPoints = 6;

// A value wider than its box (a name filling the file's 32 characters) would cover the column
// beside it: its font steps down a point at a time, as the windows' labels do, and below 6
// points it is cut at the last character that ends inside the box. A right-aligned value is an
// amount, which is never cut: a wrong figure is worse than a crowded one (the listing's boxes
// hold the largest amounts whole at their own size).
void drawNarrowed(QPainter& painter, const forms::ReportItem& item, const forms::TwipsRect& r, QString text,
                  qreal baseline) {
    const QFont designed = painter.font();
    forms::ReportFont smaller = item.font;
    QFont font = designed;
    qreal width = 0;
    do {
        smaller.size = std::max(kSmallestPoints, std::ceil(smaller.size) - 1);
        font = fontFor(smaller);
        width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    } while (width > r.width && smaller.size > kSmallestPoints);
    if (width > r.width && item.alignment != forms::Align::Right) {
        const QFontMetricsF metrics(font, painter.device());
        while (!text.isEmpty() && width > r.width) {
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
            width = metrics.horizontalAdvance(text);
        }
    }
    painter.setFont(font);
    painter.drawText(QPointF(alignedLeft(item, r, width), baseline), text);
    painter.setFont(designed);
}

}  // namespace

void paintReportPage(QPainter& painter, const forms::ReportPage& page, double dpiX, double dpiY) {
    painter.save();
    painter.scale(dpiX / forms::kTwipsPerInch, dpiY / forms::kTwipsPerInch);
    painter.setBrush(Qt::NoBrush);
    const forms::ReportFont* current = nullptr;
    constexpr int kTextPen = -2;
    Advances* metrics = nullptr;  // of the current font, set with it
    int pen = -1;
    for (const forms::PlacedItem& placed : page.items) {
        const forms::ReportItem& item = *placed.item;
        const forms::TwipsRect& r = placed.rect;
        if (item.kind == ReportItemKind::Line || item.kind == ReportItemKind::CheckBox) {
            if (pen != item.penWidth) {
                pen = item.penWidth;
                painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            }
            if (item.kind == ReportItemKind::Line) {
                painter.drawLine(r.left, r.top, r.right(), r.bottom());
            } else {
                painter.drawRect(toRect(r));
                if (item.checked) {
                    painter.drawLine(r.left, r.top, r.right(), r.bottom());
                    painter.drawLine(r.left, r.bottom(), r.right(), r.top);
                }
            }
            continue;
        }
        if (placed.text.empty()) continue;
        if (current == nullptr || !sameFont(*current, item.font)) {
            painter.setFont(fontFor(item.font));
            metrics = &knownAdvances(painter.font(), item.font, painter.device());
            current = &item.font;
        }
        if (pen != kTextPen) {
            pen = kTextPen;
            painter.setPen(Qt::black);
        }
        QString text = reportText(placed.text);
        // Most items are one short line that fits: placed by its width, without a text layout,
        // which is most of the cost of a long listing.
        if (!item.wordWrap && isPlainLine(text)) {
            qreal width = metrics->width(text);
            const qreal baseline = r.top + metrics->ascent();
            if (width > r.width) {
                drawNarrowed(painter, item, r, text, baseline);
                continue;
            }
            painter.drawText(QPointF(alignedLeft(item, r, width), baseline), text);
            continue;
        }
        // Titles and wrapped captions are laid out whole, as designed.
        int flags = static_cast<int>(horizontal(item.alignment)) | Qt::AlignTop | Qt::TextDontClip;
        if (item.wordWrap) flags |= Qt::TextWordWrap;
        painter.drawText(toRect(r), flags, text);
    }
    painter.restore();
}

forms::PageSetup reportPageSetup(const QPageLayout& layout) {
    QSizeF points = layout.fullRectPoints().size();
    forms::PageSetup setup;
    setup.width = qRound(points.width() * forms::kTwipsPerPoint);
    setup.height = qRound(points.height() * forms::kTwipsPerPoint);
    return setup;
}

Painted paintReport(const forms::ReportDocument& document, QPagedPaintDevice& device, double dpiX,
                    double dpiY, int firstPage, int lastPage, const PageProgress& progress) {
    forms::ReportLayout layout(document, reportPageSetup(device.pageLayout()));
    if (lastPage <= 0 || lastPage > layout.pageCount()) lastPage = layout.pageCount();
    firstPage = std::max(firstPage, 1);
    const int total = std::max(0, lastPage - firstPage + 1);
    Painted painted;
    if (progress && !progress(0, total)) return {0, false};
    QPainter painter;
    if (!painter.begin(&device)) throw std::runtime_error("The report cannot be printed on this device.");
    for (int n = firstPage; n <= lastPage; ++n) {
        if (n > firstPage) device.newPage();
        // One page at a time: a long listing never holds more than a page of placed items.
        paintReportPage(painter, layout.page(n), dpiX, dpiY);
        ++painted.pages;
        if (progress && !progress(painted.pages, total)) {
            painted.complete = false;
            break;
        }
    }
    painter.end();
    return painted;
}

namespace {

// QPdfWriter's bytes go to the atomic writer: a temporary file beside the target, renamed over
// it only once the whole PDF is there.
class AtomicDevice : public QIODevice {
  public:
    explicit AtomicDevice(platform::AtomicFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    const std::string& failure() const { return failure_; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!failure_.empty()) return -1;
        try {
            file_.write(std::string_view(data, static_cast<std::size_t>(size)));
        } catch (const std::exception& e) {
            failure_ = e.what();
            return -1;
        }
        return size;
    }

  private:
    platform::AtomicFile& file_;
    std::string failure_;
};

}  // namespace

bool exportReportPdf(const forms::ReportDocument& document, const QString& path,
                     const PageProgress& progress) {
    const std::filesystem::path target = path.toStdString();
    try {
        // Members' data: only the owner reads the PDF, whatever stood at the name before.
        platform::AtomicFile file(target, 0600);
        AtomicDevice device(file);
        bool complete = false;
        {
            QPdfWriter writer(&device);
            // Device units of a twip each, so no scaling is needed and nothing is rounded.
            writer.setResolution(forms::kTwipsPerInch);
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
            writer.setTitle(QString::fromStdString(document.caption));
            writer.setCreator(QStringLiteral("KOR TAV"));
            complete =
                paintReport(document, writer, writer.logicalDpiX(), writer.logicalDpiY(), 1, 0, progress)
                    .complete;
        }
        if (!device.failure().empty()) throw std::runtime_error(device.failure());
        // Stopped: the temporary file goes, and whatever stood at the name stays as it was.
        if (!complete) return false;
        file.commit();
        return true;
    } catch (const std::system_error& e) {
        throw std::runtime_error("Cannot write " + path.toStdString() + ": " + e.code().message());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("Cannot write " + path.toStdString() + ": " + e.what());
    }
}

}  // namespace tav::qt

#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>

namespace tav::qt {

// A poppler tool's standard output; a failure to run it fails the test.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfPageText(const QString& pdf, int page) {
    QString n = QString::number(page);
    return runTool("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"});
}

// What one page of a PDF must and must not show.
struct PageExpectation {
    int page;
    QStringList present;
    QStringList absent;
};

inline void expectPageTexts(const QString& pdf, std::initializer_list<PageExpectation> pages) {
    for (const PageExpectation& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        QString text = pdfPageText(pdf, p.page);
        for (const QString& s : p.present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
        for (const QString& s : p.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << " in\n" << text.toStdString();
    }
}

}  // namespace tav::qt

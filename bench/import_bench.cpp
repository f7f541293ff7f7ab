// Times the billing import (Rest_Back) into a fresh database for files of N detail lines.
// Usage: import_bench [N ...]   (default: 10000 100000)

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/context.h"
#include "app/screens.h"
#include "billing/rest_back.h"
#include "forms/ui.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "records/detail_record.h"
#include "records/header_record.h"
#include "store/schema.h"
#include "store/session.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

constexpr const char* kEmployer = "1234567897";
constexpr const char* kTitle = "Copy Billing Records";

// Records what the import would show the user.
class RecordingUi : public forms::Ui {
  public:
    forms::Answer msgBox(const std::string& text, forms::Buttons, forms::Icon, const std::string&) override {
        messages.push_back(text);
        return forms::Answer::OK;
    }
    void showModal(forms::Form&) override {}
    void show(forms::Form&) override {}
    void formClosed(forms::Form&) override {}
    void showReport(const forms::ReportDocument&) override {}

    std::vector<std::string> messages;
};

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes a billing file line by line, names, dates and amounts varied.
void writeBillingFile(const fs::path& file, long lines) {
    static const char* surnames[] = {"DELA CRUZ", "SANTOS", "PEÑA", "O'NEIL", "REYES", "BAUTISTA", "GARCIA"};
    static const char* given[] = {"JUAN", "MARIA", "JOSÉ", "PATRICK", "ANA", "ROBERTO", "LUZ"};
    std::ofstream out(file, std::ios::binary);
    out << records::HeaderRecord::forMonth(kEmployer, "ACME TRADING", "062004").format() << "\r\n";
    records::DetailRecord r;
    for (long i = 0; i < lines; ++i) {
        char korno[24];
        std::snprintf(korno, sizeof korno, "%010ld", 100000000L + i * 7);
        char date[48];
        std::snprintf(date, sizeof date, "%02ld/%02ld/%02ld", i % 12 + 1, i % 28 + 1, i % 100);
        r.korno = korno;
        r.surname = surnames[i % 7];
        r.givenname = given[(i / 7) % 7];
        r.midinit = std::string(1, static_cast<char>('A' + i % 26));
        r.loantype = i % 3 == 0 ? "C" : "S";
        r.dategranted = i % 10 == 0 ? "0" : date;
        r.loanamount = static_cast<double>(1000 + (i * 37) % 90000);
        r.penaltyamount = static_cast<double>((i * 13) % 10000) / 100.0;
        r.amountpaid = static_cast<double>((i * 101) % 500000) / 100.0;
        r.remarks = i % 50 == 0 ? "H" : i % 77 == 0 ? "T" : " ";
        out << r.format() << "\r\n";
    }
    out << "99" << std::string(22, '0') << "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000};

    const fs::path root = fs::temp_directory_path() / ("kortav-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "empdet.txt", std::ios::binary)
        << kEmployer << ":ACME TRADING:" << std::string(30, ' ') << ": :\r\n";

    RecordingUi ui;
    store::Session session;
    session.folders = {root, root, root};
    platform::SystemClock clock;
    platform::Registry registry;
    app::Screens screens;
    app::Context context{ui, session, clock, registry, screens};
    screens.bind(context);

    std::printf("peak memory before any import: %.1f MB\n", peakKilobytes() / 1024.0);
    int failures = 0;
    for (long n : sizes) {
        const std::string name = "BILL" + std::to_string(n) + ".TXT";
        writeBillingFile(root / name, n);
        fs::remove(root / store::kDatabaseFileName);
        session.strCurPath = root.string();
        session.strFileName = name;
        session.chooserMode = 1;
        ui.messages.clear();

        const auto start = std::chrono::steady_clock::now();
        billing::Rest_Back(context, kTitle);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        const std::string last = ui.messages.empty() ? "(no message)" : ui.messages.back();
        const bool ok = last == std::string(kTitle) + " Done.";
        failures += ok ? 0 : 1;
        std::printf("%8ld lines  %7.3f s  %10.0f lines/s  peak memory %6.1f MB  database %6.1f MB  %s\n", n,
                    seconds, n / seconds, peakKilobytes() / 1024.0,
                    fs::file_size(root / store::kDatabaseFileName) / (1024.0 * 1024.0),
                    ok ? "ok" : last.c_str());
        fs::remove(root / name);
    }
    fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}

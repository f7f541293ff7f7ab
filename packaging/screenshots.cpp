// kortav_screenshots OUTDIR: the pictures of the AppStream data, taken by the program itself from
// a demonstration month: a made-up employer and made-up members imported into a fresh program
// folder, each window shown by the real front end and grabbed as a PNG into OUTDIR. Run it on the
// offscreen platform so no desktop's theme or fonts change the pictures:
//   QT_QPA_PLATFORM=offscreen build/packaging/kortav_screenshots packaging/screenshots
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/menu_navigation.h"
#include "billing/import.h"
#include "billing/kept_tables.h"
#include "diskette/receipt_screen.h"
#include "forms/keys.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "qt/qt_ui.h"
#include "records/detail_record.h"
#include "records/header_record.h"
#include "records/trailer_record.h"
#include "shell/context.h"
#include "shell/screens.h"
#include "store/employer_file.h"
#include "store/kor.h"
#include "store/schema.h"
#include "store/session.h"
#include "update/file_update.h"

namespace fs = std::filesystem;
using namespace tav;

namespace {

// The demonstration month's day, so the pictures do not change with the day they are taken.
class DemonstrationClock : public platform::Clock {
  public:
    platform::DateTime now() const override { return {2026, 12, 7, 9, 5, 0}; }
};

// A KOR number with its check digit, from the nine digits before it.
std::string korNumber(const std::string& nine) {
    for (char check = '0'; check <= '9'; ++check)
        if (store::isValidKorNumber(nine + check)) return nine + check;
    throw std::runtime_error("no check digit makes " + nine + " a KOR number");
}

struct Member {
    const char* digits;
    const char* surname;
    const char* givenName;
    const char* initial;
    const char* loanType;
    const char* granted;  // MM/DD/YY
    double amount;
    std::int64_t paidCents;
};

// Made-up people: any likeness to a real member is chance.
const std::vector<Member> kMembers = {
    {"210400117", "BAUTISTA", "LIZA", "M", "S", "03/15/25", 30000, 125000},
    {"210400245", "CRUZ", "RAMON", "D", "S", "06/02/25", 45000, 187500},
    {"210400389", "DIMAGIBA", "ELENA", "T", "H", "11/20/24", 120000, 310000},
    {"210400412", "ESPIRITU", "MIGUEL", "A", "S", "01/08/26", 20000, 90000},
    {"210400556", "FLORENTINO", "ROSA", "P", "S", "09/30/25", 35000, 145000},
    {"210400673", "GALVEZ", "TEODORO", "", "H", "04/17/24", 150000, 402500},
    {"210400791", "HIZON", "CARMEN", "S", "S", "07/11/25", 25000, 104200},
};

constexpr const char* kEmployerNumber = "000777012";

// The billing file the agency would send for the month, as the import reads it.
fs::path writeBillingFile(const fs::path& folder, const std::string& employer) {
    const fs::path file = folder / "DEMO1226.TXT";
    std::ofstream out(file, std::ios::binary);
    out << records::HeaderRecord::forMonth(employer, "SAMPLE MANUFACTURING CORP.", "122026").format() << "\r\n";
    records::TrailerRecord trailer;
    for (const Member& m : kMembers) {
        records::DetailRecord r;
        r.korno = korNumber(m.digits);
        r.surname = m.surname;
        r.givenname = m.givenName;
        r.midinit = m.initial;
        r.loantype = m.loanType;
        r.dategranted = m.granted;
        r.loanamount = m.amount;
        r.amountpaid = text::Money::fromCents(m.paidCents);
        out << r.format() << "\r\n";
        ++trailer.count;
        trailer.totalPaid += r.amountpaid;
    }
    out << trailer.format() << "\r\n";
    return file;
}

struct Picture {
    QPixmap pixmap;
    fs::path file;
};

Picture take(QWidget* window, const fs::path& file) {
    if (window == nullptr) throw std::runtime_error("no window for " + file.string());
    return {window->grab(), file};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kortav_screenshots OUTDIR\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    QApplication application(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("kortav-demonstration-" + std::to_string(::getpid()));
    int status = 0;
    std::vector<Picture> pictures;
    // The demonstration month is one no window questions: a message box means it went wrong.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&status] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "kortav_screenshots: a message box said: %s\n", qPrintable(box->text()));
            status = 1;
            box->done(0);
        }
    });
    answerer.start(50);
    try {
        fs::create_directories(out);
        fs::remove_all(root);
        store::Session session;
        session.folders = {root / "program", root / "program", root / "A"};
        for (const fs::path& folder : {session.folders.program, session.folders.diskette})
            fs::create_directories(folder);
        const std::string employer = korNumber(kEmployerNumber);
        store::EmployerFile(session.folders.program)
            .write(employer + ":SAMPLE MANUFACTURING CORP.:100 DEMONSTRATION AVENUE:SAMPLE CITY:555-0100");
        DemonstrationClock clock;
        {
            store::Database db = store::openLoanDatabase(session.folders.program);
            const billing::ImportResult imported =
                billing::importLoanFile(db, writeBillingFile(session.folders.diskette, employer),
                                        store::ChooserMode::CopyBilling, employer);
            if (imported.kind != billing::ImportResult::Kind::Done)
                throw std::runtime_error("the demonstration month was refused: " + imported.message);
        }

        platform::Registry registry;
        shell::Screens screens;
        qt::QtUi ui([&screens] { screens.collectGarbage(); });
        app::MenuNavigation navigation;
        shell::Context context{ui, session, clock, registry, screens, navigation};
        screens.bind(context);
        navigation.bind(context);

        auto& menu = screens.get<app::MainMenu>();
        ui.dispatch([&menu] { menu.show(); });
        pictures.push_back(take(ui.windowOf(menu), out / "main-menu.png"));

        // As File Maintenance opens it: the menu's caption and header, the month where the time stands.
        session.applicMonth = "122026";
        update::FileUpdateScreen update{context};
        ui.dispatch([&] {
            update.load();
            update.caption = menu.caption;
            update.header.dateLabel.caption = menu.header.dateLabel.caption;
            update.header.timeLabel.caption = session.applicMonth;
            update.header.employerNameLabel.caption = menu.header.employerNameLabel.caption;
            update.header.employerAddressLabel.caption = menu.header.employerAddressLabel.caption;
            update.show();
        });
        ui.dispatch([&update] { update.onNext(); });
        ui.dispatch([&update] { update.onNext(); });
        pictures.push_back(take(ui.windowOf(update), out / "file-update.png"));
        ui.dispatch([&update] { update.unload(); });
        ui.dispatch([&menu] { menu.unload(); });

        diskette::ReceiptScreen receipt{context};
        ui.dispatch([&receipt] {
            static_cast<forms::Form&>(receipt).show();
            for (const char* entry : {"TR261207", "12072026", "13642.00"}) {
                receipt.typeText(entry);
                receipt.pressKey(forms::key::Return);
            }
        });
        pictures.push_back(take(ui.windowOf(receipt), out / "receipt.png"));
        ui.dispatch([&receipt] { receipt.unload(); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kortav_screenshots: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(root);
    // Written only when every window came up as it should.
    for (const Picture& picture : status == 0 ? pictures : std::vector<Picture>{}) {
        if (!picture.pixmap.save(QString::fromStdString(picture.file.string()), "PNG")) {
            std::fprintf(stderr, "kortav_screenshots: could not write %s\n", picture.file.c_str());
            return 1;
        }
        std::printf("%s\n", picture.file.c_str());
    }
    return status;
}

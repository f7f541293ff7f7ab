// The least a Qt Widgets program does to show a window: the yardstick bench/startup.sh measures
// the program's start-up against, started the same way. Prints the moment its window is up
// (nanoseconds since the epoch) and quits.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window("KOR TAV");
    window.show();
    QTimer::singleShot(0, [] {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// Does ThreadSanitizer still see the starting thread correctly after a
// program was started with QProcess? Arguments: "alone" or "busy" (a second
// thread runs while the program starts), then "guarded" (two threads write a
// counter under one mutex: nothing to report) or "racy" (the same writes
// without the mutex: one race to report). ctest checks the output.
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

struct TCounter {
    std::mutex lock;
    bool guarded = true;
    int count = 0;

    void Reset()
    {
        if (!guarded) {
            count = 0;
            return;
        }
        std::lock_guard<std::mutex> guard(lock);
        count = 0;
    }
    void Add()
    {
        if (!guarded) {
            ++count;
            return;
        }
        std::lock_guard<std::mutex> guard(lock);
        ++count;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tsan_spawn_check alone|busy guarded|racy\n");
        return 2;
    }
    std::atomic<bool> stopOther{false};
    std::thread other;
    if (args[1] == QLatin1String("busy"))
        other = std::thread([&] {
            while (!stopOther.load(std::memory_order_relaxed))
                std::this_thread::yield();
        });
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    if (!child.waitForFinished(10000)) {
        std::fprintf(stderr, "/bin/true did not run: %s\n", qPrintable(child.errorString()));
        return 2;
    }

    // The order is forced by relaxed flags, which order nothing for the
    // sanitizer: the mutex alone makes the guarded writes safe.
    TCounter counter;
    counter.guarded = args[2] == QLatin1String("guarded");
    std::atomic<int> step{0};
    std::thread writer([&] {
        while (step.load(std::memory_order_relaxed) == 0)
            std::this_thread::yield();
        counter.Add();
        step.store(2, std::memory_order_relaxed);
    });
    counter.Reset();
    step.store(1, std::memory_order_relaxed);
    writer.join();
    stopOther = true;
    if (other.joinable())
        other.join();
    std::printf("spawn check done\n");
    return 0;
}

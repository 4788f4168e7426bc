// Background work begun on another CPU than its creator's, free to go to any of the creator's CPUs
// once running, and always done, whether waited for or not.
#include <atomic>
#include <chrono>
#include <thread>

#include <QtTest>

#include <sched.h>

#include "system/background_thread.h"

using namespace kvr;

namespace {

cpu_set_t allowedCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

// The first `count` CPUs this thread may use, or fewer when it has fewer.
cpu_set_t firstCpus(const cpu_set_t& allowed, int count) {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
        }
    }
    return chosen;
}

// Confines the test's thread to some CPUs for a scope, then gives back what it had.
class ConfinedTo {
public:
    explicit ConfinedTo(const cpu_set_t& cpus) : m_before(allowedCpus()) {
        sched_setaffinity(0, sizeof cpus, &cpus);
    }
    ConfinedTo(const ConfinedTo&) = delete;
    ConfinedTo& operator=(const ConfinedTo&) = delete;
    ~ConfinedTo() { sched_setaffinity(0, sizeof m_before, &m_before); }

private:
    cpu_set_t m_before;
};

}  // namespace

class TestBackgroundThread : public QObject {
    Q_OBJECT

private slots:
    void creatorWithTwoCpus_workBeginsOnTheOtherAndMayThenUseBoth();
    void creatorWithOneCpu_workIsDoneThere();
    void notWaitedFor_destructionWaitsForTheWork();
};

void TestBackgroundThread::creatorWithTwoCpus_workBeginsOnTheOtherAndMayThenUseBoth() {
    const cpu_set_t two = firstCpus(allowedCpus(), 2);
    if (CPU_COUNT(&two) < 2) {
        QSKIP("this machine gives the test one CPU");
    }
    const ConfinedTo confined(two);
    // Busy when the thread is made, as the window's thread is: the work must not wait for it.
    const int creatorCpu = sched_getcpu();
    cpu_set_t duringWork;
    CPU_ZERO(&duringWork);
    std::atomic<bool> done = false;
    BackgroundThread thread([&] {
        sched_getaffinity(0, sizeof duringWork, &duringWork);
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!done && std::chrono::steady_clock::now() < deadline) {
    }
    thread.wait();
    QVERIFY2(done, "the work was not done while its creator kept its CPU");
    QVERIFY(thread.startedOn() >= 0);
    QVERIFY(thread.startedOn() != creatorCpu);
    QVERIFY(CPU_ISSET(thread.startedOn(), &two));
    QVERIFY(CPU_EQUAL(&duringWork, &two));
}

void TestBackgroundThread::creatorWithOneCpu_workIsDoneThere() {
    const cpu_set_t one = firstCpus(allowedCpus(), 1);
    const ConfinedTo confined(one);
    int runs = 0;
    BackgroundThread thread([&] { ++runs; });
    thread.wait();
    thread.wait();
    QCOMPARE(runs, 1);
    QVERIFY(CPU_ISSET(thread.startedOn(), &one));
}

void TestBackgroundThread::notWaitedFor_destructionWaitsForTheWork() {
    std::atomic<bool> done = false;
    {
        const BackgroundThread thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
        });
    }
    QVERIFY(done);
}

QTEST_GUILESS_MAIN(TestBackgroundThread)
#include "tst_background_thread.moc"

// Moving a background thread off its creator's CPU: what the thread may run on afterwards is what
// it was allowed before, and a thread allowed one CPU, or asked about no CPU it has, stays put.
#include <QtTest>

#include <sched.h>

#include "link/qt/cpu_placement.h"

using namespace kvr;

namespace {

cpu_set_t allowedCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    return allowed;
}

void allowOnly(const cpu_set_t& cpus) {
    QVERIFY(sched_setaffinity(0, sizeof cpus, &cpus) == 0);
}

// The test thread's own CPUs, given back at the end of each case.
class AffinityRestorer {
public:
    AffinityRestorer() : m_cpus(allowedCpus()) {}
    ~AffinityRestorer() { sched_setaffinity(0, sizeof m_cpus, &m_cpus); }
    AffinityRestorer(const AffinityRestorer&) = delete;
    AffinityRestorer& operator=(const AffinityRestorer&) = delete;

private:
    cpu_set_t m_cpus;
};

}  // namespace

class TestCpuPlacement : public QObject {
    Q_OBJECT

private slots:
    void leaveCpu_givesBackEveryCpuTheThreadHad();
    void leaveCpu_withNowhereElseToGo_staysPut_data();
    void leaveCpu_withNowhereElseToGo_staysPut();
};

void TestCpuPlacement::leaveCpu_givesBackEveryCpuTheThreadHad() {
    const cpu_set_t before = allowedCpus();
    if (CPU_COUNT(&before) < 2) {
        QSKIP("this machine gives the test one CPU");
    }
    const int cpu = currentCpu();
    QVERIFY(cpu >= 0);
    leaveCpu(cpu);
    const cpu_set_t after = allowedCpus();
    QVERIFY(CPU_EQUAL(&before, &after));
}

void TestCpuPlacement::leaveCpu_withNowhereElseToGo_staysPut_data() {
    QTest::addColumn<int>("cpuAsked");
    QTest::addColumn<bool>("pinnedToOne");
    QTest::newRow("the only CPU allowed") << 0 << true;
    QTest::newRow("unknown CPU") << -1 << false;
    QTest::newRow("beyond every CPU") << CPU_SETSIZE << false;
    QTest::newRow("a CPU the thread may not use") << 1 << true;
}

void TestCpuPlacement::leaveCpu_withNowhereElseToGo_staysPut() {
    QFETCH(int, cpuAsked);
    QFETCH(bool, pinnedToOne);
    const AffinityRestorer restorer;
    const int cpu = currentCpu();
    QVERIFY(cpu >= 0);
    if (pinnedToOne) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        allowOnly(one);
        // Rows name CPUs relative to the one the thread is pinned to: 0 is it, 1 is another.
        cpuAsked = cpuAsked == 0 ? cpu : cpu + 1;
    }
    const cpu_set_t before = allowedCpus();
    leaveCpu(cpuAsked);
    const cpu_set_t after = allowedCpus();
    QVERIFY(CPU_EQUAL(&before, &after));
    if (pinnedToOne) {
        QCOMPARE(currentCpu(), cpu);
    }
}

QTEST_GUILESS_MAIN(TestCpuPlacement)
#include "tst_cpu_placement.moc"

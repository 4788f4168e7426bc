// Moving a background thread off its creator's CPU: what the thread may run on afterwards is what
// it was allowed before.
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

}  // namespace

class TestCpuPlacement : public QObject {
    Q_OBJECT

private slots:
    void leaveCpu_givesBackEveryCpuTheThreadHad();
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

QTEST_GUILESS_MAIN(TestCpuPlacement)
#include "tst_cpu_placement.moc"

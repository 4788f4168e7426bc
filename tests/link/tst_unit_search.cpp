// Asking every port at once, on a fake port list: which port is chosen, how each asked port ended
// and what it answered, and which ports did not open, for the scan's search (until the unit is
// chosen) and for a listing of every port (until every port has ended).
#include <memory>
#include <string>
#include <vector>

#include <QtTest>

#include "link/command_channel.h"
#include "link/unit_search.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/qt_text.h"

using namespace kvr;
using namespace kvr::test;

Q_DECLARE_METATYPE(kvr::UnitSearchWait)

namespace {

QString endingName(PortAsked::Ending ending) {
    switch (ending) {
        case PortAsked::Ending::Unfinished:
            return "Unfinished";
        case PortAsked::Ending::Reply:
            return "Reply";
        case PortAsked::Ending::TimedOut:
            return "TimedOut";
        case PortAsked::Ending::PortError:
            return "PortError";
    }
    return {};
}

}  // namespace

class TestUnitSearch : public QObject {
    Q_OBJECT

private slots:
    void askedTogether_eachPortEndsAsTheWaitAllows_data();
    void askedTogether_eachPortEndsAsTheWaitAllows();
};

void TestUnitSearch::askedTogether_eachPortEndsAsTheWaitAllows_data() {
    QTest::addColumn<UnitSearchWait>("wait");
    QTest::addColumn<int>("decidedAfterTicks");
    // Per asked port, in list order: "index ending reply" (ticks from the start to its end).
    QTest::addColumn<QStringList>("asked");
    // The ports left open when the search returns, for the session to take.
    QTest::addColumn<QList<int>>("setAside");

    QTest::newRow("until chosen: the ports after the unit are not waited for")
        << UnitSearchWait::UntilChosen << 5
        << QStringList{"0 Reply 5 KVR-4100 v1.30\r\nOK\r\n", "2 Unfinished 0 ", "3 Unfinished 0 ",
                       "4 Unfinished 0 "}
        << QList<int>{0};
    QTest::newRow("every port: a later answer, an answer otherwise and a time-out are all in")
        << UnitSearchWait::ForEveryPort << 60
        << QStringList{"0 Reply 5 KVR-4100 v1.30\r\nOK\r\n", "2 Reply 30 OK\r\n", "3 TimedOut 60 ",
                       "4 Reply 40 KVR-4100 v1.20\r\nOK\r\n"}
        << QList<int>{};
}

void TestUnitSearch::askedTogether_eachPortEndsAsTheWaitAllows() {
    QFETCH(UnitSearchWait, wait);
    QFETCH(int, decidedAfterTicks);
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, setAside);

    // A unit, a port that will not open, a device that answers otherwise, a silent one, and a
    // second unit that answers after the first.
    FakeClock clock;
    FakePort port(clock, {"ttyUnit", "ttyGone", "ttyOther", "ttySilent", "ttyLater"});
    port.refuseOpen = {1};
    OpenFailure gone;
    gone.reason = OpenFailure::Reason::NoSuchFile;
    gone.port = "/dev/ttyGone";
    port.openFailures[1] = gone;
    const QMap<int, QPair<int, std::string>> answers{
        {0, {5, "KVR-4100 v1.30\r\nOK\r\n"}},
        {2, {30, "OK\r\n"}},
        {4, {40, "KVR-4100 v1.20\r\nOK\r\n"}},
    };
    port.onWrite = [&](int index, std::string_view /*bytes*/) {
        if (answers.contains(index)) {
            port.feedWriterAfter(answers[index].first * Clock::kTick, answers[index].second);
        }
    };
    const Clock::Duration start = clock.now();
    const auto ticksSinceStart = [&](Clock::Duration at) {
        return QString::number((at - start) / Clock::kTick);
    };

    const std::unique_ptr<PortProbes> probes = port.probes();
    const UnitSearchResult result =
        searchForUnit(*probes, clock, static_cast<int>(port.names.size()), "ver?\r",
                      CommandChannel::kSendCmdWOAuthTimeoutTicks, wait);

    QCOMPARE(result.foundAt, 0);
    QCOMPARE(ticksSinceStart(result.decidedAt), QString::number(decidedAfterTicks));
    QStringList seen;
    for (const PortAsked& one : result.asked) {
        const bool ended = one.ending != PortAsked::Ending::Unfinished;
        seen << QString::number(one.index) + " " + endingName(one.ending) + " " +
                    (ended ? ticksSinceStart(one.endedAt) : QString("0")) + " " +
                    qs(one.reply.text());
    }
    QCOMPARE(seen, asked);
    // The port that did not open keeps its place in the list and its reason.
    QCOMPARE(result.notOpened.size(), std::size_t{1});
    QCOMPARE(result.notOpened[0].index, 1);
    QCOMPARE(result.notOpened[0].why.reason, OpenFailure::Reason::NoSuchFile);
    QCOMPARE(qs(result.notOpened[0].why.port), QString("/dev/ttyGone"));
    // Every port that opened is closed when the search returns, but a unit's port while the scan
    // waits for its choice: that one stays open, set aside.
    for (const int index : {0, 2, 3, 4}) {
        const bool keptOpen = setAside.contains(index);
        QCOMPARE(qsList(port.events).contains("probe close " + QString::number(index)), !keptOpen);
        QCOMPARE(qsList(port.events).contains("probe set aside " + QString::number(index)),
                 keptOpen);
    }
}

QTEST_GUILESS_MAIN(TestUnitSearch)
#include "tst_unit_search.moc"

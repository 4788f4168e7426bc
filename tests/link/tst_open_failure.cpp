// Why a port did not open: the reason read from the device node, and the text the user reads.
#include <fstream>
#include <string>

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "link/open_failure.h"
#include "support/qt_text.h"

using namespace kvr;
using kvr::test::qs;

namespace {

// A pseudo-terminal whose slave node the test may re-own; closed with the test.
struct Pty {
    // The path is filled in only when the master was opened, granted and unlocked; after a failure
    // it stays empty, which is what the tests check. O_NOCTTY keeps the terminal from becoming the
    // test's controlling one.
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
            // Copied into a string at once, because ptsname may return a static buffer that its
            // next call overwrites.
            path = ::ptsname(master);
        }
    }
    ~Pty() {
        if (master >= 0) {
            ::close(master);
        }
    }
    // Held open for the life of the object, since the slave node goes away with its master; -1
    // means there is nothing to close.
    int master = -1;
    std::string path;
};

}  // namespace

class TestOpenFailure : public QObject {
    Q_OBJECT

private slots:
    void text_namesPortAndReason_data();
    void text_namesPortAndReason();
    void scanText_namedPortsFirstEachPortOnce();
    void diagnose_readsTheNode_data();
    void diagnose_readsTheNode();
    void diagnose_deniedNodeReadsOwnerGroupAndMode();
};

// The reason travels as an int, a type that Qt's test columns know without registration. Whether
// the node is known is a column of its own, because permission denied reads differently with and
// without it.
void TestOpenFailure::text_namesPortAndReason_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("nodeKnown");
    QTest::addColumn<QString>("expected");

    using R = OpenFailure::Reason;
    QTest::newRow("no such file")
        << int(R::NoSuchFile) << false << false
        << "Cannot open serial port /dev/ttyUSB0: no such file or device.";
    QTest::newRow("named with --port, no such file")
        << int(R::NoSuchFile) << true << false
        << "Cannot open serial port /dev/ttyUSB0 (named with --port): no such file or device.";
    QTest::newRow("not a terminal")
        << int(R::NotATerminal) << false << false
        << "Cannot open serial port /dev/ttyUSB0: not a terminal (not a serial device).";
    // The advice itself is the node's: tst_access_advice holds its rows.
    QTest::newRow("permission denied, the node's advice")
        << int(R::PermissionDenied) << true << true
        << "Cannot open serial port /dev/ttyUSB0 (named with --port): permission denied.\nTo allow "
           "it, add your user to the group uucp, then log out and in again:\nsudo usermod -aG "
           "uucp bob";
    QTest::newRow("permission denied, node out of sight: no group guessed")
        << int(R::PermissionDenied) << false << false
        << "Cannot open serial port /dev/ttyUSB0: permission denied.\nAn administrator can give "
           "your user access, for example with a udev rule.";
    QTest::newRow("other, in the system's words")
        << int(R::Other) << false << false
        << "Cannot open serial port /dev/ttyUSB0: Device or resource busy.";
    QTest::newRow("opened: nothing to say") << int(R::None) << false << false << "";
}

void TestOpenFailure::text_namesPortAndReason() {
    QFETCH(int, reason);
    QFETCH(bool, named);
    QFETCH(bool, nodeKnown);
    QFETCH(QString, expected);
    OpenFailure failure;
    failure.reason = static_cast<OpenFailure::Reason>(reason);
    failure.port = "/dev/ttyUSB0";
    failure.named = named;
    if (nodeKnown) {
        // Owner, group, group id and mode. Mode 0660 lets the group read and write, so joining
        // uucp is enough and the expected advice names that group.
        failure.node = DeviceNode{"root", "uucp", 14, 0660};
    }
    failure.user = "bob";
    // Set for every row, although only the row for Other expects it: the remaining rows show that
    // the system's words stay out of their texts.
    failure.systemText = "Device or resource busy";
    QCOMPARE(qs(openFailureText(failure)), expected);
}

void TestOpenFailure::scanText_namedPortsFirstEachPortOnce() {
    const auto failure = [](std::string port, bool named) {
        OpenFailure f;
        f.reason = OpenFailure::Reason::NoSuchFile;
        f.port = std::move(port);
        f.named = named;
        return f;
    };
    const auto line = [](const QString& port, bool named) {
        return "Cannot open serial port " + port + (named ? " (named with --port)" : "") +
               ": no such file or device.";
    };
    // The system lists the named port as well; seven more ports than fit on the message box.
    std::vector<OpenFailure> failures{failure("/dev/ttyUSB0", true), failure("/dev/ttyS0", false),
                                      failure("/dev/ttyUSB0", false), failure("/dev/pts/9", true)};
    for (int i = 1; i <= 7; ++i) {
        failures.push_back(failure("/dev/ttyS" + std::to_string(i), false));
    }

    // Eleven entries name ten different ports. Both named ports come first although /dev/pts/9
    // stands fourth in the list, the second ttyUSB0 is dropped, and the text ends after six lines,
    // leaving out ttyS4 to ttyS7.
    QCOMPARE(qs(scanFailureText(failures)).split('\n'),
             (QStringList{line("/dev/ttyUSB0", true), line("/dev/pts/9", true),
                          line("/dev/ttyS0", false), line("/dev/ttyS1", false),
                          line("/dev/ttyS2", false), line("/dev/ttyS3", false)}));
    QCOMPARE(qs(namedPortFailureText(failures)).split('\n'),
             (QStringList{line("/dev/ttyUSB0", true), line("/dev/pts/9", true)}));
    failures.erase(failures.begin());
    // With the first entry gone, the list starts ttyS0, ttyUSB0, pts/9, so index 2 is the other
    // named port. The unnamed ttyUSB0 stays, and it must not count as named.
    failures.erase(failures.begin() + 2);
    QCOMPARE(qs(namedPortFailureText(failures)), QString());
}

void TestOpenFailure::diagnose_readsTheNode_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reason");

    using R = OpenFailure::Reason;
    // A kind is either a keyword that the test turns into a path or, as with /dev/null, the path
    // itself.
    QTest::newRow("missing path") << "missing" << int(R::NoSuchFile);
    QTest::newRow("path through a file") << "through-file" << int(R::NoSuchFile);
    QTest::newRow("regular file") << "file" << int(R::NotATerminal);
    QTest::newRow("folder") << "folder" << int(R::NotATerminal);
    QTest::newRow("character device, no terminal") << "/dev/null" << int(R::NotATerminal);
    // A terminal that opens: the serial library's own reason is all there is.
    QTest::newRow("a terminal") << "pty" << int(R::Other);
}

void TestOpenFailure::diagnose_readsTheNode() {
    QFETCH(QString, kind);
    QFETCH(int, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string file = dir.filePath("not-a-port.txt").toStdString();
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the diagnosis. It is read back at the end to show that diagnosing a path does not write to
    // it or truncate it.
    std::ofstream(file) << "keep me\n";
    Pty pty;
    QVERIFY(!pty.path.empty());

    std::string path = kind.toStdString();
    if (kind == "missing") {
        path = dir.filePath("ttyKVR-missing").toStdString();
    } else if (kind == "through-file") {
        // A regular file used as a folder: the system reports "not a directory" here, not "no such
        // file", yet the reason expected is the same.
        path = file + "/tty";
    } else if (kind == "file") {
        path = file;
    } else if (kind == "folder") {
        path = dir.path().toStdString();
    } else if (kind == "pty") {
        path = pty.path;
    }

    const OpenFailure failure = diagnoseOpenFailure(path, "Qt's reason");
    QCOMPARE(int(failure.reason), reason);
    QCOMPARE(failure.port, path);
    const QString text = qs(openFailureText(failure));
    // The colon directly after the path also shows that a fresh diagnosis is not marked as named
    // with --port.
    QVERIFY2(text.startsWith(qs("Cannot open serial port " + path + ": ")), qPrintable(text));
    if (kind == "pty") {
        QCOMPARE(qs(failure.systemText), QString("Qt's reason"));
    }
    std::ifstream in(file);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), std::string("keep me\n"));
}

// Becoming nobody cannot be undone in this process, so a forked child does it and sends its
// findings back through a pipe as one line of text. The parent alone makes the test's comparisons.
void TestOpenFailure::diagnose_deniedNodeReadsOwnerGroupAndMode() {
    // Root opens anything, so the check runs in a child that has become `nobody`.
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) {
        QSKIP("needs root to become nobody");
    }
    const group* owner = ::getgrnam("dialout");
    // Without a dialout group the node goes to group 0, and the expected name is looked up to
    // match.
    const gid_t gid = owner ? owner->gr_gid : 0;
    const QString groupName = owner ? "dialout" : qs(::getgrgid(0)->gr_name);
    Pty pty;
    QVERIFY(!pty.path.empty());
    QCOMPARE(::chown(pty.path.c_str(), 0, gid), 0);
    // Read and write for root and the group, nothing for others. The child gives up its extra
    // groups, so it falls under others and is denied.
    QCOMPARE(::chmod(pty.path.c_str(), 0660), 0);

    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    const uid_t uid = nobody->pw_uid;
    const gid_t nobodyGroup = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The order matters: the groups can be changed only while the process is still root, so
        // the user id goes last.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(uid) != 0) {
            ::_exit(2);
        }
        const OpenFailure failure = diagnoseOpenFailure(pty.path, {});
        // A missing node becomes question marks, so the comparison in the parent fails with
        // readable text.
        const DeviceNode node = failure.node.value_or(DeviceNode{"?", "?", 1, 1});
        // The mode is written in decimal, so 0660 appears as 432; the expected text uses
        // QString::number, which does the same.
        const std::string text = std::to_string(int(failure.reason)) + "|" + node.owner + "|" +
                                 node.group + "|" + std::to_string(node.gid) + "|" +
                                 std::to_string(node.mode) + "|" + failure.user;
        // The child leaves through _exit, so its copies of the test's objects are not destroyed.
        // Status 2 means the change of user failed, 3 an incomplete write.
        const bool written =
            ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    char buffer[256] = {};
    // The parent has closed its own write end, so a child that exits without writing ends this
    // read with 0 instead of blocking it. One byte less than the buffer keeps the closing zero.
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(n > 0);
    QCOMPARE(QString::fromLatin1(buffer),
             QString::number(int(OpenFailure::Reason::PermissionDenied)) + "|root|" + groupName +
                 "|" + QString::number(gid) + "|" + QString::number(0660) + "|" +
                 qs(nobody->pw_name));
}

QTEST_GUILESS_MAIN(TestOpenFailure)
#include "tst_open_failure.moc"

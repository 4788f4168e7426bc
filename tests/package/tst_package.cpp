// The Debian package as users install it, built by cpack from this build tree: Debian's own
// checker accepts it, it holds the programs and their desktop files, its validators pass, it
// depends on the Qt 6 runtime, and its manual pages name every option the programs' help names.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "version.h"

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

// Waits for the start and for the end separately, so that a tool that is not installed is told
// apart from one that fails. The time limit, four minutes by default, covers the second wait. On
// both early returns exitCode keeps its initial -1 and err holds the reason, so a check for 0
// fails with a useful text.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 240'000) {
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted()) {
        result.err = program + QStringLiteral(": cannot start (is it installed?)");
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        result.err = program + QStringLiteral(": timed out");
        return result;
    }
    // After a crash exitCode() has no valid meaning, so -1 replaces it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Long and short options as a reader meets them: "--port", "-h"; roff writes a dash as "\-".
QSet<QString> optionsNamedIn(QString text) {
    // Must come before the matching: a page writes "\-\-port", in which the pattern would find no
    // option.
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The part in front refuses a dash that follows a letter, digit, underscore or other dash, so
    // "read-only" does not yield "-only" and "--port" is found once, as a whole. The match ends
    // before "=", so "--port=NAME" counts as "--port".
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z0-9-]*"));
    QSet<QString> found;
    for (const auto& match : option.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

}  // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileName_isDebianNameVersionArchitecture();
    void lintian_reportsNoErrorOrWarning();
    void contents_holdWhatUsersNeed_data();
    void contents_holdWhatUsersNeed();
    void control_namesSectionMaintainerDescriptionAndQtRuntime();
    void desktopEntryAndMetainfo_passTheirValidators();
    void manualPages_nameEveryHelpOption_data();
    void manualPages_nameEveryHelpOption();

private:
    // Removes the folder when the test object goes; m_package and m_root are paths inside it.
    QTemporaryDir m_work;
    QString m_package;
    QString m_root;  // the package unpacked
};

void TestPackage::initTestCase() {
    QVERIFY(m_work.isValid());
    const QString output = m_work.filePath(QStringLiteral("out"));
    // The build tree is already built; cpack only installs it into its staging folder and packs.
    const Run cpack =
        run(QStringLiteral(KVR_CPACK_COMMAND),
            {QStringLiteral("--config"), QStringLiteral(KVR_CPACK_CONFIG), QStringLiteral("-G"),
             QStringLiteral("DEB"), QStringLiteral("-B"), output});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    const QStringList debs =
        QDir(output).entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    // Exactly one package must come out. QCOMPARE leaves the function on failure, so first() below
    // is not reached with an empty list.
    QCOMPARE(debs.size(), 1);
    m_package = QDir(output).filePath(debs.first());
    m_root = m_work.filePath(QStringLiteral("root"));
    // Unpacks the files without installing them, so no root rights are needed. The control fields
    // are not among them; they are read from m_package later.
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
}

void TestPackage::fileName_isDebianNameVersionArchitecture() {
    const Run architecture = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QCOMPARE(architecture.exitCode, 0);
    QCOMPARE(
        QFileInfo(m_package).fileName(),
        QStringLiteral("kvr4100-desktop_%1_%2.deb").arg(kvr::kVersion, architecture.out.trimmed()));
}

void TestPackage::lintian_reportsNoErrorOrWarning() {
    // Findings below warning level are neither shown nor counted, so both a non-zero exit and any
    // printed text are failures.
    const Run lintian =
        run(QStringLiteral("lintian"),
            {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
             QStringLiteral("--display-level"), QStringLiteral(">=warning"), m_package});
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
    QCOMPARE(lintian.out.trimmed(), QString());
}

void TestPackage::contents_holdWhatUsersNeed_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << "usr/bin/kvr4100-desktop" << true;
    QTest::newRow("command-line program") << "usr/bin/kvr4100-ctl" << true;
    QTest::newRow("emulator") << "usr/bin/kvr4100-emulator" << true;
    // A module is loaded by a program, not started, so it is expected without the execute
    // permission.
    QTest::newRow("chart module") << "usr/lib/kvr4100-desktop/modules/libkvr_ui_charts.so" << false;
    QTest::newRow("desktop entry") << "usr/share/applications/kvr4100-desktop.desktop" << false;
    QTest::newRow("icon") << "usr/share/icons/hicolor/scalable/apps/kvr4100-desktop.svg" << false;
    QTest::newRow("metainfo") << "usr/share/metainfo/org.kvr4100.Desktop.metainfo.xml" << false;
    QTest::newRow("program manual") << "usr/share/man/man1/kvr4100-desktop.1.gz" << false;
    QTest::newRow("command-line manual") << "usr/share/man/man1/kvr4100-ctl.1.gz" << false;
    QTest::newRow("emulator manual") << "usr/share/man/man1/kvr4100-emulator.1.gz" << false;
    QTest::newRow("command-line completion")
        << "usr/share/bash-completion/completions/kvr4100-ctl" << false;
    QTest::newRow("copyright") << "usr/share/doc/kvr4100-desktop/copyright" << false;
    QTest::newRow("changelog") << "usr/share/doc/kvr4100-desktop/changelog.gz" << false;
}

void TestPackage::contents_holdWhatUsersNeed() {
    QFETCH(QString, path);
    QFETCH(bool, executable);
    // isFile follows links: one with an absolute target would be looked up on this machine, not
    // below m_root.
    const QFileInfo file(QDir(m_root).filePath(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QCOMPARE(file.isExecutable(), executable);
    QVERIFY(file.size() > 0);
}

void TestPackage::control_namesSectionMaintainerDescriptionAndQtRuntime() {
    const Run control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package});
    QCOMPARE(control.exitCode, 0);
    // The line breaks on both sides tie the match to the whole line, so a longer section name does
    // not pass.
    QVERIFY2(control.out.contains(QStringLiteral("\nSection: electronics\n")),
             qPrintable(control.out));
    static const QRegularExpression maintainer(
        QStringLiteral("\nMaintainer: [^<\n]+ <[^@>\n]+@[^>\n]+>\n"));
    QVERIFY2(maintainer.match(control.out).hasMatch(), qPrintable(control.out));
    // An extended description: the summary line and at least one indented line after it.
    static const QRegularExpression description(QStringLiteral("\nDescription: [^\n]+\n [^\n]+"));
    QVERIFY2(description.match(control.out).hasMatch(), qPrintable(control.out));
    // Takes what follows the field name up to the end of that line. Without such a field the text
    // is empty and the first runtime check below fails.
    const QString depends =
        control.out.section(QStringLiteral("\nDepends: "), 1).section('\n', 0, 0);
    // Serves as a template: %1 is replaced for each package. The name must be whole, so
    // "libqt6gui6 (>= 6)" counts as libqt6gui6, but a longer name that starts the same does not.
    static const QRegularExpression name(QStringLiteral("(^|, )%1( |,|$)"));
    const auto named = [&depends](const char* package) {
        return QRegularExpression(name.pattern().arg(QLatin1String(package)))
            .match(depends)
            .hasMatch();
    };
    // The platform plugins are loaded at run time, not linked, so a scan of the programs'
    // libraries does not find them and the package has to name them itself.
    for (const char* runtime : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6",
                                "libqt6charts6", "qt6-qpa-plugins"}) {
        QVERIFY2(named(runtime),
                 qPrintable(QStringLiteral("%1 missing from: %2").arg(runtime, depends)));
    }
    // The programs' sockets are plain POSIX ones: no network library to install (or to load).
    QVERIFY2(!named("libqt6network6"), qPrintable(depends));
}

void TestPackage::desktopEntryAndMetainfo_passTheirValidators() {
    const QDir root(m_root);
    const Run desktop = run(QStringLiteral("desktop-file-validate"),
                            {root.filePath("usr/share/applications/kvr4100-desktop.desktop")});
    // Empty output is demanded as well, since a warning need not change the exit code.
    QVERIFY2(desktop.exitCode == 0 && desktop.out.isEmpty(), qPrintable(desktop.out + desktop.err));
    // Without network access the result does not depend on whether the linked pages can be
    // reached.
    const Run metainfo =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             root.filePath("usr/share/metainfo/org.kvr4100.Desktop.metainfo.xml")});
    QVERIFY2(metainfo.exitCode == 0, qPrintable(metainfo.out + metainfo.err));
    QFile file(root.filePath("usr/share/metainfo/org.kvr4100.Desktop.metainfo.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<project_license>GPL-3.0-or-later</project_license>"));
}

void TestPackage::manualPages_nameEveryHelpOption_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("desktop") << "kvr4100-desktop";
    QTest::newRow("command line") << "kvr4100-ctl";
    QTest::newRow("emulator") << "kvr4100-emulator";
}

void TestPackage::manualPages_nameEveryHelpOption() {
    QFETCH(QString, program);
    const QDir root(m_root);
    // The packaged (stripped) program answers --help without a display.
    const Run help = run(root.filePath("usr/bin/" + program), {QStringLiteral("--help")});
    QVERIFY2(help.exitCode == 0, qPrintable(help.err));
    // Unpacks to standard output and leaves the file as it is. The text is roff source, not a
    // rendered page, which is why optionsNamedIn handles the escaped dashes.
    const Run page =
        run(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), root.filePath("usr/share/man/man1/" + program + ".1.gz")});
    QCOMPARE(page.exitCode, 0);
    const QSet<QString> inHelp = optionsNamedIn(help.out);
    // The page may also tell of the toolkit's own -platform, which the help leaves out.
    QSet<QString> inPage = optionsNamedIn(page.out);
    inPage.remove(QStringLiteral("-platform"));
    // Guards the comparison: if no options were found in either text, two empty sets would agree.
    QVERIFY(inHelp.contains(QStringLiteral("--help")));
    // Compares both ways: an option in the help alone is missing from the page, one in the page
    // alone is extra. A set has no fixed order, so the lists are sorted to keep failure messages
    // stable.
    QStringList missing = QStringList((inHelp - inPage).values());
    QStringList extra = QStringList((inPage - inHelp).values());
    missing.sort();
    extra.sort();
    QCOMPARE(missing, QStringList());
    QCOMPARE(extra, QStringList());
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"

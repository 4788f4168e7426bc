// How kvr4100-ctl reads a choice and a script line: captions as the menus show them, with or
// without their submenu; words and quotes as a shell splits them; and the reason given for each
// rule that can disable an item.
#include <QtTest>

#include "cli/choice_finder.h"
#include "cli/ctl_file_arguments.h"
#include "cli/ctl_words.h"
#include "state/availability_reasons.h"
#include "state/menu_availability.h"

// Lets a ChoiceMenu be stored in a test data column and fetched again. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(kvr::ChoiceMenu)

class TestCtlChoices : public QObject {
    Q_OBJECT

private slots:
    void findChoice_byCaptions_data();
    void findChoice_byCaptions();
    void splitWords_likeAShell_data();
    void splitWords_likeAShell();
    void fileArguments_madeAbsoluteForAWindow_data();
    void fileArguments_madeAbsoluteForAWindow();
    void everyAvailabilityRule_hasAReason();
    void disabledItem_namesTheRuleThatDisabledIt();
};

void TestCtlChoices::findChoice_byCaptions_data() {
    QTest::addColumn<kvr::ChoiceMenu>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");  // empty: not found

    using M = kvr::ChoiceMenu;
    QTest::newRow("pattern with its submenu") << M::Pattern << "Grayscale 0%-100%/50% Window"
                                              << "Grayscale 0%-100%/50% Window";
    // The same caption also stands under 3D Top-and-Bottom, as the next row shows, so a bare name
    // is ambiguous and the search order decides. Naming the submenu overrides that order.
    QTest::newRow("format alone: the 2D family first") << M::Format << "1080p59.94"
                                                       << "59.94 Hz/1080p59.94";
    QTest::newRow("format of a 3D family") << M::Format << "3D Top-and-Bottom/1080p59.94"
                                           << "3D Top-and-Bottom/1080p59.94";
    // Cutting at the slash would look for a submenu called "Off (8-bit", so the whole name has to
    // be tried as a caption too.
    QTest::newRow("a slash inside the caption") << M::DeepColor << "Off (8-bit/24-bit)"
                                                << "Off (8-bit/24-bit)";
    QTest::newRow("any case") << M::Output << "rgb-pc"
                              << "RGB-PC";
    QTest::newRow("unknown item") << M::Format << "1081p"
                                  << "";
    // The caption exists, but under 59.94 Hz. A wrong submenu must fail instead of falling back to
    // the caption alone.
    QTest::newRow("item of another submenu") << M::Format << "50 Hz/1080p59.94"
                                             << "";
    QTest::newRow("submenu alone") << M::Pattern << "Grayscale 0%-100%/"
                                   << "";
}

void TestCtlChoices::findChoice_byCaptions() {
    QFETCH(kvr::ChoiceMenu, menu);
    QFETCH(QString, name);
    QFETCH(QString, found);
    kvr::GeneratorState state;
    const kvr::FoundChoice choice = kvr::findChoice(state, menu, name.toStdString());
    if (found.isEmpty()) {
        // A failed search is told by the null array, and its problem text must quote the name as
        // typed. The return keeps the checks below from using that null pointer.
        QVERIFY(choice.array == nullptr);
        QVERIFY(QString::fromStdString(choice.problem).contains(name));
        return;
    }
    QVERIFY2(choice.array != nullptr, choice.problem.c_str());
    // The name comes back in the menu's own spelling, whatever was typed: rgb-pc is reported as
    // RGB-PC.
    QCOMPARE(QString::fromStdString(choice.name), found);
    // The item found is the one the name ends with.
    QVERIFY(found.endsWith(QString::fromStdString(choice.array->caption(choice.index))));
}

void TestCtlChoices::splitWords_likeAShell_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "format 1080p50" << QStringList{"format", "1080p50"} << true;
    // Both spaces inside the quotes must survive; outside quotes they would only separate words.
    QTest::newRow("double quotes") << "pattern \"Special/Black  Level\""
                                   << QStringList{"pattern", "Special/Black  Level"} << true;
    QTest::newRow("single quotes") << "send 'a b' c" << QStringList{"send", "a b", "c"} << true;
    // The apostrophe in the comment must not open a quote, or this line would be refused as
    // unclosed. The next row shows that a hash starts a comment only at the beginning of a word.
    QTest::newRow("comment") << "output RGB-PC  # the TV's input" << QStringList{"output", "RGB-PC"}
                             << true;
    QTest::newRow("hash inside a word") << "send a#b" << QStringList{"send", "a#b"} << true;
    QTest::newRow("blank") << "   \t" << QStringList{} << true;
    // An unclosed quote yields no words at all, not even the complete "pattern" before it, so half
    // a command is never run.
    QTest::newRow("unclosed quote") << "pattern \"Special" << QStringList{} << false;
}

void TestCtlChoices::splitWords_likeAShell() {
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QFETCH(bool, ok);
    const kvr::SplitWords split = kvr::splitWords(line.toStdString());
    QStringList got;
    for (const auto& word : split.words) {
        got.append(QString::fromStdString(word));
    }
    QCOMPARE(got, words);
    QCOMPARE(split.problem.empty(), ok);
}

void TestCtlChoices::fileArguments_madeAbsoluteForAWindow_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("sent");  // "@" stands for the ctl's working folder
    QTest::newRow("play's file") << QStringList{"play", "steps.txt", "--delay-ms", "5"}
                                 << QStringList{"play", "@/steps.txt", "--delay-ms", "5"};
    // The 5 is the value of --delay-ms and stays as it is; the file is the word left over,
    // wherever it stands.
    QTest::newRow("play, delay first") << QStringList{"play", "--delay-ms", "5", "a/b.txt"}
                                       << QStringList{"play", "--delay-ms", "5", "@/a/b.txt"};
    // Covers both ways to give an option its value, as the next word and after an equals sign. The
    // format list is no file and stays.
    QTest::newRow("verify's reports")
        << QStringList{"verify", "--csv", "r.csv", "--json=r.json", "--formats", "1080p50"}
        << QStringList{"verify", "--csv", "@/r.csv", "--json=@/r.json", "--formats", "1080p50"};
    QTest::newRow("an absolute path stays")
        << QStringList{"play", "/tmp/x.txt"} << QStringList{"play", "/tmp/x.txt"};
    // The slash makes the choice look like a relative path, so the command has to decide which
    // words are files.
    QTest::newRow("no file in a choice")
        << QStringList{"pattern", "Special/Black"} << QStringList{"pattern", "Special/Black"};
}

void TestCtlChoices::fileArguments_madeAbsoluteForAWindow() {
    QFETCH(QStringList, command);
    QFETCH(QStringList, sent);
    std::vector<std::string> words;
    for (const QString& word : command) {
        words.push_back(word.toStdString());
    }
    QStringList got;
    for (const std::string& word : kvr::withAbsoluteFiles(words)) {
        got.append(QString::fromStdString(word));
    }
    // Done at run time, since the folder depends on where the test is started: in /tmp,
    // "@/steps.txt" becomes "/tmp/steps.txt". Every "@" is replaced, so no row may use one for
    // anything else.
    sent.replaceInStrings(QStringLiteral("@"), QDir::currentPath());
    QCOMPARE(got, sent);
}

void TestCtlChoices::everyAvailabilityRule_hasAReason() {
    // Walks the rule table itself, so a rule added without a reason fails here by name.
    for (const kvr::MenuRule& rule : kvr::menuRules()) {
        QVERIFY2(!kvr::availabilityRuleReason(rule.name).empty(), rule.name.data());
    }
}

void TestCtlChoices::disabledItem_namesTheRuleThatDisabledIt() {
    kvr::GeneratorState state;
    state.setDefaultMarks();
    // A Kestrel: 2160p59.94 without 4:2:0 is off; 1080p59.94 is on.
    state.KestrelSummit = false;
    // The item is found although it is disabled: findChoice only locates it, and whyDisabled then
    // judges it against the state.
    const kvr::FoundChoice uhd = kvr::findChoice(state, kvr::ChoiceMenu::Format, "2160p59.94");
    QCOMPARE(QString::fromStdString(kvr::whyDisabled(state, *uhd.array, uhd.index)),
             QString::fromUtf8(kvr::availabilityRuleReason("R1").data()));
    const kvr::FoundChoice hd = kvr::findChoice(state, kvr::ChoiceMenu::Format, "1080p59.94");
    // An empty reason means that the item is enabled.
    QCOMPARE(kvr::whyDisabled(state, *hd.array, hd.index), std::string());

    // A 4:2:2 output: deep colour is off by the output rule.
    state.ClearOutputCheckmarks();
    // The old output mark is cleared first, so that item 0 is the only output the rule can see.
    state.Output.mark(0);
    const kvr::FoundChoice deep =
        kvr::findChoice(state, kvr::ChoiceMenu::DeepColor, "10-bit/30-bit");
    QCOMPARE(QString::fromStdString(kvr::whyDisabled(state, *deep.array, deep.index)),
             QString::fromUtf8(kvr::availabilityRuleReason("R2").data()));
}

QTEST_MAIN(TestCtlChoices)
#include "tst_ctl_choices.moc"

// The advice for a device node the user may not open, from the node's owner, group and mode as
// data: join the group only when the group may read and write it and is no administrators' group.
#include <QtTest>

#include "link/access_advice.h"
#include "support/qt_text.h"

using kvr::test::qs;

// Qt Test runs the _data slot first, then the slot of the same name once for each row. Renaming
// one without the other breaks that pairing.
class TestAccessAdvice : public QObject {
    Q_OBJECT

private slots:
    void advice_followsWhoMayOpenTheNode_data();
    void advice_followsWhoMayOpenTheNode();
};

void TestAccessAdvice::advice_followsWhoMayOpenTheNode_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("group");
    QTest::addColumn<uint>("gid");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("advice");

    // The leading newline puts this sentence on its own line. It closes the advice in each row
    // except those built with join, where the user can act alone through sudo.
    const QString admin =
        "\nAn administrator can give your user access, for example with a udev rule.";
    // The group appears twice, in the sentence and in the command to paste, and both must agree.
    // The user name is the one the test body passes to accessAdvice.
    const auto join = [](const QString& group) {
        return "To allow it, add your user to the group " + group +
               ", then log out and in again:\nsudo usermod -aG " + group + " kvrtest";
    };
    QTest::newRow("USB adapter, root:dialout 660") << "root"
                                                   << "dialout" << 20U << 0660U << join("dialout");
    QTest::newRow("another system's serial group, root:uucp 660")
        << "root"
        << "uucp" << 14U << 0660U << join("uucp");
    // The number stands in for the name, so the advice and the usermod command both say 1234.
    QTest::newRow("group without a name, by number") << "root"
                                                     << "1234" << 1234U << 0660U << join("1234");
    // 0640 gives the group 4 (read), not the 6 (read and write) that joining needs, so joining
    // would not help.
    QTest::newRow("group may read only, 640")
        << "root"
        << "dialout" << 20U << 0640U
        << "Only its owner, root, may open it (root:dialout, mode 640)." + admin;
    QTest::newRow("group may write only, a console root:tty 620")
        << "root"
        << "tty" << 5U << 0620U
        << "Only its owner, root, may open it (root:tty, mode 620)." + admin;
    QTest::newRow("built-in port, root:root 600")
        << "root"
        << "root" << 0U << 0600U
        << "Only its owner, root, may open it (root:root, mode 600)." + admin;
    QTest::newRow("administrators' group root:root 660")
        << "root"
        << "root" << 0U << 0660U
        << "Only its owner, root, and the administrators' group root may open it (root:root, mode "
           "660)." +
               admin;
    // The gid alone marks this group: "system" is not among the names tried below, yet gid 0 rules
    // out the advice to join.
    QTest::newRow("gid 0 under another name")
        << "root"
        << "system" << 0U << 0660U
        << "Only its owner, root, and the administrators' group system may open it (root:system, "
           "mode 660)." +
               admin;
    // Here the name decides, since none of these gids is 0. Only the first entry spells out
    // std::pair; it gives the list its element type and the others convert to it.
    for (const auto& [name, gid] :
         {std::pair{"wheel", 10U}, {"sudo", 27U}, {"admin", 115U}, {"adm", 4U}}) {
        const QString group = QString::fromLatin1(name);
        QTest::addRow("administrative group %s", name)
            << "root" << group << gid << 0660U
            << "Only its owner, root, and the administrators' group " + group +
                   " may open it (root:" + group + ", mode 660)." + admin;
    }
    // The mode already lets the user in: a group would change nothing.
    QTest::newRow("everyone may open it, 666")
        << "root"
        << "dialout" << 20U << 0666U
        << "Its mode lets your user open it (root:dialout, mode 666), so something else refuses "
           "access, such as an access control list or a security policy." +
               admin;
    // Here the owner bits let the user in, unlike the row above, where the bits for everyone do.
    QTest::newRow("the user's own node, 600")
        << "kvrtest"
        << "kvrtest" << 1000U << 0600U
        << "Its mode lets your user open it (kvrtest:kvrtest, mode 600), so something else refuses "
           "access, such as an access control list or a security policy." +
               admin;
}

void TestAccessAdvice::advice_followsWhoMayOpenTheNode() {
    QFETCH(QString, owner);
    QFETCH(QString, group);
    QFETCH(uint, gid);
    QFETCH(uint, mode);
    QFETCH(QString, advice);
    // The mode is a plain number, written in octal in the rows and expected as octal digits in the
    // text: 0660U must read "mode 660".
    const kvr::DeviceNode node{owner.toStdString(), group.toStdString(), gid, mode};
    QCOMPARE(qs(kvr::accessAdvice(node, "kvrtest")), advice);
}

// The function under test works on plain data, so no application object is created.
QTEST_APPLESS_MAIN(TestAccessAdvice)
#include "tst_access_advice.moc"

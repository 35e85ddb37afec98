// Several stations on one shop database: numbers raced for, a server lost and found again.
#include "TestShop.h"
#include "app/TMainForm.h"
#include "data/Connection.h"
#include "data/DatabaseTarget.h"
#include "data/DbError.h"
#include "data/NumberClaim.h"
#include "data/Query.h"
#include "data/SqlRow.h"
#include "data/TDM.h"
#include "data/Transaction.h"
#include "ui/documents/DocumentWindow.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

struct StationResult
{
    QList<qint64> numbers;
    int renumbered = 0;
    QString error;
};

// One station: its own connection, New (the next number read outside any transaction, as the
// window reads it) and Save, rounds times, as fast as it can.
void station(const DatabaseTarget& target, int id, int rounds, std::atomic<int>& ready,
             StationResult& result)
{
    try {
        const std::unique_ptr<Connection> connection =
            Connection::shop(QStringLiteral("Station%1").arg(id), target);
        connection->open();
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        for (int round = 0; round < rounds; ++round) {
            const qint64 proposed = NumberClaim::next(
                *connection, {QStringLiteral("Invoice"), QStringLiteral("InvoiceCash")},
                QStringLiteral("InvoiceNo_Inv"));
            SqlRow row(QStringLiteral("Invoice"));
            row.set(QStringLiteral("CustomerName_Inv"),
                    QStringLiteral("Station %1 round %2").arg(id).arg(round));
            row.set(QStringLiteral("Amount_Inv"), QString::number(round));
            const NumberClaim::Claimed claimed =
                NumberClaim::insert(*connection, row, QStringLiteral("InvoiceNo_Inv"), proposed,
                                    {QStringLiteral("InvoiceCash")});
            result.numbers.append(claimed.number);
            result.renumbered += claimed.renumbered ? 1 : 0;
        }
    } catch (const DbError& e) {
        ++ready;
        result.error = e.message();
    }
}

DatabaseTarget targetOf(const TestShop& shop)
{
    const DatabaseTarget target = TestShop::target();
    return target.isServer() ? target : DatabaseTarget::file(shop.databasePath());
}

// Runs scripts/pg-cluster on the test run's own server (stop, start or restart).
bool cluster(const QString& action)
{
    QProcess p;
    p.start(qEnvironmentVariable("TAVLIN_PG_CLUSTER"),
            {action, qEnvironmentVariable("TAVLIN_PG_DIR")});
    return p.waitForFinished(150000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestStations : public QObject
{
    Q_OBJECT

private slots:
    void twoStationsRaceForNumbers();
    void takenNumberGoesToTheNext_data();
    void takenNumberGoesToTheNext();
    void lostServerIsFoundAgain();
    void oneMessagePerCommand();
    void textStaysTextOnAnyServer();
    void databaseChosen_data();
    void databaseChosen();
    void serverAddresses();
};

void TestStations::databaseChosen_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no settings: the default file") << QString() << "Embedded file /data/tavlin.db";
    QTest::newRow("a file") << "[database]\nfile=/srv/shop.db"
                            << "Embedded file /srv/shop.db";
    QTest::newRow("a server, its password never shown")
        << "[database]\nserver=postgresql://clerk:secret@shop:5433/tavlin?sslmode=require"
        << "PostgreSQL server postgresql://clerk@shop:5433/tavlin";
    QTest::newRow("an ODBC data source") << "[database]\nodbc=Tavlin"
                                         << "ODBC data source Tavlin";
    QTest::newRow("two named: refused") << "[database]\nfile=/srv/shop.db\nodbc=Tavlin"
                                        << "names more than one database";
}

void TestStations::databaseChosen()
{
    QFETCH(QString, settings);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString file = dir.filePath("tavlin.conf");
    if (!settings.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(settings.toUtf8());
    }
    QString described;
    const QString refused = refusal(
        [&] { described = DatabaseTarget::fromSettings(file, "/data/tavlin.db").describe(); });
    if (refused == QLatin1String("accepted"))
        QCOMPARE(described, shown);
    else
        QVERIFY2(refused.contains(shown), qPrintable(refused));
}

namespace {
struct AddressCase
{
    const char* url;
    const char* parsed; // user@host:port/database options, or the start of the refusal
};
} // namespace

// Server addresses read into their parts; anything else refused with the form to use.
static void addressesParse()
{
    const AddressCase cases[] = {
        {"postgresql://clerk@shop:5433/tavlin", "clerk@shop:5433/tavlin "},
        {"postgres://clerk:pw@10.0.0.2/tavlin?sslmode=require&connect_timeout=2",
         "clerk@10.0.0.2:5432/tavlin sslmode=require;connect_timeout=2"},
        {"mysql://clerk@shop/tavlin", "The server address"},
        {"postgresql://clerk@shop", "The server address"},
    };
    for (const AddressCase& c : cases) {
        QString parsed;
        const QString refused = refusal([&] {
            const ServerAddress a = ServerAddress::parse(c.url);
            parsed = QStringLiteral("%1@%2:%3/%4 %5")
                         .arg(a.user, a.host)
                         .arg(a.port)
                         .arg(a.database, a.options.join(';'));
        });
        QCOMPARE(refused == QLatin1String("accepted") ? parsed : refused.left(18),
                 QString(c.parsed).left(refused == QLatin1String("accepted") ? 200 : 18));
    }
}

void TestStations::serverAddresses()
{
    addressesParse();
}

void TestStations::twoStationsRaceForNumbers()
{
    TestShop shop;
    const DatabaseTarget target = targetOf(shop);
    constexpr int rounds = 200;
    std::atomic<int> ready{0};
    StationResult first;
    StationResult second;
    std::thread a(station, target, 1, rounds, std::ref(ready), std::ref(first));
    std::thread b(station, target, 2, rounds, std::ref(ready), std::ref(second));
    a.join();
    b.join();
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));

    // Every save landed, each under a number of its own, and none was written over.
    QCOMPARE(first.numbers.size() + second.numbers.size(), 2 * rounds);
    QSet<qint64> numbers;
    for (qint64 n : first.numbers + second.numbers)
        numbers.insert(n);
    QCOMPARE(numbers.size(), 2 * rounds);
    QHash<qint64, QString> stored;
    for (const QVariantList& row : shop.rows("Select InvoiceNo_Inv, CustomerName_Inv From Invoice"))
        stored.insert(row.at(0).toLongLong(), row.at(1).toString());
    QCOMPARE(stored.size(), 2 * rounds);
    for (int i = 0; i < rounds; ++i) {
        QCOMPARE(stored.value(first.numbers.at(i)), QStringLiteral("Station 1 round %1").arg(i));
        QCOMPARE(stored.value(second.numbers.at(i)), QStringLiteral("Station 2 round %1").arg(i));
    }
    qInfo("%d of %d saves lost the race for their number and took the next one",
          first.renumbered + second.renumbered, 2 * rounds);
}

void TestStations::takenNumberGoesToTheNext_data()
{
    QTest::addColumn<qint64>("proposed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("renumbered");
    // Invoice 5 and archived invoice 9 exist.
    QTest::newRow("free number kept") << qint64(6) << qint64(6) << false;
    QTest::newRow("taken number: past the archive too") << qint64(5) << qint64(10) << true;
}

void TestStations::takenNumberGoesToTheNext()
{
    QFETCH(qint64, proposed);
    QFETCH(qint64, stored);
    QFETCH(bool, renumbered);
    TestShop shop;
    shop.exec("Insert into Invoice (InvoiceNo_Inv, CustomerName_Inv) values (5, 'First')");
    shop.exec("Insert into InvoiceCash (InvoiceNo_Inv, CustomerName_Inv) values (9, 'Old')");
    SqlRow row(QStringLiteral("Invoice"));
    row.set(QStringLiteral("CustomerName_Inv"), QStringLiteral("Second"));
    const NumberClaim::Claimed claimed =
        NumberClaim::insert(*shop.dm()->admin1(), row, QStringLiteral("InvoiceNo_Inv"), proposed,
                            {QStringLiteral("InvoiceCash")});
    QCOMPARE(claimed.number, stored);
    QCOMPARE(claimed.renumbered, renumbered);
    // The first station's invoice is untouched.
    QCOMPARE(shop.value("Select CustomerName_Inv From Invoice where InvoiceNo_Inv = 5").toString(),
             QStringLiteral("First"));
    QCOMPARE(shop.value("Select CustomerName_Inv From Invoice where InvoiceNo_Inv = ?", {stored})
                 .toString(),
             QStringLiteral("Second"));
}

void TestStations::lostServerIsFoundAgain()
{
    if (!TestShop::onServer())
        QSKIP("A server only: the embedded file cannot be lost while the program runs.");
    if (qEnvironmentVariableIsEmpty("TAVLIN_PG_CLUSTER") ||
        qEnvironmentVariableIsEmpty("TAVLIN_PG_DIR"))
        QSKIP("The test run's own server is not known (TAVLIN_PG_CLUSTER, TAVLIN_PG_DIR): it "
              "cannot be stopped and started.");
    TestShop shop;
    Connection* connection = shop.dm()->admin1();
    Query* q = TestShop::query(QStringLiteral("Q1"));
    const auto run = [q](const QString& statement, bool change) {
        return refusal([&] {
            q->close();
            q->setSql({statement});
            if (change)
                q->exec();
            else
                q->open();
        });
    };
    QCOMPARE(run("Insert into Labor (ID_Labor, Description_Labor) values (1, 'Before')", true),
             QStringLiteral("accepted"));

    // A restart between two commands: a read connects again by itself.
    QVERIFY(cluster(QStringLiteral("restart")));
    QCOMPARE(run("Select * From Labor", false), QStringLiteral("accepted"));
    QCOMPARE(q->recordCount(), 1);

    // A restart under an open transaction: its work is gone with the old connection, the
    // user is told once, plainly, and the next command connects again.
    QString lost;
    {
        Transaction transaction(shop.dm());
        QCOMPARE(run("Insert into Labor (ID_Labor, Description_Labor) values (2, 'Lost')", true),
                 QStringLiteral("accepted"));
        QVERIFY(cluster(QStringLiteral("restart")));
        lost = run("Insert into Labor (ID_Labor, Description_Labor) values (3, 'Lost')", true);
    }
    QVERIFY2(lost.startsWith(QStringLiteral("The connection to the shop database server was lost")),
             qPrintable(lost));
    QCOMPARE(run("Select * From Labor Order By ID_Labor", false), QStringLiteral("accepted"));
    QCOMPARE(q->values(q->columnIndex(QStringLiteral("Description_Labor"))), QStringList{"Before"});

    // A stopped server: a clear message, not a row of errors; once it is back, work goes on.
    QVERIFY(cluster(QStringLiteral("stop-server")));
    const QString stopped =
        run("Insert into Labor (ID_Labor, Description_Labor) values (4, 'Stopped')", true);
    QVERIFY2(stopped.contains(QStringLiteral("server")), qPrintable(stopped));
    QVERIFY2(!stopped.contains(QStringLiteral("QPSQL")) &&
                 !stopped.contains(QStringLiteral("ODBC]")),
             qPrintable(stopped));
    QVERIFY(cluster(QStringLiteral("start-server")));
    QCOMPARE(run("Insert into Labor (ID_Labor, Description_Labor) values (5, 'After')", true),
             QStringLiteral("accepted"));
    QCOMPARE(run("Select * From Labor Order By ID_Labor", false), QStringLiteral("accepted"));
    QCOMPARE(q->values(q->columnIndex(QStringLiteral("Description_Labor"))),
             (QStringList{"Before", "After"}));
    QVERIFY(connection->isOpen());
}

void TestStations::oneMessagePerCommand()
{
    if (!TestShop::onServer())
        QSKIP("A server only: the embedded file cannot be lost while the program runs.");
    if (qEnvironmentVariableIsEmpty("TAVLIN_PG_CLUSTER") ||
        qEnvironmentVariableIsEmpty("TAVLIN_PG_DIR"))
        QSKIP("The test run's own server is not known (TAVLIN_PG_CLUSTER, TAVLIN_PG_DIR).");
    TestShop shop;
    shop.exec("Insert into Invoice (InvoiceNo_Inv, CustomerName_Inv, Paid_Inv, Amount_Inv) "
              "values (1, 'Acme', No, 10)");
    TMainForm* mainForm = shop.mainFormWithTasks();
    QTest::mouseClick(mainForm->findChild<QWidget*>("SpeedButton6"), Qt::LeftButton);
    QWidget* invoice = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("Invoice") && qobject_cast<DocumentWindow*>(w))
            invoice = w;
    QVERIFY(invoice);
    QApplication::setActiveWindow(invoice->window());
    QVERIFY(cluster(QStringLiteral("stop-server")));
    shop.prompter().clear();
    shop.prompter().answer({true});
    QTest::mouseClick(invoice->findChild<QWidget*>("Button2"), Qt::LeftButton);
    // The focus comes back to the window, again and again, as after a message box: the checks
    // that run then say nothing of their own.
    for (const char* name : {"DBGrid1", "Edit1", "DBGrid1"}) {
        invoice->findChild<QWidget*>(name)->setFocus();
        QApplication::processEvents();
    }
    QVERIFY(cluster(QStringLiteral("start-server")));
    const QStringList errors = shop.prompter().texts(ScriptedPrompter::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("server")), qPrintable(errors.first()));
    // Once the server is back, the next command works.
    shop.prompter().clear();
    shop.prompter().answer({true});
    QTest::mouseClick(invoice->findChild<QWidget*>("Button2"), Qt::LeftButton);
    QCOMPARE(shop.prompter().texts(ScriptedPrompter::Kind::Error), QStringList());
}

void TestStations::textStaysTextOnAnyServer()
{
    if (!TestShop::onServer())
        QSKIP("A server only: its string settings.");
    TestShop shop;
    // A role whose default reads a backslash as an escape inside quotes.
    shop.exec("ALTER ROLE CURRENT_USER SET standard_conforming_strings = off");
    const QString hostile = QStringLiteral("x\\'; Delete From Labor; --");
    {
        // A station that connects now, with the role's default in force.
        const std::unique_ptr<Connection> connection =
            Connection::shop(QStringLiteral("StationOfTexts"), TestShop::target());
        connection->open();
        Query q(QStringLiteral("Q1"), connection.get());
        for (const auto& [id, text] :
             {std::pair{1, hostile}, std::pair{2, QStringLiteral("kept")}, std::pair{3, hostile}}) {
            SqlRow row(QStringLiteral("Labor"));
            row.set(QStringLiteral("ID_Labor"), QString::number(id));
            row.set(QStringLiteral("Description_Labor"), text);
            q.setSql(row.insert());
            q.exec();
        }
    }
    shop.exec("ALTER ROLE CURRENT_USER RESET standard_conforming_strings");
    QCOMPARE(shop.rows("Select ID_Labor, Description_Labor From Labor Order By ID_Labor"),
             (QList<QVariantList>{{1, hostile}, {2, "kept"}, {3, hostile}}));
}

QTEST_MAIN(TestStations)
#include "tst_stations.moc"

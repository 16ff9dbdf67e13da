#include "data/print/invoice_pdf_opener.h"
#include "file_contents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// A temporary folder nested in a scratch root, so that a write escaping the
// folder would show up in the root.
struct Folders {
    QTemporaryDir root;
    QString temp;

    Folders() : temp(root.path() + QStringLiteral("/tmp")) { QDir(root.path()).mkdir(QStringLiteral("tmp")); }

    QStringList everythingUnderRoot() const
    {
        QStringList names;
        const auto entries =
            QDir(root.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const auto& e : entries) {
            names << e.fileName();
            if (e.isDir())
                for (const auto& n : QDir(e.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    names << e.fileName() + QLatin1Char('/') + n;
        }
        return names;
    }
};

} // namespace

class TestInvoicePdfOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAndOpens_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n...%%EOF");
        QTest::newRow("binary with NULs") << QByteArray("\x00\x01\xff\x00", 4);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("2 MB") << QByteArray(2 * 1024 * 1024, 'x');
    }
    void writesAndOpens()
    {
        QFETCH(QByteArray, bytes);
        Folders f;
        QList<QUrl> opened;
        const auto result =
            openInvoicePdf({QStringLiteral("invoice_ORD-7.pdf"), bytes}, f.temp, [&](const QUrl& u) {
                opened << u;
                return true;
            });

        const QString path = f.temp + QStringLiteral("/invoice_ORD-7.pdf");
        QVERIFY(result.has_value());
        QCOMPARE(*result, (OpenResult{OpenResultType::done, QStringLiteral("done")}));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(f.everythingUnderRoot(), (QStringList{"tmp", "tmp/invoice_ORD-7.pdf"}));
    }

    void secondOpenOverwritesTheFirst()
    {
        Folders f;
        const auto accept = [](const QUrl&) { return true; };
        QVERIFY(openInvoicePdf({QStringLiteral("invoice_A.pdf"), QByteArray(1000, 'a')}, f.temp, accept));
        QVERIFY(openInvoicePdf({QStringLiteral("invoice_A.pdf"), QByteArray("short")}, f.temp, accept));
        QCOMPARE(readFile(f.temp + QStringLiteral("/invoice_A.pdf")), QByteArray("short"));
    }

    void launcherRefusalIsAnErrorResult()
    {
        Folders f;
        const auto result =
            openInvoicePdf({QStringLiteral("invoice_1.pdf"), "x"}, f.temp, [](const QUrl&) { return false; });
        QVERIFY(result.has_value());
        QCOMPARE(result->type, OpenResultType::error);
        QCOMPARE(result->message,
                 QStringLiteral("there are some errors when open %1/invoice_1.pdf").arg(f.temp));
    }

    void unsafeNamesAreNotWritten_data()
    {
        QTest::addColumn<QString>("orderNumber");
        QTest::newRow("parent traversal") << QStringLiteral("../../x");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("dots only") << QStringLiteral("..");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("newline") << QStringLiteral("a\nb");
        QTest::newRow("drive colon") << QStringLiteral("C:x");
        QTest::newRow("shell chars") << QStringLiteral("1\"&calc|x");
        QTest::newRow("wildcards") << QStringLiteral("*?");
        QTest::newRow("angle brackets") << QStringLiteral("<x>");
    }
    void unsafeNamesAreNotWritten()
    {
        QFETCH(QString, orderNumber);
        Folders f;
        bool launched = false;
        const auto result = openInvoicePdf({QStringLiteral("invoice_%1.pdf").arg(orderNumber), "%PDF"},
                                           f.temp, [&](const QUrl&) {
                                               launched = true;
                                               return true;
                                           });

        QVERIFY(!result.has_value());
        QVERIFY2(result.error().startsWith(QStringLiteral("Invalid invoice file name")),
                 qPrintable(result.error()));
        QVERIFY(!launched);
        QCOMPARE(f.everythingUnderRoot(), QStringList{"tmp"});
    }

    void writeFailures_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("no temporary folder") << "none"
                                             << "Unable to get temporary directory";
        QTest::newRow("temporary folder missing") << "missing"
                                                  << "Unable to get temporary directory";
        QTest::newRow("target is a folder") << "blocked"
                                            << "Cannot write ";
    }
    void writeFailures()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, errorStart);
        Folders f;
        QString folder = f.temp;
        if (setUp == QLatin1String("none"))
            folder.clear();
        else if (setUp == QLatin1String("missing"))
            folder += QStringLiteral("/gone");
        else
            QDir(f.temp).mkdir(QStringLiteral("invoice_1.pdf"));

        bool launched = false;
        const auto result =
            openInvoicePdf({QStringLiteral("invoice_1.pdf"), "%PDF"}, folder, [&](const QUrl&) {
                launched = true;
                return true;
            });
        QVERIFY(!result.has_value());
        QVERIFY2(result.error().startsWith(errorStart), qPrintable(result.error()));
        QVERIFY(!launched);
    }
};

QTEST_GUILESS_MAIN(TestInvoicePdfOpener)
#include "test_invoice_pdf_opener.moc"

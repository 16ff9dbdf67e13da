#include <QtTest>
class TestReceiptBuilder : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestReceiptBuilder)
#include "test_receipt_builder.moc"

#include <QTest>
class TestInstallmentTab : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestInstallmentTab)
#include "TestInstallmentTab.moc"

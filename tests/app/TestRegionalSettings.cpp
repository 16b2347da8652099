#include <QTest>
class Dummy : public QObject { Q_OBJECT private Q_SLOTS: void none() {} };
QTEST_GUILESS_MAIN(Dummy)
#include "TestRegionalSettings.moc"

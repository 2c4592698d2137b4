#include <QtTest>
class tst_application_log : public QObject { Q_OBJECT };
QTEST_MAIN(tst_application_log)
#include "tst_application_log.moc"

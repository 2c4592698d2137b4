// The report's Build line comes from the stamp the build wrote. This test
// builds the report's code once more against a stamp fixed in the past, so a
// line taken from anywhere else fails whatever the time of the build.
#include "qv/application_information.h"

#include <QRegularExpression>
#include <QtTest>

class tst_report_build_time : public QObject
{
    Q_OBJECT

private slots:
    void build_line_is_the_stamp()
    {
        const QStringList lines = qv::application_information_text({}).split('\n');
        QCOMPARE(lines.filter(QRegularExpression("^Build: ")), QStringList{"Build: " FIXED_BUILD_TIME});
    }
};

QTEST_MAIN(tst_report_build_time)
#include "tst_report_build_time.moc"

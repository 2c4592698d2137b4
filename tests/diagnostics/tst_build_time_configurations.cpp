// The build-time stamp under a multi-configuration generator: the small
// project in build_time_probe/ configured with Ninja Multi-Config, whose
// configurations each carry a definition of their own, and built in two of
// them. Each configuration has its own stamp, compiled into its own library;
// a build without a change keeps it, and a flag of one configuration stamps
// that one alone again.
#include "cmake_run.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_build_time_configurations : public QObject
{
    Q_OBJECT

private slots:
    void each_configuration_its_own_stamp();
};

void tst_build_time_configurations::each_configuration_its_own_stamp()
{
    if (QStandardPaths::findExecutable("ninja").isEmpty())
        QSKIP("Ninja is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString build = dir.filePath("build");
    const QStringList configure{"-S", QString(HORALTO_TEST_DATA_DIR) + "/build_time_probe", "-B", build, "-G",
                                "Ninja Multi-Config"};
    const auto build_in = [&](const QString& config, qint64 epoch) {
        return run_cmake({"--build", build, "--config", config, "--target", "probe"},
                         {{"SOURCE_DATE_EPOCH", QString::number(epoch)}});
    };
    const auto stamp_of = [&](const QString& config) {
        return generated_values(build + "/" + config + "/build_time.h").value("BUILD_TIME_T");
    };
    const auto text_of = [&](const QString& config) {
        return generated_values(build + "/" + config + "/build_time.h").value("BUILD_TIME").toLatin1();
    };
    const QString debug_library = build + "/Debug/libprobe.so";
    const QString release_library = build + "/Release/libprobe.so";

    QVERIFY(run_cmake(configure));
    QVERIFY(build_in("Debug", 1000000000));
    QVERIFY(build_in("Release", 2000000000));
    QCOMPARE(stamp_of("Debug"), QString("1000000000"));
    QCOMPARE(stamp_of("Release"), QString("2000000000"));
    // Each library was compiled with its own configuration's stamp.
    QVERIFY(!text_of("Debug").isEmpty() && text_of("Debug") != text_of("Release"));
    QVERIFY(file_bytes(debug_library).contains(text_of("Debug")));
    QVERIFY(!file_bytes(debug_library).contains(text_of("Release")));
    QVERIFY(file_bytes(release_library).contains(text_of("Release")));

    // Nothing changed: nothing is stamped or linked again.
    const QDateTime linked = QFileInfo(debug_library).lastModified();
    QVERIFY(build_in("Debug", 3000000000));
    QCOMPARE(stamp_of("Debug"), QString("1000000000"));
    QCOMPARE(QFileInfo(debug_library).lastModified(), linked);

    // A flag of Release alone stamps Release again, and leaves Debug's stamp.
    QVERIFY(run_cmake(configure + QStringList{"-DCMAKE_CXX_FLAGS_RELEASE=-O1"}));
    QVERIFY(build_in("Release", 3000000000));
    QVERIFY(build_in("Debug", 3000000000));
    QCOMPARE(stamp_of("Release"), QString("3000000000"));
    QCOMPARE(stamp_of("Debug"), QString("1000000000"));
}

QTEST_GUILESS_MAIN(tst_build_time_configurations)
#include "tst_build_time_configurations.moc"

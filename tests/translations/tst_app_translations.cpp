// The application's German translation as the boot loads it, and the
// translation sources kept by update_translations: a run over the current
// tree must leave every finished translation finished, and leave no German
// text unfinished.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Each of these files is copied from the tree, run through the update script, and compared with
// its original; only the two German ones must also be complete.
const QStringList ts_files = {"de.ts", "toolkit_de.ts", "toolkit_es.ts", "toolkit_fr.ts", "toolkit_it.ts"};

// One translation as read from a .ts file; type holds the translation element's type attribute,
// which is empty when the attribute is absent.
struct entry
{
    QString type; // empty when finished
    QString translation;
};

// (context, source) -> translation of one .ts file.
QMap<QPair<QString, QString>, entry> read_ts(const QString& path)
{
    // Keyed by (context, source); a repeated key is overwritten by QMap::insert, so only the last
    // translation for it survives.
    QMap<QPair<QString, QString>, entry> entries;
    QFile file(path);
    // A file that cannot be opened, or XML that fails to parse, aborts the whole test run through
    // qFatal rather than failing one check.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The context and source are carried forward from the most recently read name and source
        // elements, so each translation is keyed under the ones that precede it.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry e;
            e.type = xml.attributes().value("type").toString();
            e.translation = xml.readElementText();
            entries.insert({context, source}, e);
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

} // namespace

class tst_app_translations : public QObject
{
    Q_OBJECT

private slots:
    void german_translation_translates_data();
    void german_translation_translates();
    void no_file_for_english();
    void update_keeps_finished_translations();
};

// Each row drives one run of german_translation_translates, with a context, an English source and
// its expected German text.
void tst_app_translations::german_translation_translates_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");
    QTest::newRow("table header") << "table_data_model" << "New Recording Time" << "Neue Aufnahmezeit";
    QTest::newRow("offset caption") << "time_adjustment" << "Timezone (h)" << "Zeitzone (h)";
    QTest::newRow("format caption") << "datetime_format" << "Date Format" << "Datumsformat";
}

// Loaded the way the boot loads it: ":/translations/" and the language code.
void tst_app_translations::german_translation_translates()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, german);
    // Checking the compiled .qm resource first makes a missing resource fail here rather than as a
    // vaguer load failure.
    QVERIFY(QFile::exists(":/translations/de.qm"));
    QTranslator translator;
    // QTranslator::load also tries the name with ".qm" appended, so this finds de.qm.
    QVERIFY(translator.load(":/translations/de"));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), german);
    // The same source under an unknown context gives an empty string, so lookup depends on the
    // context and not on the source alone.
    QCOMPARE(translator.translate("no_such_context", source.toUtf8().constData()), QString());
}

void tst_app_translations::no_file_for_english()
{
    QTranslator english;
    // No en.qm is bundled, so loading fails and English text stays as written in the code.
    QVERIFY(!english.load(":/translations/en"));
}

void tst_app_translations::update_keeps_finished_translations()
{
    const QString source_dir = QStringLiteral(HORALTO_SOURCE_DIR);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The script rewrites the copies, so the files in the tree stay untouched and serve as the
    // before state.
    for (const QString& name : ts_files)
        QVERIFY(QFile::copy(source_dir + "/resources/translations/" + name, work.filePath(name)));

    QProcess update;
    // Merging the channels lets the failure message show both stdout and stderr of the script.
    update.setProcessChannelMode(QProcess::MergedChannels);
    // The LUPDATE argument relies on string-literal concatenation, so HORALTO_LUPDATE must expand
    // to a string literal; the -D options precede -P so the script sees them.
    update.start(QStringLiteral(HORALTO_CMAKE),
                 {"-DLUPDATE=" HORALTO_LUPDATE, "-DSOURCE_DIR=" + source_dir, "-DTS_DIR=" + work.path(), "-P",
                  source_dir + "/resources/translations/update_translations.cmake"});
    // The timeout is 100000 ms, that is 100 seconds.
    QVERIFY(update.waitForFinished(100000));
    QVERIFY2(update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0, update.readAll().constData());

    for (const QString& name : ts_files) {
        const auto before = read_ts(source_dir + "/resources/translations/" + name);
        const auto after = read_ts(work.filePath(name));
        // An empty parse would make the comparison loop below pass without checking anything.
        QVERIFY2(!before.isEmpty(), qPrintable(name));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString where = name + ": " + it.key().first + " / " + it.key().second;
            QVERIFY2(after.contains(it.key()), qPrintable(where + " is gone"));
            const entry& now = after.value(it.key());
            // Unfinished entries may change freely; finished ones must keep both their finished
            // state and their text.
            if (it->type.isEmpty()) {
                QVERIFY2(now.type.isEmpty(), qPrintable(where + " became " + now.type));
                QCOMPARE(now.translation, it->translation);
            }
        }
        // German is complete: a new text in the code shows up here as an
        // unfinished entry until someone translates it.
        const bool complete = name == QLatin1String("de.ts") || name == QLatin1String("toolkit_de.ts");
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // This applies to every file: after the update, no entry may be marked vanished or
            // obsolete.
            QVERIFY2(it->type != "vanished" && it->type != "obsolete",
                     qPrintable(name + ": " + it.key().first + " / " + it.key().second + " is " + it->type));
            QVERIFY2(!complete || it->type.isEmpty(),
                     qPrintable(name + ": " + it.key().first + " / " + it.key().second + " has no German"));
        }
    }
}

// Builds a main with a QCoreApplication, so the test needs no GUI.
QTEST_GUILESS_MAIN(tst_app_translations)
#include "tst_app_translations.moc"

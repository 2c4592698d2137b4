// The toolkit's compiled-in collections: every path the toolkit's sheets and
// boot use must be there in a program that merely links the library (no
// init call anywhere, so a linker that drops the registration is caught),
// images at their sizes and in the dark palette, profiles that parse, and
// translations that load and translate.

#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Converting to ARGB32, a non-premultiplied format, lets the colour be compared directly with
// palette values; a path that does not load gives a null image.
QColor pixel(const QString& path, int x, int y)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32).pixelColor(x, y);
}

// Returns true only if every pixel has alpha 0; an image with no pixels also returns true.
bool fully_transparent(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return false;
    return true;
}

// Returns the largest absolute difference over red, green, blue and alpha; for example, (10, 20,
// 30, 255) against (12, 20, 25, 255) gives 5.
int channel_distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Walks the folder and its subfolders, including ":/" resource folders, and sorts the paths so the
// order is the same on every run.
QStringList resource_files(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class toolkit_resources_test : public QObject {
    Q_OBJECT

private slots:
    void image_exists_at_its_size_data();
    void image_exists_at_its_size();
    void further_image_folders_are_filled();
    void frames_stretch_cleanly_data();
    void frames_stretch_cleanly();
    void indicators_use_the_dark_palette_data();
    void indicators_use_the_dark_palette();
    void leds_show_their_colours();
    void icc_profiles_parse_data();
    void icc_profiles_parse();
    void german_translation_translates_data();
    void german_translation_translates();
    void other_translations_load_but_stay_english();
    void committed_images_match_the_generator();
};

void toolkit_resources_test::image_exists_at_its_size_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("may_be_blank");

    const QSize frame(9, 9);
    // Three styles times two states give six 9 x 9 button frames; the path doubles as the row
    // name.
    for (const char* style : {"dark", "header", "blank"})
        for (const char* state : {"normal", "pressed"}) {
            const QString path = QStringLiteral(":/gui/button/%1_%2.png").arg(style, state);
            // A blank button has no frame until pressed.
            QTest::newRow(qPrintable(path)) << path << frame << (path == ":/gui/button/blank_normal.png");
        }
    QTest::newRow("panel") << ":/gui/panel/border.png" << frame << false;
    QTest::newRow("panel topless") << ":/gui/panel/border_topless.png" << frame << false;
    for (const char* state : {"unchecked", "checked", "disabled_unchecked", "disabled_checked"}) {
        const QString radio = QStringLiteral(":/gui/radio/%1.png").arg(state);
        const QString check = QStringLiteral(":/gui/checkbox/%1.png").arg(state);
        QTest::newRow(qPrintable(radio)) << radio << QSize(13, 13) << false;
        QTest::newRow(qPrintable(check)) << check << QSize(16, 16) << false;
    }
    QTest::newRow("combo arrow") << ":/gui/combobox/arrow.png" << QSize(24, 24) << false;
    QTest::newRow("fold open") << ":/gui/fold_open.png" << QSize(12, 12) << false;
    QTest::newRow("fold closed") << ":/gui/fold_closed.png" << QSize(12, 12) << false;
    QTest::newRow("arrow up 2") << ":/gui/checkbox/icon_arrow_up_2.png" << QSize(16, 16) << false;
    QTest::newRow("arrow down 2") << ":/gui/checkbox/icon_arrow_down_2.png" << QSize(16, 16) << false;
    QTest::newRow("check mark") << ":/gui/checkbox/icon_check.png" << QSize(16, 16) << false;
    QTest::newRow("arrow up") << ":/gui/icon_arrow_up.png" << QSize(16, 16) << false;
    QTest::newRow("arrow down") << ":/gui/icon_arrow_down.png" << QSize(16, 16) << false;
    QTest::newRow("warning") << ":/gui/warning_yellow.png" << QSize(32, 32) << false;
    QTest::newRow("trash") << ":/gui/icon_trash.png" << QSize(16, 16) << false;
    QTest::newRow("ball") << ":/gui/ball.png" << QSize(16, 16) << false;
    QTest::newRow("colour cone") << ":/gui/color_cone.png" << QSize(64, 64) << false;
    QTest::newRow("histogram") << ":/gui/histogram_background.png" << QSize(256, 100) << false;
    QTest::newRow("view dark") << ":/gui/graphicsview/background_dark.png" << QSize(16, 16) << false;
    QTest::newRow("view checker") << ":/gui/graphicsview/background_checker.png" << QSize(16, 16) << false;
    for (const char* led : {"green", "orange", "red", "off"}) {
        const QString path = QStringLiteral(":/led/led_%1.png").arg(led);
        QTest::newRow(qPrintable(path)) << path << QSize(16, 16) << false;
    }
}

// Checks that the image exists, decodes, has the listed size and carries an alpha channel, and,
// unless the row allows a blank image, that at least one pixel is drawn.
void toolkit_resources_test::image_exists_at_its_size()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, may_be_blank);

    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    if (!may_be_blank)
        QVERIFY2(!fully_transparent(image), "nothing is drawn");
}

void toolkit_resources_test::further_image_folders_are_filled()
{
    const QStringList small = resource_files(":/icons_for_small_Buttons_23x22or27x27");
    // Exactly ten small icons; each must be non-blank and fit a 23 x 22 button.
    QCOMPARE(small.size(), 10);
    for (const QString& path : small) {
        const QImage icon(path);
        QVERIFY2(!icon.isNull() && !fully_transparent(icon), qPrintable(path));
        // Small enough for a 23 x 22 button.
        QVERIFY2(icon.width() <= 23 && icon.height() <= 22, qPrintable(path));
    }
    // The fader and poti folders each need at least one file, and no file may be fully
    // transparent.
    for (const char* folder : {":/gui/fader", ":/gui/poti"}) {
        const QStringList files = resource_files(folder);
        QVERIFY2(!files.isEmpty(), folder);
        for (const QString& path : files)
            QVERIFY2(!fully_transparent(QImage(path)), qPrintable(path));
    }
}

void toolkit_resources_test::frames_stretch_cleanly_data()
{
    QTest::addColumn<QString>("path");
    // These are the seven 9 x 9 frames; blank_normal is left out because it may be fully
    // transparent.
    for (const char* path : {":/gui/button/dark_normal.png", ":/gui/button/dark_pressed.png",
                             ":/gui/button/header_normal.png", ":/gui/button/header_pressed.png",
                             ":/gui/button/blank_pressed.png", ":/gui/panel/border.png",
                             ":/gui/panel/border_topless.png"})
        QTest::newRow(path) << QString(path);
}

// Border images are cut 3 pixels in from each side and the middle band is
// stretched; a band that is not uniform would smear into stripes on a wide
// button or panel.
void toolkit_resources_test::frames_stretch_cleanly()
{
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(9, 9));
    // For each row and column i, pixels 3 to 5 must equal pixel 4 along both axes, so the
    // stretched middle band is a single colour in each direction.
    for (int i = 0; i < 9; ++i)
        for (int m = 3; m < 6; ++m) {
            QCOMPARE(image.pixel(m, i), image.pixel(4, i));
            QCOMPARE(image.pixel(i, m), image.pixel(i, 4));
        }
}

void toolkit_resources_test::indicators_use_the_dark_palette_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    // These are the dark palette colours that each sampled point is expected to show.
    const QColor text(198, 213, 210), edit(38, 38, 38), window(47, 47, 47), border(99, 99, 99),
        disabled_text(100, 100, 100), disabled_border(75, 75, 75);
    QTest::newRow("radio unchecked centre") << ":/gui/radio/unchecked.png" << QPoint(6, 6) << edit;
    QTest::newRow("radio checked dot") << ":/gui/radio/checked.png" << QPoint(6, 6) << text;
    QTest::newRow("radio disabled centre") << ":/gui/radio/disabled_unchecked.png" << QPoint(6, 6) << window;
    QTest::newRow("radio disabled dot") << ":/gui/radio/disabled_checked.png" << QPoint(6, 6) << disabled_text;
    QTest::newRow("check unchecked centre") << ":/gui/checkbox/unchecked.png" << QPoint(8, 4) << edit;
    QTest::newRow("check unchecked edge") << ":/gui/checkbox/unchecked.png" << QPoint(0, 8) << border;
    QTest::newRow("check checked mark") << ":/gui/checkbox/checked.png" << QPoint(6, 10) << text;
    QTest::newRow("check disabled centre") << ":/gui/checkbox/disabled_unchecked.png" << QPoint(8, 4) << window;
    QTest::newRow("check disabled edge") << ":/gui/checkbox/disabled_unchecked.png" << QPoint(0, 8) << disabled_border;
    QTest::newRow("check disabled mark") << ":/gui/checkbox/disabled_checked.png" << QPoint(6, 10) << disabled_text;
    QTest::newRow("combo arrow body") << ":/gui/combobox/arrow.png" << QPoint(12, 11) << text;
    QTest::newRow("combo arrow ground") << ":/gui/combobox/arrow.png" << QPoint(2, 2) << QColor(Qt::transparent);
    QTest::newRow("panel edge") << ":/gui/panel/border.png" << QPoint(0, 4) << border;
    QTest::newRow("panel top") << ":/gui/panel/border.png" << QPoint(4, 0) << border;
    QTest::newRow("panel inside") << ":/gui/panel/border.png" << QPoint(4, 4) << QColor(Qt::transparent);
    QTest::newRow("topless panel top") << ":/gui/panel/border_topless.png" << QPoint(4, 0) << QColor(Qt::transparent);
    QTest::newRow("topless panel edge") << ":/gui/panel/border_topless.png" << QPoint(0, 0) << border;
    QTest::newRow("dark button edge") << ":/gui/button/dark_normal.png" << QPoint(4, 0) << border;
}

void toolkit_resources_test::indicators_use_the_dark_palette()
{
    QFETCH(QString, path);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    const QColor got = pixel(path, at.x(), at.y());
    // The colour channels of a transparent pixel carry no meaning, so only alpha is compared when
    // the expected colour is transparent.
    if (expected.alpha() == 0)
        QCOMPARE(got.alpha(), 0);
    else
        QCOMPARE(got, expected);
}

void toolkit_resources_test::leds_show_their_colours()
{
    // Each LED is sampled at the same point, (9, 10).
    const QColor green = pixel(":/led/led_green.png", 9, 10);
    const QColor orange = pixel(":/led/led_orange.png", 9, 10);
    const QColor red = pixel(":/led/led_red.png", 9, 10);
    const QColor off = pixel(":/led/led_off.png", 9, 10);
    // Green and red must each exceed the other two channels by more than twice. Orange needs red
    // above green and green above twice blue. Off must be grey within 8 per channel and darker in
    // value than green and red.
    QVERIFY(green.green() > 2 * green.red() && green.green() > 2 * green.blue());
    QVERIFY(red.red() > 2 * red.green() && red.red() > 2 * red.blue());
    QVERIFY(orange.red() > orange.green() && orange.green() > 2 * orange.blue());
    QVERIFY(std::abs(off.red() - off.green()) < 8 && std::abs(off.green() - off.blue()) < 8);
    QVERIFY(off.value() < green.value() && off.value() < red.value());
}

void toolkit_resources_test::icc_profiles_parse_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"ITU-R_BT2020.icc", "ITU-R_BT709.icc", "AdobeRGB1998.icc"})
        QTest::newRow(name) << QString(name);
}

void toolkit_resources_test::icc_profiles_parse()
{
    QFETCH(QString, name);
    QFile file(":/data/icc/" + name);
    // The ICC header is 128 bytes, with the "acsp" signature at offset 36 and the colour space
    // "RGB " at offset 16; Qt must then also accept the profile.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QVERIFY(data.size() > 128);
    QCOMPARE(data.mid(36, 4), QByteArray("acsp"));
    QCOMPARE(data.mid(16, 4), QByteArray("RGB "));
    QVERIFY(QColorSpace::fromIccProfile(data).isValid());

    // A red pixel leaves the wide BT.2020 gamut more saturated in sRGB terms
    // than it would from BT.709; checks the profiles really differ as named.
    if (name == "ITU-R_BT709.icc") {
        QFile wide(":/data/icc/ITU-R_BT2020.icc");
        QVERIFY(wide.open(QIODevice::ReadOnly));
        // The same colour is tagged with each profile in turn and converted to sRGB, so only the
        // profile changes between the two results.
        QImage red(1, 1, QImage::Format_RGB32);
        red.fill(QColor(200, 60, 60));
        QImage from_709 = red, from_2020 = red;
        from_709.setColorSpace(QColorSpace::fromIccProfile(data));
        from_2020.setColorSpace(QColorSpace::fromIccProfile(wide.readAll()));
        from_709.convertToColorSpace(QColorSpace::SRgb);
        from_2020.convertToColorSpace(QColorSpace::SRgb);
        QVERIFY(from_2020.pixelColor(0, 0).saturation() > from_709.pixelColor(0, 0).saturation());
    }
}

void toolkit_resources_test::german_translation_translates_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");
    QTest::newRow("question button") << "QObject" << "Quit now" << QString::fromUtf8("Jetzt beenden");
    QTest::newRow("two lines")
        << "QObject"
        << "The application language has been changed.\nThe application needs to be restarted to use the new language."
        << QString::fromUtf8("Die Sprache der Anwendung wurde geändert.\nDie Anwendung muss neu gestartet werden, "
                             "um die neue Sprache zu verwenden.");
    QTest::newRow("log window") << "qv::application_log" << "Application Log" << QString::fromUtf8("Anwendungsprotokoll");
    QTest::newRow("about") << "qv::dialog_about" << "About" << QString::fromUtf8("Über");
    QTest::newRow("library dialog") << "qv::dialog_3rd_part_lib_info" << "About 3rd party libraries"
                                    << QString::fromUtf8("Über Bibliotheken von Drittanbietern");
}

// Loaded the way the boot loads it: file name without suffix, no directory.
void toolkit_resources_test::german_translation_translates()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, german);
    QTranslator translator;
    QVERIFY(translator.load(":/translations/toolkit_de"));
    // Installing the translator makes QCoreApplication::translate use it; removing it afterwards
    // keeps it from affecting later rows and tests.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), german);
    QCoreApplication::removeTranslator(&translator);
    // The context matters: the same text elsewhere stays English.
    QCOMPARE(translator.translate("no_such_context", source.toUtf8().constData()), QString());
}

void toolkit_resources_test::other_translations_load_but_stay_english()
{
    // Spanish, French and Italian must load but return an empty string for "Quit now", which means
    // they have no translation for it.
    for (const char* lang : {"es", "fr", "it"}) {
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(":/translations/toolkit_%1").arg(lang)), lang);
        QCOMPARE(translator.translate("QObject", "Quit now"), QString());
    }
    // English is the source language: there is no file for it.
    QTranslator english;
    QVERIFY(!english.load(":/translations/toolkit_en"));
}

// The PNGs are committed; the generator must still draw them, so a changed
// drawing that was not regenerated (or a PNG edited by hand) shows up here.
void toolkit_resources_test::committed_images_match_the_generator()
{
    // The generator draws into a temporary folder. Its qrc list must match the committed one byte
    // for byte, and each PNG must match the compiled resource at the same relative path.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess generator;
    generator.start(HORALTO_IMAGE_GENERATOR, {out.path()});
    QVERIFY(generator.waitForFinished(30000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);

    const QString committed = HORALTO_SOURCE_DIR "/resources/toolkit/images";
    QFile fresh_list(out.filePath("toolkit_images.qrc")), committed_list(committed + "/toolkit_images.qrc");
    QVERIFY(fresh_list.open(QIODevice::ReadOnly) && committed_list.open(QIODevice::ReadOnly));
    QCOMPARE(fresh_list.readAll(), committed_list.readAll());

    const QStringList drawn = resource_files(out.path()).filter(".png");
    // The threshold keeps the loop from passing without checking anything if the generator writes
    // few or no images.
    QVERIFY(drawn.size() > 40);
    for (const QString& path : drawn) {
        const QString relative = QDir(out.path()).relativeFilePath(path);
        const QImage a = QImage(path).convertToFormat(QImage::Format_ARGB32);
        // The resource tree mirrors the generator's output folder, so one relative path locates
        // both copies.
        const QImage b = QImage(":/" + relative).convertToFormat(QImage::Format_ARGB32);
        // A resource that does not exist loads as a null image, whose size fails this check.
        QVERIFY2(a.size() == b.size(), qPrintable(relative));
        // Antialiasing may move by a step between Qt builds; a drawing change
        // moves far more.
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                worst = std::max(worst, channel_distance(a.pixel(x, y), b.pixel(x, y)));
        // The largest difference in any single channel may be at most 8 out of 255.
        QVERIFY2(worst <= 8, qPrintable(QStringLiteral("%1 differs by %2").arg(relative).arg(worst)));
    }
}

// Images, profiles and translations need no window system.
QTEST_GUILESS_MAIN(toolkit_resources_test)
#include "toolkit_resources_test.moc"

// The about dialog and the library dialog: logo fitting, the texts, the
// library link, licence texts and centring on the parent.
#include "modal_answer.h"
#include "widget_texts.h"

#include "qv/clickable_label.h"
#include "qv/component_versions.h"
#include "qv/dialog_3rd_part_lib_info.h"
#include "qv/dialog_about.h"
#include "qv/label.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

namespace {

// Passed to every dialog_about built here. logo_label checks that the header widget keeps it
// unchanged.
const QString header_style = "#logobg{ background-image:url(:/images/Head.png);}";

// What one library dialog showed while it ran.
struct seen_library_dialog
{
    // Set by the handler when the dialog runs, so a test can tell whether it ran at all.
    bool shown = false;
    // True when minimum and maximum size match and the dialog sits at its size hint.
    bool fixed = false;
    bool modal = false;
    QString title;
    QStringList labels;
    // Each entry is prefixed with whether its text edit was read-only, so one string checks both
    // the flag and the text.
    QStringList licences;
};

std::shared_ptr<seen_library_dialog> answer_next_library_dialog()
{
    // A shared_ptr lets the handler's copy and the caller's copy point to the same record, which
    // outlives this function and is read after the click.
    auto seen = std::make_shared<seen_library_dialog>();
    answer_next_modal<qv::dialog_3rd_part_lib_info>([seen](qv::dialog_3rd_part_lib_info* d) {
        seen->shown = true;
        seen->fixed = d->minimumSize() == d->maximumSize() && d->size() == d->sizeHint();
        seen->modal = d->isModal();
        seen->title = d->windowTitle();
        seen->labels = label_texts(d);
        for (const QTextEdit* e : d->findChildren<QTextEdit*>())
            seen->licences << (e->isReadOnly() ? "read-only: " : "editable: ") + e->toPlainText();
        // Rejecting ends the dialog's modal run, so the code that opened it can return.
        d->reject();
    });
    return seen;
}

// Expected description of the Qt entry in the built-in library list.
QString qt_description()
{
    return "This software dynamically links to Qt which is licensed under the LGPL license.\n"
           "The source code for Qt SDK can be found at https://www.qt.io/.";
}

} // namespace

class tst_dialog_about : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitted_logo_size_data();
    void fitted_logo_size();
    void logo_label_data();
    void logo_label();
    void texts_and_look();
    void link_without_function_does_nothing();
    void each_click_opens_a_new_library_dialog();
    void built_in_library_list_data();
    void built_in_library_list();
    void licence_texts();
    void library_dialog_without_parent_goes_when_closed();
    void centring_data();
    void centring();
    void german_texts();
};

void tst_dialog_about::initTestCase()
{
    // Set once for all tests. texts_and_look expects the version label to be built from this
    // version.
    QCoreApplication::setApplicationName("Horalto");
    QCoreApplication::setApplicationVersion("2.1.2");
}

void tst_dialog_about::fitted_logo_size_data()
{
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<int>("box_height");
    QTest::addColumn<QSize>("expected");
    // A 2:1 logo fitted to height 87 becomes 174 wide. A 1:2 logo becomes 43 wide, since 87 times
    // 20/40 is 43.5 and the fraction is dropped.
    QTest::newRow("2:1 into 87") << QSize(40, 20) << 87 << QSize(174, 87);
    QTest::newRow("1:2 into 87") << QSize(20, 40) << 87 << QSize(43, 87);
    // Rows with no positive box height or no usable logo expect an empty size.
    QTest::newRow("no height") << QSize(40, 20) << 0 << QSize(0, 0);
    QTest::newRow("margin above the header") << QSize(40, 20) << -5 << QSize(0, 0);
    QTest::newRow("logo not loaded") << QSize() << 87 << QSize(0, 0);
    QTest::newRow("logo without height") << QSize(40, 0) << 87 << QSize(0, 0);
    QTest::newRow("wider than the box") << QSize(100000, 1) << 87 << QSize(999999, 9);
}

void tst_dialog_about::fitted_logo_size()
{
    QFETCH(QSize, logo);
    QFETCH(int, box_height);
    QFETCH(QSize, expected);
    QCOMPARE(qv::dialog_about::fitted_logo_size(logo, box_height), expected);
}

void tst_dialog_about::logo_label_data()
{
    QTest::addColumn<int>("header_height");
    QTest::addColumn<int>("logo_margin");
    QTest::addColumn<QSize>("expected");
    // The rows agree with a box height of header_height minus logo_margin: 97-10 gives 174x87,
    // like the 2:1 row above, and 10-10 gives nothing.
    QTest::newRow("application's values") << 97 << 10 << QSize(174, 87);
    QTest::newRow("smaller header") << 50 << 10 << QSize(80, 40);
    QTest::newRow("margin as high as the header") << 10 << 10 << QSize(0, 0);
}

void tst_dialog_about::logo_label()
{
    QFETCH(int, header_height);
    QFETCH(int, logo_margin);
    QFETCH(QSize, expected);

    qv::dialog_about about(nullptr, header_style, header_height, logo_margin);
    auto* header = about.findChild<QWidget*>("logobg");
    QVERIFY(header);
    QCOMPARE(header->styleSheet(), header_style);
    // The band keeps its height whatever header_height says.
    QCOMPARE(header->minimumHeight(), 97);
    QCOMPARE(header->maximumHeight(), 97);

    // dynamic_cast rejects a plain QLabel, since custom_paint exists only on qv::label.
    auto* logo = dynamic_cast<qv::label*>(header->findChild<QLabel*>("logo"));
    QVERIFY(logo);
    QCOMPARE(logo->minimumSize(), expected);
    QCOMPARE(logo->maximumSize(), expected);
    QCOMPARE(logo->styleSheet(), QString("background-image:none; background-color:none;"));
    QVERIFY(logo->text().isEmpty());
    QVERIFY(logo->custom_paint);

    // An empty logo has no pixels to sample.
    if (expected.isEmpty())
        return;
    // The hook draws the whole test logo (red left half, blue right half)
    // scaled into the label.
    const QImage shot = logo->grab().toImage();
    // The samples are taken at a quarter and three quarters of the width, at mid-height, well
    // inside each half of the logo.
    const QColor left = shot.pixelColor(expected.width() / 4, expected.height() / 2);
    const QColor right = shot.pixelColor(expected.width() * 3 / 4, expected.height() / 2);
    QVERIFY2(left.red() > 150 && left.blue() < 100, qPrintable(left.name()));
    QVERIFY2(right.blue() > 150 && right.red() < 100, qPrintable(right.name()));
}

void tst_dialog_about::texts_and_look()
{
    QWidget owner;
    qv::dialog_about about(&owner, header_style, 97, 10);
    QCOMPARE(about.parentWidget(), &owner);
    QCOMPARE(about.objectName(), QString("dialog_about"));
    QCOMPARE(about.windowTitle(), QString("About"));
    QCOMPARE(about.styleSheet(),
             QString("#dialog_about{ background-color:rgb(47,47,47); }*{ color:rgb(198,213,210); }"));
    QCOMPARE(about.font().family(), QString("FreeSans"));
    QCOMPARE(about.font().pointSize(), 9);
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowContextHelpButtonHint)));
    // No library callback is set until default_3rdparty_libs is called or the field is assigned.
    QVERIFY(!about.third_party_libraries);
    QCOMPARE(about.layout(), about.main_layout);
    QCOMPARE(about.main_layout->contentsMargins(), QMargins(0, 0, 0, 0));

    const QStringList texts = label_texts(&about);
    QVERIFY(texts.contains("Version:"));
    auto* version = about.findChild<QLabel*>("version");
    QVERIFY(version);
    QCOMPARE(version->text(), QString("2.1.2 - 64 Bit"));
    auto* revision = about.findChild<QLabel*>("revision");
    QVERIFY(revision);
    // Checked first so the next comparison cannot pass with a bare " ()".
    QVERIFY(!qv::application_revision().empty());
    QCOMPARE(revision->text(), " (" + QString::fromStdString(qv::application_revision()) + ")");
    auto* link = about.findChild<qv::clickable_label*>();
    QVERIFY(link);
    QCOMPARE(link->text(), QString("Click here for 3rd party library information"));

    // Only the "Version:" caption is checked for the bold font.
    for (QLabel* l : about.findChildren<QLabel*>()) {
        if (l->text() == "Version:") {
            QCOMPARE(l->font().family(), QString("FreeSansBold"));
            QCOMPARE(l->font().pointSize(), 11);
            QCOMPARE(l->font().weight(), int(QFont::Bold));
        }
    }

    // Fixed at its natural height and 1.2 times its natural width.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.maximumHeight(), about.sizeHint().height());
    // int() drops the fraction of 1.2 times the hinted width.
    QCOMPARE(about.maximumWidth(), int(about.sizeHint().width() * 1.2));
}

void tst_dialog_about::link_without_function_does_nothing()
{
    qv::dialog_about about(nullptr, header_style, 97, 10);
    auto* link = about.findChild<qv::clickable_label*>();
    QVERIFY(link);
    const int children = about.children().size();
    // A full press and release, then a short wait, gives any queued reaction time to run. The
    // unchanged child count shows nothing was created.
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(about.children().size(), children);
    QVERIFY(about.findChildren<QDialog*>().isEmpty());
}

void tst_dialog_about::each_click_opens_a_new_library_dialog()
{
    qv::dialog_about about(nullptr, header_style, 97, 10);
    QList<QWidget*> parents;
    // The callback records each parent it is given, then creates and runs a new dialog parented to
    // about. Because these dialogs are never deleted, the count of such children below counts the
    // dialogs opened.
    about.third_party_libraries = [&parents](QWidget* parent) {
        parents << parent;
        auto* libraries = new qv::dialog_3rd_part_lib_info(parent);
        qv::dialog_3rd_part_lib_info::library exiftool{"Exiftool", "by someone", ""};
        libraries->entries_layout->addLayout(exiftool.create_layout(), 0);
        libraries->exec();
    };
    auto* link = about.findChild<qv::clickable_label*>();
    QVERIFY(link);

    for (int click = 1; click <= 2; ++click) {
        auto seen = answer_next_library_dialog();
        // Only a press is sent, and the dialog has already run when it returns, so the link reacts
        // on press.
        QTest::mousePress(link, Qt::LeftButton);
        QVERIFY(seen->shown);
        QVERIFY(seen->fixed);
        QVERIFY(seen->modal);
        QCOMPARE(seen->title, QString("About 3rd party libraries"));
        QVERIFY(seen->labels.contains("Qt " QT_VERSION_STR));
        QVERIFY(seen->labels.contains("Exiftool"));
        // After click 1 there is one dialog, after click 2 there are two, so each click opens a
        // new dialog instead of reusing one.
        QCOMPARE(about.findChildren<qv::dialog_3rd_part_lib_info*>().size(), click);
    }
    QCOMPARE(parents, (QList<QWidget*>{&about, &about}));
}

void tst_dialog_about::built_in_library_list_data()
{
    QTest::addColumn<bool>("exiftool");
    QTest::addColumn<bool>("image_libs");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << false << false << QStringList{"Qt " QT_VERSION_STR};
    QTest::newRow("ExifTool") << true << false << QStringList{"Qt " QT_VERSION_STR, "Exiftool"};
    QTest::newRow("image libraries") << false << true
                                     << QStringList{"Qt " QT_VERSION_STR, "FreeImage", "Little CMS"};
    QTest::newRow("all") << true << true
                         << QStringList{"Qt " QT_VERSION_STR, "Exiftool", "FreeImage", "Little CMS"};
}

void tst_dialog_about::built_in_library_list()
{
    QFETCH(bool, exiftool);
    QFETCH(bool, image_libs);
    QFETCH(QStringList, names);

    // The display name is inserted into the list's heading sentence.
    QGuiApplication::setApplicationDisplayName("Horalto");
    qv::dialog_about about(nullptr, header_style, 97, 10);
    about.default_3rdparty_libs(exiftool, image_libs);
    QVERIFY(about.third_party_libraries);
    auto seen = answer_next_library_dialog();
    // The callback is called directly with about as parent; no click is involved.
    about.third_party_libraries(&about);
    QVERIFY(seen->shown);

    const QMap<QString, QString> descriptions{
        {"Qt " QT_VERSION_STR, qt_description()},
        {"Exiftool", "This application uses Exiftool by Phil Harvey\nFor more information visit https://exiftool.org/"},
        {"FreeImage", "This software uses the FreeImage open source image library.\n"
                      "See https://freeimage.sourceforge.io/ for details.\n"
                      "FreeImage is used under the FIPL, version 1.0."},
        {"Little CMS", "This software uses the Little CMS open source color management library.\n"
                       "See https://www.littlecms.com/ for details."}};
    // The heading comes first, then each library's name followed by its description, in the order
    // of the names row.
    QStringList expected{"Horalto uses the following open source and/or 3rd party libraries:"};
    for (const QString& name : names)
        expected << name << descriptions.value(name);
    QCOMPARE(seen->labels, expected);
    // None of the built-in entries adds a licence text edit.
    QVERIFY(seen->licences.isEmpty());
}

void tst_dialog_about::licence_texts()
{
    qv::dialog_3rd_part_lib_info dialog;
    QCOMPARE(dialog.layout(), dialog.entries_layout);
    QCOMPARE(dialog.entries_layout->contentsMargins(), QMargins(20, 10, 20, 10));
    QCOMPARE(dialog.entries_layout->spacing(), 10);
    QCOMPARE(dialog.styleSheet(), QString("QDialog{background-color:rgb(47,47,47); color:rgb(198,213,210);}"));

    // One entry points at a resource that does not exist, the other at one that does. The edits
    // are taken in the order the entries were added.
    const qv::dialog_3rd_part_lib_info::library missing{"Missing", "line one\nline two", ":/no/such/licence.txt"};
    const qv::dialog_3rd_part_lib_info::library present{"Present", "text", ":/test/licence_with_nul.txt"};
    QLayout* missing_layout = missing.create_layout();
    QCOMPARE(missing_layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(missing_layout->spacing(), 5);
    dialog.entries_layout->addLayout(missing_layout, 0);
    dialog.entries_layout->addLayout(present.create_layout(), 0);

    const auto edits = dialog.findChildren<QTextEdit*>();
    QCOMPARE(edits.size(), 2);
    QVERIFY(edits[0]->isReadOnly());
    QCOMPARE(edits[0]->toPlainText(), QString("Could not open license text resource at :/no/such/licence.txt"));
    QVERIFY(edits[1]->isReadOnly());
    QCOMPARE(edits[1]->toPlainText(), QString("Licence line one\nline two"));

    bool name_bold = false, description_small = false;
    for (QLabel* l : dialog.findChildren<QLabel*>()) {
        if (l->text() == "Missing")
            name_bold = l->styleSheet() == "font-size:14px; font-weight:bold;";
        if (l->text() == "line one\nline two")
            description_small = l->styleSheet() == "font-size:12px;";
    }
    QVERIFY(name_bold);
    QVERIFY(description_small);
}

void tst_dialog_about::library_dialog_without_parent_goes_when_closed()
{
    QPointer<qv::dialog_3rd_part_lib_info> shown;
    QStringList labels;
    answer_next_modal<qv::dialog_3rd_part_lib_info>([&](qv::dialog_3rd_part_lib_info* d) {
        shown = d;
        labels = label_texts(d);
        // done(3) makes the dialog's run return 3, which show_libraries is expected to pass on.
        d->done(3);
    });
    QCOMPARE(qv::dialog_3rd_part_lib_info::show_libraries(nullptr, {{"Extra", "desc", ""}}), 3);
    QVERIFY(labels.contains("Extra"));
    // QTRY_VERIFY keeps processing events until the guarded pointer clears, which allows for a
    // deferred deletion of the parentless dialog.
    QTRY_VERIFY(shown.isNull());
}

void tst_dialog_about::centring_data()
{
    QTest::addColumn<QPoint>("parent_at");
    QTest::addColumn<bool>("centred");
    QTest::newRow("parent on the default screen") << QPoint(60, 40) << true;
    // 5000,4000 is taken to be outside the primary screen, so a rectangle centred there does not
    // fit.
    QTest::newRow("parent beyond the default screen") << QPoint(5000, 4000) << false;
}

void tst_dialog_about::centring()
{
    QFETCH(QPoint, parent_at);
    QFETCH(bool, centred);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget parent;
    parent.setGeometry(QRect(parent_at, QSize(640, 480)));
    qv::dialog_about about(&parent, header_style, 97, 10);
    // The dialog is smaller than its parent, so a rectangle centred on the parent lies within it.
    QVERIFY(about.width() < 640 && about.height() < 480);
    QRect centred_rect = about.geometry();
    centred_rect.moveCenter(parent.geometry().center());
    // Checks each row's premise before exec_centered runs.
    QCOMPARE(screen.contains(centred_rect), centred);

    QRect shown_at;
    Qt::WindowModality modality = Qt::NonModal;
    answer_next_modal<qv::dialog_about>([&](qv::dialog_about* d) {
        shown_at = d->geometry();
        modality = d->windowModality();
        d->done(7);
    });
    QCOMPARE(about.exec_centered(&parent), 7);
    QCOMPARE(modality, Qt::ApplicationModal);
    if (centred)
        QCOMPARE(shown_at, centred_rect);
    else
        QVERIFY2(shown_at != centred_rect && screen.intersects(shown_at),
                 qPrintable(QString("%1,%2").arg(shown_at.x()).arg(shown_at.y())));
}

void tst_dialog_about::german_texts()
{
    QTranslator german;
    // The compiled German catalogue is loaded from the test's resources.
    QVERIFY(german.load(":/translations/toolkit_de.qm"));
    QCoreApplication::installTranslator(&german);
    QGuiApplication::setApplicationDisplayName("Horalto");
    {
        qv::dialog_about about(nullptr, header_style, 97, 10);
        QCOMPARE(about.windowTitle(), QString("Über"));
        QVERIFY(label_texts(&about).contains("Hier klicken für Informationen zu Bibliotheken von Drittanbietern"));
        qv::dialog_3rd_part_lib_info libraries;
        QCOMPARE(libraries.windowTitle(), QString("Über Bibliotheken von Drittanbietern"));
        QVERIFY(label_texts(&libraries).contains(
            "Horalto verwendet die folgenden Open-Source- und/oder Drittanbieter-Bibliotheken:"));
        QVERIFY(label_texts(&libraries).contains(
            "Diese Software ist dynamisch mit Qt gelinkt, das unter der LGPL-Lizenz steht.\n"
            "Den Quellcode des Qt SDK finden Sie unter https://www.qt.io/."));
    }
    // Removing the translator keeps the German texts from reaching any test that runs after this
    // one.
    QCoreApplication::removeTranslator(&german);
}

QTEST_MAIN(tst_dialog_about)
#include "tst_dialog_about.moc"

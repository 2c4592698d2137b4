// The settings dialog: which language it shows, that building and closing it
// store nothing, and that every pick is stored at once.
#include "dialog_settings.h"

#include "qv/combobox.h"
#include "qv/panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

namespace {

// findChild returns the first match it finds, and every test here treats that first qv::combobox
// as the language box.
qv::combobox* language_box(dialog_settings& dialog)
{
    return dialog.findChild<qv::combobox*>();
}

// Decides which name the dialog should show when no language is stored. It also decides whether
// the German-system case can run at all.
bool german_system()
{
    return QLocale::system().language() == QLocale::German;
}

} // namespace

class tst_dialog_settings : public QObject
{
    Q_OBJECT

private slots:
    // QSettings picks its store from the organization and application names. These must be set
    // before any QSettings is built, or the tests would read and clear a different store.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("Quorvane");
        QCoreApplication::setApplicationName("Horalto");
    }

    // Runs before every test function, so each case starts with no stored "lang" and no earlier
    // pick can leak into it.
    void init() { QSettings().clear(); }

    void look()
    {
        dialog_settings dialog;
        QCOMPARE(dialog.windowTitle(), QString("Settings"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        // Dark behind the light text that the main window hands down.
        QWidget parent;
        // A parent's style sheet cascades into the child dialog. The pixel check below shows
        // whether the dialog still paints its own dark background when only a light text colour
        // comes from above.
        parent.setStyleSheet("color: rgb(198,213,210);");
        dialog_settings child(&parent);
        child.show();
        // grab() only reflects a painted window; without waiting for exposure, the shot could be
        // taken before the first paint.
        QVERIFY(QTest::qWaitForWindowExposed(&child));
        const QImage shot = child.grab().toImage();
        QCOMPARE(shot.pixelColor(8, 8), QColor(47, 47, 47)); // inside the frame, before the label
        child.close();

        // Zero margins and spacing on the outer grid let the framed panel fill the dialog edge to
        // edge.
        auto* outer = qobject_cast<QGridLayout*>(dialog.layout());
        QVERIFY(outer);
        QCOMPARE(outer->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(outer->horizontalSpacing(), 0);
        QCOMPARE(outer->verticalSpacing(), 0);
        auto* panel = dialog.findChild<qv::panel*>();
        QVERIFY(panel);
        QCOMPARE(outer->itemAtPosition(0, 0)->widget(), panel);
        QVERIFY(panel->styleSheet().contains("url(:/gui/panel/border.png)"));

        qv::combobox* box = language_box(dialog);
        QVERIFY(box);
        // The box's parent widget carries the content grid, with the caption in column 0 and the
        // box beside it in column 1 of row 0.
        auto* content = qobject_cast<QGridLayout*>(box->parentWidget()->layout());
        QVERIFY(content);
        QCOMPARE(content->contentsMargins(), QMargins(10, 10, 10, 10));
        QCOMPARE(content->horizontalSpacing(), 4);
        QCOMPARE(content->verticalSpacing(), 8);
        auto* caption = qobject_cast<QLabel*>(content->itemAtPosition(0, 0)->widget());
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("Language:"));
        QCOMPARE(content->itemAtPosition(0, 1)->widget(), box);

        // Each item's data is the code that gets stored, while its text is the language's own
        // name, with German listed first.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Deutsch"));
        QCOMPARE(box->itemData(0).toString(), QString("de"));
        QCOMPARE(box->itemText(1), QString("English"));
        QCOMPARE(box->itemData(1).toString(), QString("en"));
        QCOMPARE(box->maxVisibleItems(), 5);
        QCOMPARE(box->minimumWidth(), 100);
        QVERIFY(box->styleSheet().startsWith("QComboBox{padding-left:0.2em;"));

        // Equal minimum and maximum sizes fix the dialog. The width is the size hint times 1.2,
        // truncated by int(): a hint of 251 gives 301.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.maximumWidth(), int(dialog.sizeHint().width() * 1.2));
        QCOMPARE(dialog.maximumHeight(), dialog.sizeHint().height());
    }

    void shown_language_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // With nothing stored, the expected text follows the system locale: Deutsch on a German
        // system, English on any other.
        QTest::newRow("nothing stored") << "" << (german_system() ? "Deutsch" : "English");
        QTest::newRow("de") << "de" << "Deutsch";
        QTest::newRow("en") << "en" << "English";
        // Unknown codes and codes in the wrong case both show English, even on a German system, so
        // the lookup is an exact, case-sensitive match.
        QTest::newRow("unknown code") << "fr" << "English";
        QTest::newRow("case matters") << "DE" << "English";
    }

    void shown_language()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // An empty row stores nothing at all, so the key stays absent rather than holding an empty
        // string.
        if (!stored.isEmpty())
            QSettings().setValue("lang", stored);
        {
            // The inner scope destroys the dialog before the settings are read again. Anything
            // written on close or in the destructor would therefore show up in the checks below.
            dialog_settings dialog;
            QCOMPARE(language_box(dialog)->currentText(), shown);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.close();
        }
        // Building, showing and closing the dialog stores nothing.
        QCOMPARE(QSettings().value("lang").toString(), stored);
        // contains() tells "never written" apart from "written as empty", which value().toString()
        // alone cannot do.
        QCOMPARE(QSettings().contains("lang"), !stored.isEmpty());
    }

    void every_pick_is_stored_at_once()
    {
        // Starting from "de" makes the first pick (index 1, "en") a real change. Each
        // setCurrentIndex must write at once, with no accept or close in between.
        QSettings().setValue("lang", "de");
        dialog_settings dialog;
        qv::combobox* box = language_box(dialog);
        box->setCurrentIndex(1);
        QCOMPARE(QSettings().value("lang").toString(), QString("en"));
        box->setCurrentIndex(0);
        QCOMPARE(QSettings().value("lang").toString(), QString("de"));
        box->setCurrentIndex(1);
        QCOMPARE(QSettings().value("lang").toString(), QString("en"));
    }

    void german_texts()
    {
        QTranslator german;
        // Installed before the dialog is built, so its texts are translated at construction. It is
        // removed only after the dialog is destroyed, so later cases see English again.
        QVERIFY(german.load(":/translations/de.qm"));
        QCoreApplication::installTranslator(&german);
        {
            dialog_settings dialog;
            QCOMPARE(dialog.windowTitle(), QString("Einstellungen"));
            QVERIFY(dialog.findChild<QLabel*>());
            QCOMPARE(dialog.findChild<QLabel*>()->text(), QString("Sprache:"));
            // The languages keep their own names.
            QCOMPARE(language_box(dialog)->itemText(0), QString("Deutsch"));
            QCOMPARE(language_box(dialog)->itemText(1), QString("English"));
        }
        QCoreApplication::removeTranslator(&german);
    }

    void pick_on_a_german_system()
    {
        if (!german_system())
            QSKIP("needs a German system locale (run as tst_dialog_settings_german)");
        dialog_settings dialog;
        qv::combobox* box = language_box(dialog);
        QCOMPARE(box->currentText(), QString("Deutsch"));
        // findText is used instead of a fixed index, so the pick does not depend on where English
        // sits in the list.
        box->setCurrentIndex(box->findText("English"));
        QCOMPARE(QSettings().value("lang").toString(), QString("en"));
    }
};

QTEST_MAIN(tst_dialog_settings)
#include "tst_dialog_settings.moc"

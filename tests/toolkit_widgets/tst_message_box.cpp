/*
 * Tests the dark qv::message_box, the qv::get_* input helpers and the progress dialog's sheet. The
 * static helpers return only once their dialog is closed, so each call is preceded by
 * answer_next_modal with a callback that gets the open dialog, records what it shows and closes it
 * with a click, a key or done. Two static flags, message_box::log_results and
 * input_dialog_flat_style, are shared by all tests, so init and cleanup reset them around each
 * one, and cleanup also closes any modal dialog a failed check left open. The long text tests read
 * a shown box through look_at into a box_on_screen record to check that it fits the screen and
 * scrolls.
 */
#include "box_on_screen.h"
#include "modal_answer.h"

#include "qv/input_dialog.h"
#include "qv/message_box.h"
#include "qv/progress_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

namespace {

// Finds a standard button in the dialog's button box, or returns nullptr when the dialog has no
// QDialogButtonBox or that button is missing.
QPushButton* dialog_button(QInputDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

// A message listing `count` files, one per line with its reason, as the fix
// and the undo write them.
QString file_list(int count)
{
    // For count 2 the lines end in IMG_0000.jpg and IMG_0001.jpg, since the index is padded with
    // zeros to four digits, and the header gives the count 2.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("/home/someone/Pictures/2019 holiday/IMG_%1.jpg (the file is no longer there)")
                     .arg(i, 4, 10, QLatin1Char('0'));
    // Both values go in through one multi-arg call, so a "%1" that turns up inside a path is not
    // itself replaced.
    return QStringLiteral("The following %1 files could not be fixed:\n%2\n\n Do you want to keep the changes in "
                          "the other files")
        .arg(QString::number(count), lines.join(QLatin1Char('\n')));
}

} // namespace

class tst_message_box : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sheet_and_icon_label();
    void default_button_data();
    void default_button();
    void enter_presses_default_data();
    void enter_presses_default();
    void question_yes_no_data();
    void question_yes_no();
    void custom_text_variants_answer_standard_buttons_data();
    void custom_text_variants_answer_standard_buttons();
    void log_results_logs_answer();
    void left_without_button_is_cancel();
    void escape_and_close_data();
    void escape_and_close();
    void long_text_scrolls_on_the_screen_data();
    void long_text_scrolls_on_the_screen();
    void keys_from_the_text_area_answer_data();
    void keys_from_the_text_area_answer();
    void scrolling_box_survives_relayout_data();
    void scrolling_box_survives_relayout();
    void short_text_sized_as_before_data();
    void short_text_sized_as_before();

    void get_int();
    void get_double();
    void get_item_out_of_range();
    void get_text_button_texts();
    void get_multi_line_text();
    void flat_style();

    void progress_sheet();
};

// QtTest calls init before each test function, once per data row, so every run starts with logging
// and the flat input style off.
void tst_message_box::init()
{
    qv::message_box::log_results = false;
    qv::input_dialog_flat_style = false;
}

void tst_message_box::cleanup()
{
    // A failed check inside an answer must not leave a modal dialog behind.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    // Resetting again here keeps a flag set by the last test from reaching whatever runs after the
    // test object.
    init();
}

void tst_message_box::sheet_and_icon_label()
{
    // The dark sheet is checked only at its start, one inner rule and its end; the fixed-size hint
    // and the icon label's own sheet are expected on any box.
    qv::message_box box(QMessageBox::Warning, "T", "X");
    QVERIFY(box.styleSheet().startsWith("* {background-color: rgb(47,47,47);color: rgb(198,213,210); }"));
    QVERIFY(box.styleSheet().contains("border-image:url(:/gui/button/dark_normal.png) 3 stretch;"));
    QVERIFY(box.styleSheet().endsWith("QAbstractButton::disabled{color:rgba(129,136,133,50%);}"));
    QVERIFY(box.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // The icon label is looked up only after set_buttons has run.
    box.set_buttons(QMessageBox::Ok);
    auto* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label");
    QVERIFY(icon);
    QCOMPARE(icon->styleSheet(),
             QString("background: none; background-color: rgb(47,47,47); color: rgb(184,196,191);"));
}

// With no named default the expected one is the first accept-role button in ascending flag value:
// for Ignore | Save | Retry that is Save, whose flag 0x800 is below Retry's 0x80000 and Ignore's
// 0x100000. Yes and No have no accept role, so that pair gets none, and a named default that is
// not among the buttons gives none rather than a fallback.
void tst_message_box::default_button_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("default_button");
    QTest::addColumn<int>("expected");

    const int none = QMessageBox::NoButton;
    QTest::newRow("ok alone") << int(QMessageBox::Ok) << none << int(QMessageBox::Ok);
    QTest::newRow("yes/no have no accept role") << int(QMessageBox::Yes | QMessageBox::No) << none << none;
    QTest::newRow("ok first of ok/cancel/yes") << int(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes)
                                               << none << int(QMessageBox::Ok);
    QTest::newRow("named cancel beats earlier ok")
        << int(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes) << int(QMessageBox::Cancel)
        << int(QMessageBox::Cancel);
    QTest::newRow("named button absent") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Yes)
                                         << none;
    QTest::newRow("accept role in flag order, not in the caller's order")
        << int(QMessageBox::Ignore | QMessageBox::Save | QMessageBox::Retry) << none << int(QMessageBox::Save);
    QTest::newRow("retry is an accept button") << int(QMessageBox::Abort | QMessageBox::Retry) << none
                                               << int(QMessageBox::Retry);
    QTest::newRow("named no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
                              << int(QMessageBox::No);
    QTest::newRow("last flag named") << int(QMessageBox::Ok | QMessageBox::RestoreDefaults)
                                     << int(QMessageBox::RestoreDefaults) << int(QMessageBox::RestoreDefaults);
}

void tst_message_box::default_button()
{
    QFETCH(int, buttons);
    QFETCH(int, default_button);
    QFETCH(int, expected);
    qv::message_box box(QMessageBox::Question, "T", "X");
    box.set_buttons(QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(default_button));
    // Each flag yields one button, so the number of buttons equals the number of set bits, 3 for
    // Ok | Cancel | Yes.
    QCOMPARE(box.buttons().size(), qPopulationCount(quint32(buttons)));
    QCOMPARE(int(box.standardButton(box.defaultButton())), expected);
}

void tst_message_box::enter_presses_default_data()
{
    // The named default is never the button Qt would pick by itself (the
    // first accepting one), so Return shows that the default was set.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("default_button");
    QTest::newRow("no of yes/no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("cancel of ok/cancel") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("discard of three") << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                                      << int(QMessageBox::Discard);
}

void tst_message_box::enter_presses_default()
{
    QFETCH(int, buttons);
    QFETCH(int, default_button);
    // Return is routed by QMessageBox to its default button, so the returned value shows which
    // button was made the default.
    answer_next_modal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    QCOMPARE(qv::message_box::information(nullptr, "T", "X", QMessageBox::StandardButtons(buttons),
                                          QMessageBox::StandardButton(default_button)),
             QMessageBox::StandardButton(default_button));
}

void tst_message_box::question_yes_no_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("expected");
    QTest::newRow("first text") << "Quit now" << int(QMessageBox::Yes);
    QTest::newRow("second text") << "Continue working" << int(QMessageBox::No);
}

// question_yes_no is expected to show the two texts as its only buttons, map the first to Yes and
// the second to No, and give the named default, No, the second text.
void tst_message_box::question_yes_no()
{
    QFETCH(QString, click);
    QFETCH(int, expected);
    QStringList texts;
    QString default_text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answer_next_modal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        icon = box->icon();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            texts << b->text();
            if (b->text() == click)
                target = b;
        }
        if (box->defaultButton())
            default_text = box->defaultButton()->text();
        // A click on a text that is not shown would leave the box open; done(-1) closes it, and
        // the comparison of answers then fails.
        if (target)
            target->click();
        else
            box->done(-1);
    });
    const auto answer = qv::message_box::question_yes_no(nullptr, "Title", "Really?", "Quit now",
                                                         "Continue working", QMessageBox::No);
    QCOMPARE(int(answer), expected);
    // Sorted so the check does not depend on the order in which buttons() lists them.
    texts.sort();
    QCOMPARE(texts, QStringList({"Continue working", "Quit now"}));
    QCOMPARE(default_text, QString("Continue working"));
    QCOMPARE(title, QString("Title"));
    QCOMPARE(icon, QMessageBox::Question);
}

void tst_message_box::custom_text_variants_answer_standard_buttons_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("icon");
    // Each row clicks by text, and the letters are the texts passed in the calls below, so "ya" is
    // the yes-to-all text and must come back as QMessageBox::YesToAll.
    QTest::newRow("yes_no_cancel: cancel") << "yes_no_cancel" << "c" << int(QMessageBox::Cancel)
                                           << int(QMessageBox::Question);
    QTest::newRow("yes_no_cancel: no") << "yes_no_cancel" << "n" << int(QMessageBox::No)
                                       << int(QMessageBox::Question);
    QTest::newRow("yes_no_all: yes to all") << "yes_no_all" << "ya" << int(QMessageBox::YesToAll)
                                            << int(QMessageBox::Question);
    QTest::newRow("yes_no_all: no to all") << "yes_no_all" << "na" << int(QMessageBox::NoToAll)
                                           << int(QMessageBox::Question);
    QTest::newRow("yes_no_all: yes") << "yes_no_all" << "y" << int(QMessageBox::Yes) << int(QMessageBox::Question);
    QTest::newRow("critical_yes_no: no") << "critical_yes_no" << "n" << int(QMessageBox::No)
                                         << int(QMessageBox::Critical);
}

void tst_message_box::custom_text_variants_answer_standard_buttons()
{
    QFETCH(QString, variant);
    QFETCH(QString, click);
    QFETCH(int, expected);
    QFETCH(int, icon);
    int seen_icon = -1;
    // Returns after the first matching click; done(-1) runs only when no button has the text.
    answer_next_modal<QMessageBox>([&](QMessageBox* box) {
        seen_icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == click) {
                b->click();
                return;
            }
        }
        box->done(-1);
    });
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (variant == "yes_no_cancel")
        answer = qv::message_box::question_yes_no_cancel(nullptr, "T", "X", "y", "n", "c");
    else if (variant == "yes_no_all")
        answer = qv::message_box::question_yes_no_all(nullptr, "T", "X", "y", "n", "ya", "na");
    else
        answer = qv::message_box::critical_yes_no(nullptr, "T", "X", "y", "n");
    QCOMPARE(int(answer), expected);
    QCOMPARE(seen_icon, icon);
}

void tst_message_box::log_results_logs_answer()
{
    // With log_results set, each answer writes one debug line: title and text quoted, then the
    // text of the chosen button. ignoreMessage also fails the test if that exact line never
    // appears.
    qv::message_box::log_results = true;
    answer_next_modal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QTest::ignoreMessage(QtDebugMsg, "MessageBox \"T\" \"X\": Quit now");
    QCOMPARE(qv::message_box::question_yes_no(nullptr, "T", "X", "Quit now", "Stay"), QMessageBox::Yes);

    // Without the flag nothing is logged: an unexpected message fails the test
    // only under -maxwarnings, so check with a handler instead.
    qv::message_box::log_results = false;
    // Static because the handler must be a captureless lambda to convert to a function pointer,
    // and such a lambda reaches only static or global data.
    static int logged;
    logged = 0;
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.startsWith("MessageBox"))
            ++logged;
    });
    answer_next_modal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    QCOMPARE(qv::message_box::information(nullptr, "T", "X"), QMessageBox::Ok);
    // The old handler is put back before the comparison, since a failing QCOMPARE returns at once
    // and would leave this handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(logged, 0);
}

void tst_message_box::left_without_button_is_cancel()
{
    qv::message_box::log_results = true;
    // done(-1) is read as Cancel even though the box has no Cancel button, and the log line names
    // Cancel; the title with its non-ASCII letter must appear in it unchanged.
    answer_next_modal<QMessageBox>([](QMessageBox* box) { box->done(-1); });
    QTest::ignoreMessage(QtDebugMsg, "MessageBox \"Tä\" \"X\": Cancel");
    QCOMPARE(qv::message_box::question(nullptr, "Tä", "X", QMessageBox::Yes | QMessageBox::No),
             QMessageBox::Cancel);

    // Closed without a button but not with -1: no standard button.
    qv::message_box::log_results = false;
    // Result 0 matches no standard button, so warning returns NoButton.
    answer_next_modal<QMessageBox>([](QMessageBox* box) { box->done(0); });
    QCOMPARE(qv::message_box::warning(nullptr, "T", "X"), QMessageBox::NoButton);
}

void tst_message_box::escape_and_close_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("escape_button");
    QTest::addColumn<int>("expected");
    const int none = QMessageBox::NoButton;
    // Qt takes the only button with the No role.
    QTest::newRow("escape, Qt's choice") << false << none << int(QMessageBox::No);
    QTest::newRow("close, Qt's choice") << true << none << int(QMessageBox::No);
    QTest::newRow("escape, named yes") << false << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("close, named yes") << true << int(QMessageBox::Yes) << int(QMessageBox::Yes);
}

// Escape and closing the window both end on the escape button: with none named that is the No
// button, labelled "Undo" here; naming Yes makes both return Yes.
void tst_message_box::escape_and_close()
{
    QFETCH(bool, close);
    QFETCH(int, escape_button);
    QFETCH(int, expected);
    qv::message_box::log_results = true;
    answer_next_modal<QMessageBox>([close](QMessageBox* box) {
        if (close)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // An answer, not a box left without one.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("MessageBox \"T\" \"X\": %1")
                                                    .arg(expected == QMessageBox::Yes ? "Keep" : "Undo")));
    // The sixth argument is the escape button from the row; the fifth, the default, is left as
    // NoButton.
    QCOMPARE(int(qv::message_box::question_yes_no(nullptr, "T", "X", "Keep", "Undo", QMessageBox::NoButton,
                                                  QMessageBox::StandardButton(escape_button))),
             expected);
}

void tst_message_box::long_text_scrolls_on_the_screen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    QTest::newRow("question, 50 files") << "question" << 50;
    QTest::newRow("question, 500 files") << "question" << 500;
    QTest::newRow("warning, 50 files") << "warning" << 50;
}

void tst_message_box::long_text_scrolls_on_the_screen()
{
    // Offscreen the screen is 800 x 600; the second run of this test scales
    // it by 2, to 400 x 300.
    QFETCH(QString, kind);
    QFETCH(int, files);
    // Fifty lines and more are taller than either screen, so the box must scroll its text instead
    // of growing past the screen.
    const QString text = file_list(files);
    box_on_screen seen;
    // Return answers with the default button, as in any box.
    answer_next_modal<QMessageBox>([&seen](QMessageBox* box) {
        seen = look_at(box);
        QTest::keyClick(box, Qt::Key_Return);
    });
    // For the question the default is No and the escape button Yes, so Return must yield No; the
    // warning has only Ok.
    const auto answer = kind == "question"
                            ? qv::message_box::question_yes_no(nullptr, "Continue?", text, "Keep changes",
                                                               "Undo Changes", QMessageBox::No, QMessageBox::Yes)
                            : qv::message_box::warning(nullptr, "Undo Changes", text);
    QCOMPARE(answer, kind == "question" ? QMessageBox::No : QMessageBox::Ok);

    QVERIFY(seen.shown);
    // The box's pixel ratio must follow QT_SCALE_FACTOR, read as 1 when it is unset.
    QCOMPARE(seen.pixel_ratio, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
    // On failure, where() describes the box's placement as the message.
    QVERIFY2(seen.fits(), qPrintable(seen.where()));
    QCOMPARE(seen.buttons.size(), kind == "question" ? 2 : 1);
    QCOMPARE(seen.text, text);
    QVERIFY(seen.scrolls);
    QVERIFY(seen.last_line_shown);
    QVERIFY(seen.whole_width);
}

void tst_message_box::keys_from_the_text_area_answer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(QMessageBox::Yes);
    QTest::newRow("return") << int(Qt::Key_Return) << int(QMessageBox::No);
}

void tst_message_box::keys_from_the_text_area_answer()
{
    // The text area takes the focus for scrolling by keyboard; Escape and
    // Return still answer the question.
    QFETCH(int, key);
    QFETCH(int, expected);
    bool in_area = false;
    answer_next_modal<QMessageBox>([key, &in_area](QMessageBox* box) {
        // Without a scroll area there is nothing to test; done(-1) closes the box and its answer,
        // Cancel, fails the comparison.
        auto* area = box->findChild<QScrollArea*>();
        if (!area) {
            box->done(-1);
            return;
        }
        area->setFocus();
        // Recorded before the key press, because the key closes the box.
        in_area = box->focusWidget() == area;
        // The key goes to the area, not to the box: Escape must still give the escape button Yes
        // and Return the default No.
        QTest::keyClick(area, Qt::Key(key));
    });
    QCOMPARE(int(qv::message_box::question_yes_no(nullptr, "Continue?", file_list(50), "Keep changes",
                                                  "Undo Changes", QMessageBox::No, QMessageBox::Yes)),
             expected);
    QVERIFY(in_area);
}

void tst_message_box::scrolling_box_survives_relayout_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("layout request") << "layout request";
    // QMessageBox builds its layout anew, the label back in its grid.
    QTest::newRow("new icon") << "icon";
    QTest::newRow("informative text") << "informative";
    // The new sheet reaches QMessageBox as a style change, which sets the
    // icon again.
    QTest::newRow("style change") << "style";
    // The text itself, set while the box is up.
    QTest::newRow("longer text") << "text";
    QTest::newRow("short text made long") << "short, then text";
}

void tst_message_box::scrolling_box_survives_relayout()
{
    QFETCH(QString, change);
    const bool short_first = change.startsWith("short");
    // The box starts with 60 lines, except in the short-first row, where "Undo?" fits and no
    // scroll area is expected until a long text is set; the next check pins that starting state.
    qv::message_box box(QMessageBox::Warning, "Undo Changes", short_first ? QString("Undo?") : file_list(60));
    box.set_buttons(QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(look_at(&box).scrolls, !short_first);

    QString text = file_list(60);
    // "short, then text" and "text" both fall through to the last branch, which sets 90 lines; the
    // other changes keep the 60 lines, and text is updated to match either way.
    if (change == "layout request") {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(&box, &request);
    } else if (change == "icon") {
        box.setIcon(QMessageBox::Information);
    } else if (change == "informative") {
        box.setInformativeText("Nothing was changed.");
    } else if (change == "style") {
        box.setStyleSheet(box.styleSheet() + " QLabel{}");
    } else {
        text = file_list(90);
        box.setText(text);
    }
    // The box settles from the event loop, in a few rounds.
    QTRY_VERIFY_WITH_TIMEOUT(look_at(&box).settled(), 10000);
    QCOMPARE(look_at(&box).text, text);
    // A relayout must neither add a second scroll area nor lose the one there was.
    QCOMPARE(box.findChildren<QScrollArea*>().size(), 1);
    box.close();
}

void tst_message_box::short_text_sized_as_before_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // All fit on a screen of 400 x 300.
    QTest::newRow("one line") << "Really?" << int(QMessageBox::Question);
    QTest::newRow("wrapped line") << QString("A sentence long enough to be wrapped. ").repeated(3)
                                  << int(QMessageBox::Warning);
    QTest::newRow("three lines") << "The first\nthe second\nand the third line" << int(QMessageBox::Question);
    QTest::newRow("no icon") << "Done." << int(QMessageBox::NoIcon);
}

void tst_message_box::short_text_sized_as_before()
{
    // What fits on the screen is sized by QMessageBox alone, as before.
    QFETCH(QString, text);
    QFETCH(int, icon);
    // The plain QMessageBox gets the same icon, text, buttons, window flags, sheet and icon-label
    // sheet, so any difference in size comes from qv::message_box alone.
    qv::message_box box(QMessageBox::Icon(icon), "T", text);
    box.set_buttons(QMessageBox::Yes | QMessageBox::No);
    QMessageBox plain(QMessageBox::Icon(icon), "T", text, QMessageBox::Yes | QMessageBox::No, nullptr,
                      box.windowFlags());
    plain.setStyleSheet(box.styleSheet());
    plain.findChild<QLabel*>("qt_msgboxex_icon_label")
        ->setStyleSheet(box.findChild<QLabel*>("qt_msgboxex_icon_label")->styleSheet());
    box.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Anything queued after the show has run.
    QTest::qWait(50);

    // Confirms the plain box fits the available screen area, so these rows stay in the case where
    // no scrolling is wanted.
    QVERIFY(plain.screen()->availableGeometry().contains(plain.frameGeometry()));
    QCOMPARE(box.size(), plain.size());
    QCOMPARE(box.findChild<QLabel*>("qt_msgbox_label")->geometry(),
             plain.findChild<QLabel*>("qt_msgbox_label")->geometry());
    // The text label stays a direct child of the box rather than moving into a scroll area.
    QCOMPARE(box.findChild<QLabel*>("qt_msgbox_label")->parentWidget(), &box);
    QVERIFY(!box.findChild<QScrollArea*>());
    box.close();
    plain.close();
}

// On reject, get_int returns the initial 5 and clears ok even though the spin box was set to 9; on
// accept it returns the spin box value.
void tst_message_box::get_int()
{
    bool ok = true;
    answer_next_modal<QInputDialog>([](QInputDialog* dialog) {
        dialog->findChild<QSpinBox*>()->setValue(9);
        dialog->reject();
    });
    QCOMPARE(qv::get_int(nullptr, "T", "L", 5, 0, 10, 1, &ok), 5);
    QVERIFY(!ok);

    int step = 0;
    answer_next_modal<QInputDialog>([&step](QInputDialog* dialog) {
        // The step argument, 3, must reach the dialog's intStep.
        step = dialog->intStep();
        dialog->findChild<QSpinBox*>()->setValue(42);
        dialog->accept();
    });
    QCOMPARE(qv::get_int(nullptr, "T", "L", 5, 0, 50, 3, &ok), 42);
    QVERIFY(ok);
    QCOMPARE(step, 3);

    // A null ok pointer is accepted; a dialog accepted untouched returns the initial 7.
    answer_next_modal<QInputDialog>([](QInputDialog* dialog) { dialog->accept(); });
    QCOMPARE(qv::get_int(nullptr, "T", "L", 7, 0, 50, 1, nullptr), 7);
}

void tst_message_box::get_double()
{
    bool ok = false;
    int decimals = 0;
    answer_next_modal<QInputDialog>([&decimals](QInputDialog* dialog) {
        // The decimals argument, 2, must reach the dialog, and 2.25 needs both places to come back
        // whole.
        decimals = dialog->doubleDecimals();
        dialog->setDoubleValue(2.25);
        dialog->accept();
    });
    QCOMPARE(qv::get_double(nullptr, "T", "L", 1.5, 0, 10, 2, &ok), 2.25);
    QVERIFY(ok);
    QCOMPARE(decimals, 2);

    answer_next_modal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    // A rejected dialog returns the initial value, 1.5, and clears ok.
    QCOMPARE(qv::get_double(nullptr, "T", "L", 1.5, 0, 10, 2, &ok), 1.5);
    QVERIFY(!ok);
}

void tst_message_box::get_item_out_of_range()
{
    bool ok = true;
    QString start_text;
    // A current index of -1 is out of range for the two items: the combo box opens with no text,
    // and a rejected dialog returns an empty string with ok false.
    answer_next_modal<QInputDialog>([&start_text](QInputDialog* dialog) {
        start_text = dialog->findChild<QComboBox*>()->currentText();
        dialog->reject();
    });
    QCOMPARE(qv::get_item(nullptr, "T", "L", {"a", "b"}, -1, true, &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(start_text, QString());

    answer_next_modal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    // Rejected with current index 1, the dialog returns the item at that index, "b".
    QCOMPARE(qv::get_item(nullptr, "T", "L", {"a", "b"}, 1, false, &ok), QString("b"));

    answer_next_modal<QInputDialog>([](QInputDialog* dialog) {
        dialog->findChild<QComboBox*>()->setCurrentIndex(0);
        dialog->accept();
    });
    // Accepted after index 0 is chosen, the result is "a", not the starting item.
    QCOMPARE(qv::get_item(nullptr, "T", "L", {"a", "b"}, 1, false, &ok), QString("a"));
    QVERIFY(ok);
}

void tst_message_box::get_text_button_texts()
{
    // The two trailing arguments of get_text set the Ok and Cancel texts; an empty QString keeps
    // Qt's own Ok text, which must then differ from the given Cancel text.
    QString ok_label, cancel_label, label, title;
    bool help = true;
    answer_next_modal<QInputDialog>([&](QInputDialog* dialog) {
        ok_label = dialog_button(dialog, QDialogButtonBox::Ok)->text();
        cancel_label = dialog_button(dialog, QDialogButtonBox::Cancel)->text();
        label = dialog->labelText();
        title = dialog->windowTitle();
        // The context help hint is expected to be off even though no flags were passed.
        help = dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        dialog->reject();
    });
    bool ok = true;
    const QString result = qv::get_text(nullptr, "Title", "Label", QLineEdit::Normal, "start", &ok,
                                        Qt::WindowFlags(), Qt::ImhNone, QString(), "Abbrechen");
    // A rejected text dialog returns a null string, not just an empty one.
    QVERIFY(result.isNull());
    QVERIFY(!ok);
    QCOMPARE(cancel_label, QString("Abbrechen"));
    QVERIFY(!ok_label.isEmpty());
    QVERIFY(ok_label != "Abbrechen");
    QCOMPARE(label, QString("Label"));
    QCOMPARE(title, QString("Title"));
    QVERIFY(!help);

    int echo = -1;
    answer_next_modal<QInputDialog>([&](QInputDialog* dialog) {
        ok_label = dialog_button(dialog, QDialogButtonBox::Ok)->text();
        // The echo mode passed in must reach the dialog's line edit, so the typed value is masked
        // while shown.
        echo = dialog->findChild<QLineEdit*>()->echoMode();
        dialog->findChild<QLineEdit*>()->setText("secret");
        dialog->accept();
    });
    QCOMPARE(qv::get_text(nullptr, "T", "L", QLineEdit::Password, QString(), &ok, Qt::WindowFlags(), Qt::ImhNone,
                          "Go"),
             QString("secret"));
    QVERIFY(ok);
    QCOMPARE(ok_label, QString("Go"));
    QCOMPARE(echo, int(QLineEdit::Password));
}

void tst_message_box::get_multi_line_text()
{
    bool plain = false;
    answer_next_modal<QInputDialog>([&plain](QInputDialog* dialog) {
        // The multi-line helper switches the dialog to a plain text edit, which lets the value
        // keep its newline.
        plain = dialog->testOption(QInputDialog::UsePlainTextEditForTextInput);
        dialog->setTextValue("one\ntwo");
        dialog->accept();
    });
    bool ok = false;
    QCOMPARE(qv::get_multi_line_text(nullptr, "T", "L", "x", &ok), QString("one\ntwo"));
    QVERIFY(ok);
    QVERIFY(plain);

    answer_next_modal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    // Rejecting returns a null string, as with get_text.
    QVERIFY(qv::get_multi_line_text(nullptr, "T", "L", "x", &ok).isNull());
}

// The first dialog opens with input_dialog_flat_style off and the next two with it on; the flag
// stays set until init runs before the next test.
void tst_message_box::flat_style()
{
    QStringList sheets;
    bool help = true;
    auto grab_sheet = [&](QInputDialog* dialog) {
        sheets << dialog->styleSheet();
        // help ends false if any of the three dialogs lacks the context help hint that each call
        // passes in.
        help = help && dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        dialog->reject();
    };
    answer_next_modal<QInputDialog>(grab_sheet);
    qv::get_int(nullptr, "T", "L", 1, 0, 2, 1, nullptr, Qt::WindowContextHelpButtonHint);
    qv::input_dialog_flat_style = true;
    answer_next_modal<QInputDialog>(grab_sheet);
    qv::get_text(nullptr, "T", "L", QLineEdit::Normal, QString(), nullptr, Qt::WindowContextHelpButtonHint);
    answer_next_modal<QInputDialog>(grab_sheet);
    qv::get_double(nullptr, "T", "L", 1, 0, 2, 1);

    QCOMPARE(sheets.size(), 3);
    QVERIFY(!help);
    // With the flag off the sheet styles line edits and uses the dark_normal button image.
    QVERIFY(sheets[0].contains("QLineEdit { border: 1px solid rgb(99,99,99); background-color: rgb(38,38,38); }"));
    QVERIFY(sheets[0].contains("border-image:url(:/gui/button/dark_normal.png) 3 stretch;"));
    for (int i : {1, 2}) {
        // With the flag on, pressed buttons lose their border, the dark_normal image is gone and
        // the combo box arrow rule is present, for get_text and get_double alike.
        QVERIFY(sheets[i].contains("QAbstractButton::pressed{border-style:none;border:none;}"));
        QVERIFY(!sheets[i].contains("dark_normal.png"));
        QVERIFY(sheets[i].contains("QComboBox::down-arrow{image:url(:/gui/combobox/arrow.png);width:20;}"));
    }
}

void tst_message_box::progress_sheet()
{
    qv::progress_dialog dialog(nullptr);
    // The whole sheet is compared, including the double space after the first colour rule.
    QCOMPARE(dialog.styleSheet(),
             QString("*{color: rgb(198,213,210);  background-color: rgb(47,47,47);}QProgressBar {border: 2px solid "
                     "rgb(55,63,61); border-radius: 4px; text-align: center;}QProgressBar::chunk {background-color: "
                     "rgb(91,91,91); width: 5px;}"));
}

// QTEST_MAIN creates the application the dialogs need and runs every private slot, each data row
// in turn.
QTEST_MAIN(tst_message_box)
#include "tst_message_box.moc"

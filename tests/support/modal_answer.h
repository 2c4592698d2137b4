#pragma once

#include <QAbstractButton>
#include <QList>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The test function and data row running now.
inline QByteArray current_test_row()
{
    return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
}

// Answers the next modal dialog of type W from a timer, so a test that calls a
// blocking function never waits for a user. act must close the dialog. Gives
// up as soon as keep_waiting says no, or once the test row that asked has
// ended, so a test that never opens a dialog leaves no timer behind to answer
// another test's dialog. Within its row it waits as long as a loaded machine
// may need to get there (a fix through ExifTool can take many seconds), and a
// minute at most.
template<typename W>
void answer_next_modal(std::function<void(W*)> act, std::function<bool()> keep_waiting = {})
{
    auto* timer = new QTimer(qApp);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, since, row = current_test_row(), act, keep_waiting] {
        const bool wanted = (!keep_waiting || keep_waiting()) && current_test_row() == row;
        auto* dialog = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!wanted || !dialog || !dialog->isVisible()) {
            if (!wanted || since->hasExpired(60000)) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// What a modal message box showed before the test answered it.
struct seen_box
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool cancelled = false; // set to stop waiting for a box
};

// Answers the next modal message box by clicking the given button (or
// rejecting it when the box has no such button) and records what it showed.
inline std::shared_ptr<seen_box> answer_next_box(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<seen_box>();
    answer_next_modal<QMessageBox>(
        [seen, button](QMessageBox* box) {
            seen->shown = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen->buttons << b->text();
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        },
        [seen] { return !seen->cancelled; });
    return seen;
}

// What a run of message boxes showed, one entry per box, in order.
struct seen_boxes
{
    QList<seen_box> boxes;
    bool cancelled = false; // set to stop waiting for further boxes
};

// Answers the next message boxes one after the other with the given
// buttons, each only once the one before has been answered, and records
// what they showed.
inline void answer_boxes_from(std::shared_ptr<seen_boxes> seen, QList<QMessageBox::StandardButton> buttons)
{
    if (buttons.isEmpty())
        return;
    const QMessageBox::StandardButton button = buttons.takeFirst();
    answer_next_modal<QMessageBox>(
        [seen, button, buttons](QMessageBox* box) {
            seen_box one;
            one.shown = true;
            one.title = box->windowTitle();
            one.text = box->text();
            one.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                one.buttons << b->text();
            seen->boxes.append(one);
            // The next answer starts waiting before this box closes; it
            // polls later, by when this box is hidden.
            answer_boxes_from(seen, buttons);
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->reject();
        },
        [seen] { return !seen->cancelled; });
}

inline std::shared_ptr<seen_boxes> answer_boxes(const QList<QMessageBox::StandardButton>& buttons)
{
    auto seen = std::make_shared<seen_boxes>();
    answer_boxes_from(seen, buttons);
    return seen;
}

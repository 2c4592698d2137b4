#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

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

// Answers the next modal message box from a timer by clicking the given
// button, so a test never blocks on a dialog. Gives up after about 5 s.
inline std::shared_ptr<seen_box> answer_next_box(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<seen_box>();
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, tries, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen->cancelled) {
            if (seen->cancelled || ++*tries > 250)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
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
    });
    timer->start();
    return seen;
}

#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

// The texts of every label below widget, in creation order: what a dialog
// shows, for comparing whole dialogs at once.
inline QStringList label_texts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

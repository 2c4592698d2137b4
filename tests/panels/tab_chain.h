#pragma once

#include <QStringList>
#include <QWidget>

// Object names of the widgets Tab reaches, starting at (and including) first.
inline QStringList tab_chain(QWidget* first, int count)
{
    QStringList names;
    for (QWidget* widget = first; widget && names.size() < count; widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            names << widget->objectName();
        if (widget->nextInFocusChain() == first)
            break;
    }
    return names;
}

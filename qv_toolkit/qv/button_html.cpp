/*
 * Renders an HTML string once into a transparent pixmap sized to the laid-out text, and makes that
 * pixmap the button's icon at its own size; the parent-only constructor does the same with an
 * empty string.
 */
#include "qv/button_html.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

namespace qv {

button_html::button_html(const QString& html, QWidget* parent) : button(parent, QRect())
{
    QTextDocument document;
    document.setHtml(html);
    const QSizeF size = document.size();
    // The sizes are truncated, so a document 80.6 pixels wide gives an 80-pixel pixmap.
    QPixmap pixmap(static_cast<int>(size.width()), static_cast<int>(size.height()));
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own scope so painting has ended before the pixmap is handed to
        // QIcon.
        QPainter painter(&pixmap);
        document.drawContents(&painter, QRectF(pixmap.rect()));
    }
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

button_html::button_html(QWidget* parent) : button_html(QString(), parent) {}

button_html::~button_html() = default;

} // namespace qv

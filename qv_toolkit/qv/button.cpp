#include "qv/button.h"

#include "qv/qt/merge_style.h"

#include <QPainter>
#include <QTimer>

namespace qv {

namespace {

const char* const resting_rules = "border:none;margin:2px 2px 2px 2px;";
// The border takes exactly the room of the margin, so the content stays put.
const char* const highlight_rules = "margin:0px 0px 0px 0px;border:2px solid rgb(222,222,222);";

void merge(QWidget* widget, const char* rules)
{
    QString text = QString::fromLatin1(rules);
    qt::merge_style(widget, text);
}

} // namespace

button::button(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    merge(this, resting_rules);
    setFocusPolicy(Qt::NoFocus);
}

button::button(QWidget* parent, const QRect& rect) : button(QString(), parent)
{
    highlight_rect = rect.adjusted(4, 4, 1, 1);
}

button::~button() = default;

void button::deaktivate_highlight()
{
    if (!highlight_rect.isValid())
        merge(this, resting_rules);
    highlight = false;
    update();
}

void button::mouseReleaseEvent(QMouseEvent* e)
{
    Q_UNUSED(e)
    if (!highlight_rect.isValid())
        merge(this, highlight_rules);
    QTimer::singleShot(200, this, SLOT(deaktivate_highlight()));
    highlight = true;
    // Qt's own release handling is skipped on purpose (the signals below follow
    // every release); only the sunken look of the press is undone.
    setDown(false);
    update();
    emit clicked(false);
    emit released();
    emit toggled(isChecked());
}

void button::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    if (highlight_rect.isValid() && highlight) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(222, 222, 222), 2));
        painter.drawRect(highlight_rect);
    }
}

} // namespace qv

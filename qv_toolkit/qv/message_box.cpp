#include "qv/message_box.h"

#include "qv/dark_scroll_bars.h"
#include "qv/frame_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDebug>

#include <utility>

namespace qv {

bool message_box::log_results = false;

namespace {

const char* const message_box_sheet =
    "* {background-color: rgb(47,47,47);color: rgb(198,213,210); }"
    "QAbstractButton{padding-left:0.5em; padding-top: 0.5ex; padding-right: 0.5em; padding-bottom: 0.25ex; "
    "border-style:none;border-width:3px;border-image:url(:/gui/button/dark_normal.png) 3 stretch;}"
    "QAbstractButton::pressed{border-style:none;border-width:3px;border-image:url(:/gui/button/dark_pressed.png) 3 "
    "stretch;}"
    "QAbstractButton::hover{color:#f0f0f0;}"
    "QAbstractButton::disabled{color:rgba(129,136,133,50%);}";

// Every button a box can carry, in the order they are added; the order decides
// which accept-role button becomes the default when none is named.
const QMessageBox::StandardButton button_order[] = {
    QMessageBox::Ok,     QMessageBox::Save,     QMessageBox::SaveAll,  QMessageBox::Open,   QMessageBox::Yes,
    QMessageBox::YesToAll, QMessageBox::No,     QMessageBox::NoToAll,  QMessageBox::Abort,  QMessageBox::Retry,
    QMessageBox::Ignore, QMessageBox::Close,    QMessageBox::Cancel,   QMessageBox::Discard, QMessageBox::Help,
    QMessageBox::Apply,  QMessageBox::Reset,    QMessageBox::RestoreDefaults,
};

using text_for_button = std::pair<QMessageBox::StandardButton, const QString*>;

QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button,
                                std::initializer_list<text_for_button> texts = {},
                                QMessageBox::StandardButton escape_button = QMessageBox::NoButton)
{
    message_box box(icon, title, text, QMessageBox::NoButton, parent);
    box.set_buttons(buttons, default_button);
    if (escape_button != QMessageBox::NoButton)
        box.setEscapeButton(escape_button);
    // Texts change only after the buttons exist, so default_button always names
    // a standard button and the answer is never a text.
    for (const auto& [button, button_text] : texts)
        box.setButtonText(button, *button_text);
    return box.exec_button();
}

// The window manager's frame around the box. It is known only once the box
// is on the screen; until then the frame of another window of the program,
// which the window manager decorates alike, stands in for it.
QMargins expected_frame(const QWidget* box)
{
    const QMargins own = window_frame(box);
    if (!own.isNull())
        return own;
    QWidgetList windows = QApplication::topLevelWidgets();
    if (const QWidget* parent = box->parentWidget())
        windows.prepend(parent->window());
    for (const QWidget* window : qAsConst(windows)) {
        if (window == box || !window->isVisible())
            continue;
        const QMargins frame = window_frame(window);
        if (!frame.isNull())
            return frame;
    }
    return {};
}

// The screen QDialog centres the box on.
QScreen* screen_of(const QWidget* box)
{
    if (const QWidget* parent = box->parentWidget())
        return parent->window()->screen();
    if (QScreen* under_cursor = QGuiApplication::screenAt(QCursor::pos()))
        return under_cursor;
    return box->screen();
}

// Moves a box that was resized where it stands only as far as it must to
// lie on the screen.
void keep_on_screen(QWidget* box)
{
    const QScreen* screen = screen_of(box);
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = box->frameGeometry();
    box->move(qBound(room.left(), frame.left(), qMax(room.left(), room.right() + 1 - frame.width())),
              qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() + 1 - frame.height())));
}

// Where the box itself, without its frame, may lie.
QRect room_for(const QWidget* box)
{
    const QScreen* screen = screen_of(box);
    return screen ? screen->availableGeometry().marginsRemoved(expected_frame(box)) : QRect();
}

} // namespace

message_box::message_box(QMessageBox::Icon icon, const QString& title, const QString& text,
                         QMessageBox::StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , text_label(findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
{
    setStyleSheet(QString::fromLatin1(message_box_sheet));
    if (text_label)
        text_label->installEventFilter(this);
    framing = new frame_watch(this, [this](const QMargins& frame) {
        if (frame != fitted_frame)
            queue_fit();
    });
}

message_box::~message_box()
{
    if (text_label)
        text_label->removeEventFilter(this);
}

void message_box::showEvent(QShowEvent* event)
{
    const bool placed = testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(event);
    if (!watched_window && windowHandle()) {
        watched_window = windowHandle();
        connect(watched_window, &QWindow::screenChanged, this, &message_box::queue_fit);
    }
    const QSize full = size();
    fit_to_screen();
    // QDialog has centred the box at the height of all its text; it is
    // centred again at the height it keeps.
    if (size() != full && !placed && !event->spontaneous()) {
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }
}

void message_box::resizeEvent(QResizeEvent* event)
{
    QMessageBox::resizeEvent(event);
    // QMessageBox sizes itself anew on a new text, new buttons, a new layout
    // and layout requests, each time as tall as all its text.
    if (!fitting) {
        const QRect room = room_for(this);
        if (room.isValid() && height() > room.height())
            queue_fit();
    }
}

void message_box::changeEvent(QEvent* event)
{
    QMessageBox::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        // The text takes another height; QMessageBox sizes the box anew
        // once its layout asks for it.
        queue_fit();
        break;
    default:
        break;
    }
}

bool message_box::eventFilter(QObject* watched, QEvent* event)
{
    // QMessageBox builds its layout anew on setIcon, setInformativeText and
    // the like, with the text label back in the grid and out of the area.
    if (watched == text_label && event->type() == QEvent::ParentChange && text_area && !fitting)
        queue_fit();
    return QMessageBox::eventFilter(watched, event);
}

void message_box::queue_fit()
{
    if (fit_queued || !isVisible())
        return;
    fit_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Fitted meanwhile.
            if (!fit_queued)
                return;
            const QSize before = size();
            fit_to_screen();
            if (size() != before)
                keep_on_screen(this);
        },
        Qt::QueuedConnection);
}

void message_box::fit_to_screen()
{
    fit_queued = false;
    if (!text_label || !isVisible() || fitting)
        return;
    const QScopedValueRollback<bool> in_fit(fitting, true);
    text_in_grid();
    size_as_message_box();
    fitted_frame = expected_frame(this);
    if (window_frame(this).isNull())
        framing->arm();
    const QRect room = room_for(this);
    if (room.isValid() && height() > room.height())
        scroll_text(room);
}

void message_box::size_as_message_box()
{
    // QMessageBox works its size out on a layout request; handed to it
    // directly, the request passes the layout by, which has nothing to do.
    QEvent request(QEvent::LayoutRequest);
    QMessageBox::event(&request);
}

void message_box::text_in_grid()
{
    if (!text_area)
        return;
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int at = grid ? grid->indexOf(text_area) : -1;
    // Otherwise a new layout has taken the label back already.
    if (at >= 0 && text_label->parentWidget() != this) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        grid->removeWidget(text_area);
        grid->addWidget(text_label, row, column, rows, columns);
    }
    text_label->setMinimumWidth(0);
    // A label that changes its parent is hidden, and shown only later by
    // the layout; QMessageBox would measure the box without it.
    text_label->show();
    delete text_area;
}

void message_box::scroll_text(const QRect& room)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int at = grid ? grid->indexOf(text_label) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // As QMessageBox laid it out for the whole text.
    const QSize text_size = text_label->size();
    const int too_high = height() - room.height();

    auto* area = new QScrollArea(this);
    text_area = area;
    area->setObjectName(QStringLiteral("qv_msgbox_text_area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    dark_scroll_bars(area);
    auto* page = new QWidget;
    auto* lines = new QVBoxLayout(page);
    lines->setContentsMargins(0, 0, 0, 0);
    // With an informative text QMessageBox gives the label a policy that
    // makes its preferred width the least; in the area it takes the width
    // there is, down to its longest word.
    text_label->setMinimumWidth(text_label->minimumSizeHint().width());
    lines->addWidget(text_label);
    area->setWidget(page);
    grid->addWidget(area, row, column, rows, columns);
    area->show();

    // Where the screen is wide enough the scroll bar goes beside the text,
    // which keeps its lines.
    const int bar = area->verticalScrollBar()->sizeHint().width();
    area->setMinimumWidth(text_size.width() + (width() + bar <= room.width() ? bar : 0));
    const int least = 3 * text_label->fontMetrics().lineSpacing();
    area->setFixedHeight(qMax(least, text_size.height() - too_high));
    size_as_message_box();
    // The other rows, an icon taller than the text, a width QMessageBox will
    // not exceed or the frame may leave the box a little too big: a few
    // rounds take that off again.
    for (int round = 0; round < 3; ++round) {
        // Squeezed below its layout's least width, or wider than the room.
        const int wider = qMax(layout()->totalMinimumSize().width() - width(), width() - room.width());
        const int higher = height() - room.height();
        const QSize was(area->minimumWidth(), area->minimumHeight());
        if (wider > 0)
            area->setMinimumWidth(qMax(0, was.width() - wider));
        if (higher > 0)
            area->setFixedHeight(qMax(least, was.height() - higher));
        if (QSize(area->minimumWidth(), area->minimumHeight()) == was)
            break;
        size_as_message_box();
    }
}

void message_box::set_buttons(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    if (auto* icon_label = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon_label->setStyleSheet(
            QStringLiteral("background: none; background-color: rgb(47,47,47); color: rgb(184,196,191);"));

    const auto* button_box = findChild<QDialogButtonBox*>();
    for (const QMessageBox::StandardButton flag : button_order) {
        if (!buttons.testFlag(flag))
            continue;
        QPushButton* added = addButton(flag);
        if (defaultButton() || !added)
            continue;
        if (default_button == QMessageBox::NoButton) {
            if (button_box && button_box->buttonRole(added) == QDialogButtonBox::AcceptRole)
                setDefaultButton(added);
        } else if (flag == default_button) {
            setDefaultButton(added);
        }
    }
}

QMessageBox::StandardButton message_box::exec_button()
{
    const int result = QDialog::exec();
    QAbstractButton* clicked = clickedButton();
    if (log_results) {
        const QByteArray answer = result == -1 ? QByteArray("Cancel")
                                  : clicked    ? clicked->text().toUtf8()
                                               : QByteArray();
        qDebug("MessageBox \"%s\" \"%s\": %s", windowTitle().toUtf8().constData(), this->text().toUtf8().constData(),
               answer.constData());
    }
    if (result == -1)
        return QMessageBox::Cancel;
    return standardButton(clicked);
}

QMessageBox::StandardButton message_box::show_message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                      const QString& text, QMessageBox::StandardButtons buttons,
                                                      QMessageBox::StandardButton default_button)
{
    return run(parent, icon, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::information(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Information, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::warning(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Warning, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Critical, title, text, buttons, default_button);
}

QMessageBox::StandardButton message_box::question_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button,
                                                         QMessageBox::StandardButton escape_button)
{
    return run(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}}, escape_button);
}

QMessageBox::StandardButton message_box::question_yes_no_cancel(QWidget* parent, const QString& title,
                                                                const QString& text, const QString& yes_text,
                                                                const QString& no_text, const QString& cancel_text,
                                                                QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
               default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}, {QMessageBox::Cancel, &cancel_text}});
}

QMessageBox::StandardButton message_box::question_yes_no_all(QWidget* parent, const QString& title,
                                                             const QString& text, const QString& yes_text,
                                                             const QString& no_text, const QString& yes_to_all_text,
                                                             const QString& no_to_all_text,
                                                             QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Question, title, text,
               QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, default_button,
               {{QMessageBox::Yes, &yes_text},
                {QMessageBox::No, &no_text},
                {QMessageBox::YesToAll, &yes_to_all_text},
                {QMessageBox::NoToAll, &no_to_all_text}});
}

QMessageBox::StandardButton message_box::critical_yes_no(QWidget* parent, const QString& title, const QString& text,
                                                         const QString& yes_text, const QString& no_text,
                                                         QMessageBox::StandardButton default_button)
{
    return run(parent, QMessageBox::Critical, title, text, QMessageBox::Yes | QMessageBox::No, default_button,
               {{QMessageBox::Yes, &yes_text}, {QMessageBox::No, &no_text}});
}

} // namespace qv

/*
 * Builds the about dialog and supplies its logo sizing and library list. The constructor lays out
 * a header band with the logo, a version row, a clickable library link and a revision line, then
 * freezes the dialog's size from the finished layout. The logo's box comes from fitted_logo_size
 * applied to the image that logo_image loads once, and that same image is drawn at paint time. The
 * link only forwards to third_party_libraries, which default_3rdparty_libs can fill, and
 * exec_centered positions and runs the dialog.
 */
#include "qv/dialog_about.h"

#include "qv/clickable_label.h"
#include "qv/component_versions.h"
#include "qv/dialog_3rd_part_lib_info.h"
#include "qv/label.h"
#include "qv/resource_path.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

// Upper bound in pixels on the logo's width; fitted_logo_size clamps to it.
const int widest_logo = 999999;

// Loaded by the first about dialog and kept for every later one.
const QImage& logo_image()
{
    static const QImage image(
        QString::fromStdString(resource_path("image_logo", ":/images/logo.png")));
    return image;
}

} // namespace

QSize dialog_about::fitted_logo_size(const QSize& logo_size, int box_height)
{
    // A logo that failed to load has no proportions, and a box without
    // height holds nothing; neither may reach the division below.
    if (box_height <= 0 || logo_size.width() <= 0 || logo_size.height() <= 0)
        return QSize(0, 0);
    const double aspect = double(logo_size.width()) / double(logo_size.height());
    const double h = box_height;
    // Compares aspect with widest / h instead of multiplying, which asks whether aspect * h would
    // pass the cap. For h = 80, a 400 x 100 logo (aspect 4) gives 320 x 80, while an aspect of
    // 20000 hits the cap and gives 999999 x 49.
    if (aspect > widest_logo / h)
        return QSize(widest_logo, int(std::trunc(widest_logo / aspect)));
    return QSize(int(std::trunc(aspect * h)), box_height);
}

dialog_about::dialog_about(QWidget* parent, const QString& header_style, int header_height, int logo_margin)
    : QDialog(parent)
{
    setFont(QFont(QStringLiteral("FreeSans"), 9));
    const QFont caption_font(QStringLiteral("FreeSansBold"), 11, QFont::Bold);

    setObjectName(QStringLiteral("dialog_about"));
    setStyleSheet(QStringLiteral("#dialog_about{ background-color:rgb(47,47,47); }*{ color:rgb(198,213,210); }"));
    setWindowTitle(tr("About"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowContextHelpButtonHint));

    main_layout = new QVBoxLayout;
    main_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(main_layout);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("logobg"));
    // The band's background image is drawn for this height.
    header->setFixedHeight(97);
    header->setStyleSheet(header_style);
    auto* header_layout = new QHBoxLayout(header);
    header_layout->setContentsMargins(0, 0, 0, 0);
    header_layout->setSpacing(0);

    auto* logo = new label(QString());
    logo->setObjectName(QStringLiteral("logo"));
    // The box height is header_height minus logo_margin. A zero or negative result gives a 0 x 0
    // label, so the logo takes no space.
    logo->setFixedSize(fitted_logo_size(logo_image().size(), header_height - logo_margin));
    // Draws the cached image stretched to the label's current width and height, which the fixed
    // size above decides. Smooth filtering softens the scaling.
    logo->custom_paint = [logo](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, logo->width(), logo->height()), logo_image());
    };
    logo->setStyleSheet(QStringLiteral("background-image:none; background-color:none;"));
    header_layout->addStretch(1);
    header_layout->addWidget(logo);
    header_layout->addStretch(1);
    main_layout->addWidget(header);

    auto* version_grid = new QGridLayout;
    version_grid->setContentsMargins(20, 0, 20, 0);
    main_layout->addLayout(version_grid, 1);
    auto* caption = new QLabel(tr("Version:"));
    caption->setFont(caption_font);
    version_grid->addWidget(caption, 0, 0);
    // QSysInfo::WordSize is the build's pointer width in bits, so a 64-bit build reads "<version>
    // - 64 Bit".
    auto* version = new QLabel(QStringLiteral("%1 - %2 Bit")
                                   .arg(QCoreApplication::applicationVersion())
                                   .arg(QSysInfo::WordSize));
    version->setObjectName(QStringLiteral("version"));
    version_grid->addWidget(version, 0, 1, Qt::AlignLeft);

    main_layout->addSpacing(20);

    auto* link = new clickable_label(tr("Click here for 3rd party library information"));
    link->setObjectName(QStringLiteral("library_link"));
    main_layout->addWidget(link, 0, Qt::AlignCenter);
    connect(link, &clickable_label::clicked, this, [this] {
        // A copy, so the function may replace itself while it runs.
        const auto show = third_party_libraries;
        if (show)
            show(this);
    });

    auto* revision = new QLabel(QStringLiteral(" (%1)").arg(QString::fromStdString(application_revision())));
    revision->setObjectName(QStringLiteral("revision"));
    main_layout->addWidget(revision, 0, Qt::AlignCenter);

    // The sizes are frozen only after every widget is in the layout, since sizeHint reflects them.
    // The width gets 20% slack, so a 300-pixel hint gives 360.
    setFixedHeight(sizeHint().height());
    setFixedWidth(int(sizeHint().width() * 1.2));
}

dialog_about::~dialog_about() = default;

int dialog_about::exec_centered(QWidget* parent)
{
    // With no parent the dialog keeps its current geometry. Otherwise it is centred on the parent
    // only when the whole moved rectangle lies inside the primary screen, so a parent near an edge
    // or on another screen leaves the position as it was.
    if (parent) {
        QRect moved = geometry();
        moved.moveCenter(parent->geometry().center());
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->geometry().contains(moved))
            setGeometry(moved);
    }
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void dialog_about::default_3rdparty_libs(bool exiftool, bool image_libs)
{
    // Replaces any earlier function. The flags are captured by value and the list is rebuilt on
    // every click: ExifTool first when asked, then FreeImage and Little CMS together under
    // image_libs. With both flags false, an empty list goes to show_libraries.
    third_party_libraries = [exiftool, image_libs](QWidget* parent) {
        QList<dialog_3rd_part_lib_info::library> libraries;
        if (exiftool) {
            libraries.append({QStringLiteral("Exiftool"),
                              QStringLiteral("This application uses Exiftool by Phil Harvey\n"
                                             "For more information visit https://exiftool.org/"),
                              QString()});
        }
        if (image_libs) {
            libraries.append({QStringLiteral("FreeImage"),
                              QStringLiteral("This software uses the FreeImage open source image library.\n"
                                             "See https://freeimage.sourceforge.io/ for details.\n"
                                             "FreeImage is used under the FIPL, version 1.0."),
                              QString()});
            libraries.append({QStringLiteral("Little CMS"),
                              QStringLiteral("This software uses the Little CMS open source color management "
                                             "library.\nSee https://www.littlecms.com/ for details."),
                              QString()});
        }
        dialog_3rd_part_lib_info::show_libraries(parent, libraries);
    };
}

} // namespace qv

#pragma once

#include <QDialog>
#include <QSize>

#include <functional>

class QVBoxLayout;

namespace qv {

// The about dialog: a header band with the application's logo, the version
// line, a link that opens the list of libraries the application uses, and
// the source revision.
class dialog_about : public QDialog
{
    Q_OBJECT

public:
    // header_style is the header band's style sheet; the logo is fitted into
    // header_height - logo_margin pixels of height.
    dialog_about(QWidget* parent, const QString& header_style, int header_height, int logo_margin);
    ~dialog_about() override;

    // Centres the dialog on parent when that keeps it on the default screen,
    // then runs it application-modal.
    int exec_centered(QWidget* parent);

    // Makes the library link open the toolkit's own list: Qt, and ExifTool
    // and the image libraries as asked.
    void default_3rdparty_libs(bool exiftool, bool image_libs);

    // The size of a logo of logo_size fitted into a box box_height pixels
    // high and 999999 wide, proportions kept. An empty logo or a box without
    // height gives 0 x 0.
    static QSize fitted_logo_size(const QSize& logo_size, int box_height);

    QVBoxLayout* main_layout = nullptr;
    // Run with this dialog as parent when the library link is clicked; the
    // link does nothing while it is empty.
    std::function<void(QWidget*)> third_party_libraries;
};

} // namespace qv

/*
 * Gives the progress dialog a dark style sheet, with a bordered, rounded bar drawn in 5-pixel
 * chunks.
 */
#include "qv/progress_dialog.h"

namespace qv {

progress_dialog::progress_dialog(QWidget* parent) : QProgressDialog(parent)
{
    setStyleSheet(QStringLiteral("*{color: rgb(198,213,210);  background-color: rgb(47,47,47);}"
                                 "QProgressBar {border: 2px solid rgb(55,63,61); border-radius: 4px; text-align: "
                                 "center;}"
                                 "QProgressBar::chunk {background-color: rgb(91,91,91); width: 5px;}"));
}

progress_dialog::~progress_dialog() = default;

} // namespace qv

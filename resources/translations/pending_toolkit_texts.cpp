// Read by lupdate only, never compiled. Texts of toolkit dialogs whose code
// has not landed yet: listing them here keeps their finished translations in
// toolkit_*.ts when update_translations runs. Drop an entry once its class
// carries the text. None is pending at the moment.
#include <QtGlobal>

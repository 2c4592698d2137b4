// Read by lupdate only, never compiled. Texts of toolkit dialogs whose code
// has not landed yet: listing them here keeps their finished translations in
// toolkit_*.ts when update_translations runs. Drop an entry once its class
// carries the text.
#include <QtGlobal>

static const char* const pending_toolkit_texts[] = {
    QT_TRANSLATE_NOOP("qv::dialog_about", "About"),
    QT_TRANSLATE_NOOP("qv::dialog_about", "Click here for 3rd party library information"),
    QT_TRANSLATE_NOOP("qv::dialog_about", "Version:"),
    QT_TRANSLATE_NOOP("qv::dialog_3rd_part_lib_info", "%1 uses the following open source and/or 3rd party libraries:"),
    QT_TRANSLATE_NOOP("qv::dialog_3rd_part_lib_info", "About 3rd party libraries"),
    QT_TRANSLATE_NOOP("qv::dialog_3rd_part_lib_info", "The source code for Qt SDK can be found at "),
    QT_TRANSLATE_NOOP("qv::dialog_3rd_part_lib_info",
                      "This software dynamically links to Qt which is licensed under the LGPL license."),
};

#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace qv {

// When set, every console line carries the source location of its message.
// Written only by install_message_handler.
extern bool verbose_messages;

// Called with the kind prefix, the bare message text and a line break for
// every message that reaches the console. Set it before other threads start.
extern std::function<void(const QString&)> message_hook;

// Qt message handler: one line per message on standard output (debug,
// warning, info) or standard error (critical, fatal), where the application
// log captures it. A fatal message on the GUI thread also shows a dialog.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Installs message_handler (or gives Qt its default handler back).
void install_message_handler(bool install, bool verbose);

} // namespace qv

#pragma once

class MainWindow;

// The program: prepares logging, identity, style, language and log, shows
// the main window and runs the event loop; returns its exit code.
int qMain(int argc, char* argv[]);

// Creates the main window without parent and hands it to the application
// object, which passes application events (file-open requests) on to it.
MainWindow* create_main_window();

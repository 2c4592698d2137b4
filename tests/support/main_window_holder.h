#pragma once

#include "MainWindow.h"
#include "table_data_model.h"

#include "qv/application.h"

#include <memory>

// The main window of one test case: made and handed to the application
// object as the program does, and gone again with its model afterwards.
class main_window_holder
{
public:
    MainWindow* make()
    {
        window = std::make_unique<MainWindow>(nullptr);
        static_cast<qv::application<MainWindow>*>(qApp)->window = window.get();
        return window.get();
    }

    void destroy()
    {
        if (!window)
            return;
        // The model outlives the window by design; here each case starts over.
        table_data_model* model = window->model;
        window.reset();
        delete model;
    }

    std::unique_ptr<MainWindow> window;
};

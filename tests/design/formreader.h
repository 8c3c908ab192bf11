// The body of the small programs that read a designed form file the way a
// program built from it does (its control units linked in, no designer) and
// print what came out: FILE is read into a fresh form, Report prints it.
#pragma once

#include "filer/filer.h"
#include "windows/forms.h"
#include "windows/platform.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

inline int RunFormReader(int argc, char** argv, const std::function<void(TForm* Form)>& Report) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FILE\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    InitPlatform(argc, argv);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    TForm* form = CreateForm<TForm>(nullptr);
    int rc = 0;
    try {
        ReadComponentText(form, text.str());
        Report(form);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        rc = 1;
    }
    FreeObject(form);
    return rc;
}

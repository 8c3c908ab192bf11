// A form designed end to end: qxdesign drops one component of a class on a
// new form, runs the given commands on it under a script and writes the form;
// a program built the run-time way then reads the written form back.
#pragma once

#include "runprogram.h"
#include "testsupport.h"

#include <fstream>
#include <string>
#include <vector>

struct TDesignedForm {
    TempDir Dir;
    std::string Form = Dir.File("designed.form");
    TRun Design, Read;
    TDesignedForm(const std::string& DropClass, const char* Reader, const std::string& Script,
                  const std::vector<std::string>& Commands) {
        const std::string script = Dir.File("designed.script");
        std::ofstream(script) << Script;
        std::vector<std::string> args = {"--script", script, "--new", "TForm", "Form1", "--drop", DropClass};
        args.insert(args.end(), Commands.begin(), Commands.end());
        args.push_back("--write");
        args.push_back(Form);
        Design = RunProgram(QX_DESIGN_PROGRAM, args);
        if (Design.Code == 0) Read = RunProgram(Reader, {Form});
    }
};

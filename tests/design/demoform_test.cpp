// A demonstration program's form opened in the form designer and written back,
// as the designer would save it; built once per demo, with its form library
// (QX_FORM_HEADER declares QX_FORM_TYPE, stored as QX_FORM_OBJECT of class QX_FORM_CLASS).
#include QX_FORM_HEADER
#include "controltest.h"
#include "core/resources.h"
#include "design/formdesigner.h"
#include "filer/filer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> HandlerLines(const std::string& Text) {
    static const std::regex handler(R"re(^\s*(\S+\.)?On\w+ = \w+$)re");
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string l; std::getline(in, l);) {
        l.erase(0, l.find_first_not_of(' '));
        if (std::regex_match(l, handler)) lines.push_back(l);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A form opened in the designer: a plain form standing for the program's class.
std::string DesignAndWrite(const std::string& Text) {
    auto root = TOwned<TForm>(CreateForm<TForm>(nullptr));
    TFormDesigner designer(root.get());
    ReadComponentText(root.get(), Text);
    EXPECT_EQ(designer.GetModifiedCount(), 0);
    return WriteComponentText(root.get());
}

}  // namespace

TEST(DesignedDemoForm, KeepsItsClassAndHandlersAndReadsBackAtRunTime) {
    const std::string original = LoadResourceData(QX_FORM_CLASS);
    const std::string written = DesignAndWrite(original);
    EXPECT_EQ(written.substr(0, written.find('\n')), std::string("object ") + QX_FORM_OBJECT + ": " + QX_FORM_CLASS);
    EXPECT_FALSE(HandlerLines(original).empty());
    EXPECT_EQ(HandlerLines(written), HandlerLines(original));
    // Opened and saved again, the file does not change.
    EXPECT_EQ(DesignAndWrite(written), written);
    // The program's own form class reads what the designer wrote, to the same values.
    auto program = TOwned<QX_FORM_TYPE>(new QX_FORM_TYPE(nullptr));
    ReadComponentText(program.get(), written);
    EXPECT_EQ(WriteComponentText(program.get()), written);
}

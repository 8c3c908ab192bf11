/*
 * Prints through the one shared TPrinter and checks its state and the file it leaves. A document
 * runs from BeginDoc through NewPage to EndDoc, or is dropped by Abort, and calls out of that
 * order raise EPrinter. Because the printer outlives each test, every test sets its own output
 * name and ends with printing stopped.
 */
#include "graphics/printers.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(Printer, PrintsPagesToAPdf) {
    TempDir dir;
    TPrinter* p = Printer();
    EXPECT_EQ(p, Printer());
    p->SetOutputFileName(dir.File("out.pdf"));
    p->SetTitle("Tree chart");
    EXPECT_FALSE(p->GetPrinting());
    EXPECT_GT(p->GetPageWidth(), 2000);
    EXPECT_GT(p->GetPageHeight(), p->GetPageWidth());
    p->BeginDoc();
    EXPECT_TRUE(p->GetPrinting());
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    TCanvas* c = p->GetCanvas();
    c->Rectangle(100, 100, 1100, 900);
    c->TextOut(120, 120, "Page one");
    p->NewPage();
    EXPECT_EQ(p->GetPageNumber(), 2);
    // The canvas fetched on page one is used again here, so it has to stay valid across NewPage.
    c->TextOut(120, 120, "Page two");
    p->EndDoc();
    EXPECT_FALSE(p->GetPrinting());
    const std::string pdf = ReadAll(dir.File("out.pdf"));
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    // The character after the name matters: a bare "/Type /Page" would also match the "/Type
    // /Pages" node of the page tree.
    EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 2);
    EXPECT_THROW(p->EndDoc(), EPrinter);
}

TEST(Printer, AbortDropsTheDocument) {
    TempDir dir;
    TPrinter* p = Printer();
    p->SetOutputFileName(dir.File("aborted.pdf"));
    p->BeginDoc();
    p->GetCanvas()->Rectangle(0, 0, 10, 10);
    p->Abort();
    EXPECT_FALSE(p->GetPrinting());
    EXPECT_TRUE(p->GetAborted());
    EXPECT_FALSE(std::filesystem::exists(dir.File("aborted.pdf")));
}

TEST(Printer, UnwritableFileRaises) {
    TPrinter* p = Printer();
    p->SetOutputFileName("/nonexistent-folder/x/out.pdf");
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_FALSE(p->GetPrinting());
}

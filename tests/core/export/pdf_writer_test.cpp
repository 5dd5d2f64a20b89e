/*
 * Checks the PDF writer at three levels: the text form of single numbers, the exact bytes of a
 * small document, and whether qpdf accepts a file saved to disk. The document tests follow one
 * order: objects go in under numbers the caller picks, finish() names the catalog's number, and
 * then the result is read with bytes() or saved with write_to_file(). The last test covers a save
 * that fails.
 */
#include "export/pdf_writer.h"

#include <gtest/gtest.h>

#include "core/export/external_tools.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

TEST(PdfNumber, ShortestFixedForm) {
  struct Case {
    float value;
    const char* text;
  };
  // 3e10f expects 30000001024 because that is the nearest float to 3e10, while 0.1f expects the
  // short 0.1 rather than the float's full expansion. 1e-7f shows that no exponent may appear.
  const Case cases[] = {{612.0f, "612"},   {595.5f, "595.5"}, {0.1f, "0.1"},     {792.0f, "792"},
                        {1e-7f, "0.0000001"}, {3e10f, "30000001024"}, {-12.25f, "-12.25"}, {0.0f, "0"}};
  for (const Case& c : cases) EXPECT_EQ(pdf_number(c.value), c.text) << c.value;
  // PDF has no numeral for NaN or infinity, so both are expected as 0.
  EXPECT_EQ(pdf_number(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(pdf_number(std::numeric_limits<float>::infinity()), "0");
}

std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PdfWriter, CrossReferenceOffsetsPointAtObjects) {
  PdfWriter w;
  w.add_object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Object 3 goes in before object 2, so a table written in order of adding would fail the offset
  // checks below.
  w.add_stream_object(3, "", std::vector<std::uint8_t>{'a', 'b', 'c'});
  w.add_object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  w.finish(1);
  const std::string pdf = as_text(w.bytes());
  ASSERT_EQ(pdf.size(), w.size());
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(pdf.find("3 0 obj\n<< /Length 3 >>\nstream\nabc\nendstream\nendobj\n"), std::string::npos);
  // Size is the highest object number plus one, 3 + 1 = 4, as entry 0 counts too.
  EXPECT_NE(pdf.find("trailer\n<< /Size 4 /Root 1 0 R >>"), std::string::npos);

  // Every in-use xref entry points at "N 0 obj".
  const std::size_t xref = pdf.find("xref\n0 4\n");
  ASSERT_NE(xref, std::string::npos);
  // Skips "xref\n" (5 characters) and then the "0 4" line, to land on the first entry. Entries are
  // 20 bytes each, line end included, hence the fixed step in the loop.
  std::size_t line = pdf.find('\n', xref + 5) + 1;
  for (int n = 0; n < 4; ++n, line += 20) {
    const std::string entry = pdf.substr(line, 20);
    if (n == 0) {
      EXPECT_EQ(entry, "0000000000 65535 f\r\n");
      continue;
    }
    const std::size_t offset = std::stoull(entry.substr(0, 10));
    // " 0 obj" has 6 characters, so for n = 1 the 7 characters "1 0 obj" are compared.
    EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
  }
  const std::size_t startxref = pdf.find("startxref\n");
  EXPECT_EQ(std::stoull(pdf.substr(startxref + 10)), xref);
}

TEST(PdfWriter, MinimalDocumentPassesQpdf) {
  if (!test::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  PdfWriter w;
  w.add_object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.add_object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
  w.add_stream_object(4, "", std::vector<std::uint8_t>{'q', ' ', 'Q'});
  w.add_object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  w.finish(1);
  const auto dir = test::scratch_dir("pdf_writer");
  ASSERT_TRUE(w.write_to_file(dir / "min.pdf").ok());
  auto run = test::run_tool("qpdf --check " + test::shell_quote((dir / "min.pdf").string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << run.output;
}

TEST(PdfWriter, WriteFailureNamesTheCause) {
  PdfWriter w;
  w.add_object(1, "<< >>");
  w.finish(1);
  Status st = w.write_to_file("/nonexistent-folder/x.pdf");
  ASSERT_FALSE(st.ok());
  // The message is the system's text for a missing folder, without the path.
  EXPECT_EQ(st.error(), "No such file or directory");
}

}  // namespace
}  // namespace vantrel

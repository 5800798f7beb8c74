// The script example, played as the runner plays it: the barcode script built from the panel
// ends up in the selected frame's tag of the saved document.
#include <gtest/gtest.h>

#include <string>

#include "host/core/Alerts.h"
#include "host/testing/HostFixture.h"

namespace {

using ScriptExampleTest = host::HostFixture;

TEST_F(ScriptExampleTest, TheBuiltBarcodeScriptIsSavedInTheFramesTag) {
  std::filesystem::path out;
  ASSERT_EQ(PlayExample("script", out), "");
  EXPECT_TRUE(host::Alerts().empty());
  const std::string saved = ReadWholeFile(out / "script.json");
  EXPECT_NE(saved.find(R"("value": "<HTML><BODY><BARCODE TYPE=CODE128 TOJI=RIGHT ELEMENTSIZE=1 DATA=\"[注文番号]\" )"
                       R"(SHOWHRTEXT=TRUE CHECKDIGIT=TRUE TRUNCHEIGHT=5></BODY></HTML>")"),
            std::string::npos);
  // The other scripts of the document stay as they were.
  EXPECT_NE(saved.find(R"("value": "[氏名] 様")"), std::string::npos);
  EXPECT_NE(ReadWholeFile(out / "FOLIX2Script.ini").find("barcode_barcode_type = 20\r\n"), std::string::npos);
}

}  // namespace

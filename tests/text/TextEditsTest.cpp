// The shared text edits.
#include "text/TextEdits.h"

#include <gtest/gtest.h>

namespace halden {
namespace {

// Checks the TextEdits helpers on short literals: replacing, trimming, changing case and cutting
// to a length. The helpers take a text and return a new one, and the accented cases show that they
// work on UTF-8 characters and not on bytes.
TEST(TextEditsTest, ReplaceAllReplacesEveryOccurrenceOnce) {
    EXPECT_EQ(TextEdits::ReplaceAll("a\\nb\\n", "\\n", "\n"), "a\nb\n");
    EXPECT_EQ(TextEdits::ReplaceAll("+1+", "+", "00"), "00100");
    EXPECT_EQ(TextEdits::ReplaceAll("aaa", "a", "aa"), "aaaaaa");  // replacements are not re-read
    EXPECT_EQ(TextEdits::ReplaceAll("abc", "", "x"), "abc");
}

TEST(TextEditsTest, TrimmedDropsWhiteSpaceAtBothEnds) {
    EXPECT_EQ(TextEdits::Trimmed(" \t TODAY \r\n"), "TODAY");
    EXPECT_EQ(TextEdits::Trimmed("a b"), "a b");
    EXPECT_EQ(TextEdits::Trimmed("   "), "");
}

TEST(TextEditsTest, UpperCaseKeepsAccentsAndCutsByCharacters) {
    EXPECT_EQ(TextEdits::UpperCase("Março"), "MARÇO");
    // The á takes two bytes, so three characters are four bytes here; cutting at three bytes would
    // drop the b. A text shorter than the limit comes back whole.
    EXPECT_EQ(TextEdits::FirstCharacters("Sábado", 3), "Sáb");
    EXPECT_EQ(TextEdits::FirstCharacters("Di", 3), "Di");
    EXPECT_EQ(TextEdits::FirstCharacters("Dimanche", 0), "");
}

TEST(TextEditsTest, CaseMappingsFollowUnicode) {
    EXPECT_EQ(TextEdits::LowerCase("SÃO MARTINHO"), "são martinho");
    EXPECT_EQ(TextEdits::LowerCase("Câmara ÁRVORE"), "câmara árvore");
    EXPECT_EQ(TextEdits::UpperCase("Quedadeárvore"), "QUEDADEÁRVORE");
    EXPECT_EQ(TextEdits::UpperCase("EncerramentoCondicionamentodeTrânsito"),
              "ENCERRAMENTOCONDICIONAMENTODETRÂNSITO");
}

}  // namespace
}  // namespace halden

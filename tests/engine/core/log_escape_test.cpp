// Text from the network reaches the log through Debug::Escape: control
// characters, backslashes and broken UTF-8 become escapes, real UTF-8 stays,
// and long text is cut on a character boundary with a note of its full length.

#include <gtest/gtest.h>

#include <string>

#include "engine/debug.h"

namespace {

using engine::Debug::Escape;

TEST(LogEscape, EscapesWhatATerminalWouldActOn) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "games/newgame icon=\"a.png\"", "games/newgame icon=\"a.png\""},
      {"terminal colour", "\x1b[31mred", "\\x1b[31mred"},
      {"line breaks and tabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"NUL, bell, DEL", std::string("a\0b\x07\x7f", 5), "a\\x00b\\x07\\x7f"},
      {"backslash stays unambiguous", "C:\\x1b", "C:\\\\x1b"},
      {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8d",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x8d"},
      {"C1 control (8-bit CSI)",
       "\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"stray bytes", "\xff\xfe", "\\xff\\xfe"},
      {"cut sequence", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escape(c.in), c.out) << c.what;
}

TEST(LogEscape, CutsLongTextAtTheLimitOnABoundary) {
  EXPECT_EQ(engine::Debug::kEscapeMaxBytes, 65536u);
  const std::string exact(65536, 'a');
  EXPECT_EQ(Escape(exact), exact) << "text of exactly the limit is whole";

  const std::string big(140000, 'a');
  EXPECT_EQ(Escape(big), std::string(65536, 'a') + "... [cut, 140000 bytes in all]");

  // Each control byte becomes four bytes; 65536 is a multiple of four, so offset the run by one.
  const std::string controls = "x" + std::string(30000, '\x01');
  const std::string cut = Escape(controls);
  const std::string note = "... [cut, 30001 bytes in all]";
  ASSERT_EQ(cut.substr(cut.size() - note.size()), note);
  const std::string kept = cut.substr(0, cut.size() - note.size());
  EXPECT_EQ(kept.size(), 1u + 16383u * 4u) << "no escape is split";
  EXPECT_EQ(kept.substr(kept.size() - 4), "\\x01");

  const std::string euros = std::string(65535, 'a') + "\xe2\x82\xac";
  EXPECT_EQ(Escape(euros), std::string(65535, 'a') + "... [cut, 65538 bytes in all]")
      << "no character is split";
  EXPECT_EQ(Escape("abcdef", 3), "abc... [cut, 6 bytes in all]");
}

}  // namespace

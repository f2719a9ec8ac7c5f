/*
 * Checks the XML document class by parsing small literal texts, following paths or child links to
 * element handles, and comparing what those handles and the serialised output hold. Refusals are
 * checked along two routes: a failed parse carries its message in the returned result, while a bad
 * path or edit gives an empty or false result and leaves a line in the debug log. That log is
 * shared state, so tests that look at it clear it just before the calls they judge. Elements are
 * handles into a shared tree, so an edit made through one shows up when its document is written
 * out.
 */
#include "engine/xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/debug.h"

using engine::XmlDocument;
using engine::XmlElement;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Three newgame elements sit directly under the root and a fourth is nested in other, so a search
// that ignored depth would find four. The third has no linkto, which the missing-attribute checks
// rely on; adding or reordering entries changes the indexes used below.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<games>
  <newgame icon="http://h/1.png" linkto="market://1"/>
  <other><newgame icon="nested"/></other>
  <newgame icon="http://h/2.png" linkto="market://2">Second</newgame>
  <newgame icon="http://h/3.png"/>
</games>
)";

// A failed parse is reported with EXPECT because gtest's ASSERT macros only work in functions
// returning void. The value is taken even then, so use this only for text that must parse.
XmlDocument MustParse(std::string_view text) {
  auto r = XmlDocument::Parse(text);
  EXPECT_TRUE(r.ok()) << r.error();
  return std::move(r).value();
}

std::vector<std::string> Icons(const std::vector<XmlElement>& els) {
  std::vector<std::string> out;
  for (const auto& e : els) out.push_back(e.attribute("icon").value_or("<none>"));
  return out;
}

TEST(XmlSelect, ReturnsEveryMatchInDocumentOrder) {
  XmlDocument doc = MustParse(kFeed);
  auto games = doc.SelectNodes("games/newgame");
  EXPECT_EQ(Icons(games), (std::vector<std::string>{"http://h/1.png", "http://h/2.png", "http://h/3.png"}));
  EXPECT_EQ(games[0].attribute("linkto"), "market://1");
  EXPECT_EQ(doc.SelectNodes("/games/newgame").size(), 3u);
  EXPECT_EQ(Icons(doc.SelectNodes("games/other/newgame")), (std::vector<std::string>{"nested"}));
  ASSERT_EQ(doc.SelectNodes("games").size(), 1u);
  EXPECT_EQ(doc.SelectNodes("games")[0], doc.root());
}

// The matches lie under two different b parents with an x between them. A correct walk gives 1, 2,
// 3; matching on the name c alone would let "no" in after 2.
TEST(XmlSelect, DeepPathsKeepDocumentOrderAcrossParents) {
  XmlDocument doc = MustParse("<a><b><c n='1'/><c n='2'/></b><x><c n='no'/></x><b><c n='3'/></b></a>");
  std::vector<std::string> ns;
  for (const auto& c : doc.SelectNodes("a/b/c")) ns.push_back(*c.attribute("n"));
  EXPECT_EQ(ns, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(XmlSelect, NoMatchForWrongRootMissingStepOrBadPath) {
  XmlDocument doc = MustParse("<feed><newgame icon='x'/></feed>");
  engine::Debug::ClearLog();
  EXPECT_TRUE(doc.SelectNodes("games/newgame").empty());
  EXPECT_TRUE(doc.SelectNodes("feed/missing").empty());
  EXPECT_TRUE(doc.SelectNodes("newgame").empty()) << "the first step names the root, not any element";
  EXPECT_TRUE(engine::Debug::Lines().empty()) << "an absent element is not a fault";
  // These are malformed paths rather than absent elements: an empty path, an empty middle step, an
  // empty last step, a space in a name and a wildcard. Each must give no matches and also log,
  // unlike the silent misses above.
  for (const char* bad : {"", "feed//newgame", "feed/", "feed/new game", "feed/*"}) {
    SCOPED_TRACE(bad);
    engine::Debug::ClearLog();
    EXPECT_TRUE(doc.SelectNodes(bad).empty());
    EXPECT_TRUE(engine::Debug::Contains("SelectNodes: bad step"));
  }
}

TEST(XmlElementTest, AttributesPresentMissingAndEdited) {
  XmlDocument doc = MustParse(kFeed);
  XmlElement third = doc.SelectNodes("games/newgame")[2];
  EXPECT_TRUE(third.hasAttribute("icon"));
  EXPECT_FALSE(third.hasAttribute("linkto"));
  EXPECT_EQ(third.attribute("linkto"), std::nullopt);
  EXPECT_TRUE(third.setAttribute("linkto", "a \"quoted\" & <odd> value"));
  EXPECT_EQ(third.attribute("linkto"), "a \"quoted\" & <odd> value");
  EXPECT_TRUE(third.setAttribute("icon", "changed"));
  EXPECT_EQ(third.attribute("icon"), "changed");

  engine::Debug::ClearLog();
  EXPECT_FALSE(third.setAttribute("bad name", "v"));
  // The explicit length of 3 keeps the NUL inside the value. Built from the bare literal, the view
  // would end after "a" and hold an ordinary value.
  EXPECT_FALSE(third.setAttribute("v", std::string_view("a\0b", 3)));
  EXPECT_EQ(engine::Debug::Lines().size(), 2u);
  EXPECT_FALSE(third.hasAttribute("bad name"));
  EXPECT_EQ(third.attribute("v"), std::nullopt);

  // Edits survive a round trip through text, escaped.
  XmlDocument again = MustParse(doc.ToString());
  EXPECT_EQ(again.SelectNodes("games/newgame")[2].attribute("linkto"), "a \"quoted\" & <odd> value");
}

TEST(XmlElementTest, ChildrenTextAndNavigation) {
  XmlDocument doc = MustParse("<r>head<a>1<b>2</b></a><!-- c --><b/>tail<![CDATA[<raw>]]></r>");
  XmlElement r = doc.root();
  EXPECT_EQ(r.name(), "r");
  auto kids = r.children();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0].name(), "a");
  EXPECT_EQ(kids[1].name(), "b");
  // Text is gathered from all depths in document order: "head", then "1" and "2" from inside a,
  // then "tail" and the CDATA content taken literally. The comment adds nothing.
  EXPECT_EQ(r.text(), "head12tail<raw>");
  EXPECT_EQ(r.firstChild("b"), kids[1]);
  EXPECT_FALSE(r.firstChild("zzz").valid());
  EXPECT_TRUE(r.firstChildIsText());
  EXPECT_TRUE(kids[0].firstChildIsText());
  EXPECT_FALSE(kids[1].firstChildIsText());

  // A default-constructed handle points at no element. Reads on it give empty results and edits
  // report failure, so a failed lookup can be chained without a check first.
  XmlElement none;
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.name(), "");
  EXPECT_TRUE(none.children().empty());
  EXPECT_FALSE(none.appendChild("x").valid());
  EXPECT_FALSE(none.setText("x"));
}

TEST(XmlElementTest, SetTextAppendChildAndSerialise) {
  XmlDocument doc = MustParse("<save><score>10</score><name>old<b>bold</b></name><empty/></save>");
  // Both score and name start with text, so both are overwritten; empty has no children and stays
  // as it is. For name, the new text also removes the bold element that followed "old".
  for (XmlElement child : doc.root().children())
    if (child.firstChildIsText()) child.setText("none");
  XmlElement added = doc.root().appendChild("level");
  ASSERT_TRUE(added.valid());
  added.setAttribute("n", "3");
  added.setText("x < y & z");

  const std::string out = doc.ToString();
  EXPECT_EQ(out,
            "<save>\n"
            "  <score>none</score>\n"
            "  <name>none</name>\n"
            "  <empty />\n"
            "  <level n=\"3\">x &lt; y &amp; z</level>\n"
            "</save>\n");
  XmlDocument again = MustParse(out);
  EXPECT_EQ(again.SelectNodes("save/level")[0].text(), "x < y & z");
  EXPECT_TRUE(again.SelectNodes("save/name/b").empty()) << "setText replaces every child";

  engine::Debug::ClearLog();
  EXPECT_FALSE(doc.root().appendChild("1bad").valid());
  EXPECT_FALSE(doc.root().appendChild("").valid());
  EXPECT_EQ(engine::Debug::Lines().size(), 2u);
  EXPECT_EQ(doc.ToString(), out) << "a refused edit changes nothing";
}

TEST(XmlDocumentTest, DeclarationIsKeptNotInvented) {
  EXPECT_EQ(MustParse("<a/>").ToString(), "<a />\n");
  EXPECT_THAT(MustParse(kFeed).ToString(),
              ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<games>"));
}

TEST(XmlDocumentTest, RawTextHasNoIndentationOrLineBreaks) {
  // The first 82 characters are 38 of declaration, 7 of the root tag and 37 of the first newgame
  // up to its second attribute name, so whitespace added at any of those joins would shift the
  // text.
  EXPECT_EQ(MustParse(kFeed).ToRawString().substr(0, 82),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><games><newgame icon=\"http://h/1.png\" linkto");
  EXPECT_EQ(MustParse(kFeed).ToRawString().find('\n'), std::string::npos);
  EXPECT_EQ(MustParse("<a>\n  <b>x\ny</b>\n</a>").ToRawString(), "<a><b>x\ny</b></a>")
      << "text keeps its own breaks";
}

TEST(XmlDocumentTest, ParseErrorsNameTheLineAndColumn) {
  struct Case {
    const char* text;
    const char* where;
  };
  // The first column points at the name inside the closing tag, past "</". In the third case the
  // first line is 7 characters plus a line break, which puts the second root at offset 8.
  const Case cases[] = {
      {"<games>\n  <newgame>\n</games>", "line 3, column 3"},
      {"<games>\n  <newgame icon=\"x/>\n</games>", "line 2"},
      {"<a></a>\n<b/>", "line 2, column 1 (offset 8): a second root element <b> after <a>"},
      {"", "no root element"},
      {"   \n  ", "no root element"},
      {"just text", "no root element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = XmlDocument::Parse(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.error(), HasSubstr("XML parse error"));
    EXPECT_THAT(r.error(), HasSubstr(c.where));
  }
}

TEST(XmlDocumentTest, MovedDocumentKeepsItsElementsAndHandlesOutliveIt) {
  XmlElement kept;
  {
    XmlDocument a = MustParse(kFeed);
    XmlElement first = a.SelectNodes("games/newgame")[0];
    XmlDocument b = std::move(a);
    EXPECT_FALSE(a.root().valid());  // NOLINT(bugprone-use-after-move): moved-from reads as empty
    EXPECT_EQ(a.ToString(), "");
    EXPECT_TRUE(a.SelectNodes("games").empty());
    EXPECT_EQ(b.SelectNodes("games/newgame")[0], first);
    // This handle is read after both documents are destroyed at the brace below, so a handle has
    // to keep its tree alive by itself.
    kept = first;
  }
  EXPECT_EQ(kept.attribute("icon"), "http://h/1.png");
}

TEST(XmlDocumentTest, EntitiesAreNotExpanded) {
  // No custom entity expansion (no entity bombs, no external files).
  auto r = XmlDocument::Parse(
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\"><!ENTITY y \"yyyy\">]><a>&x;&y;&amp;</a>");
  // The document type and its entities are accepted, not rejected; what matters is that neither
  // the file's content nor the replacement text reaches the element's text.
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_THAT(r->root().text(), Not(HasSubstr("root:")));
  EXPECT_THAT(r->root().text(), Not(HasSubstr("yyyy")));
}

// Nesting is bounded: a document of 64 levels reads, one of 65 is not well-formed, with the position of
// the first element too deep; a huge deep document is refused the same way.
TEST(XmlDocumentTest, NestingPastTheLimitIsAParseError) {
  auto nested = [](int depth, const std::string& inner) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<d>";
    s += inner;
    for (int i = 0; i < depth; ++i) s += "</d>";
    return s;
  };
  // The outer a is level 1 and the 63 nested d elements reach level 64, exactly the limit. The b
  // that follows is back at level 2, so depth has to fall again as elements close.
  auto ok = XmlDocument::Parse("<a>" + nested(engine::kXmlMaxDepth - 1, "bottom") + "<b/></a>");
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ(ok->root().text(), "bottom");

  auto over = XmlDocument::Parse("<a>\n" + nested(engine::kXmlMaxDepth, "") + "</a>");
  ASSERT_FALSE(over.ok());
  // The 64th d is the first one too deep, since a already counts as a level. It follows 63 tags of
  // 3 characters, giving column 190, and the 4 characters of the first line make its offset 193.
  EXPECT_EQ(over.error(), "XML parse error at line 2, column " +
                              std::to_string(3 * (engine::kXmlMaxDepth - 1) + 1) + " (offset " +
                              std::to_string(4 + 3 * (engine::kXmlMaxDepth - 1)) +
                              "): <d> is nested deeper than 64 levels");

  auto huge = XmlDocument::Parse(nested(200000, "bottom"));
  ASSERT_FALSE(huge.ok());
  EXPECT_THAT(huge.error(), HasSubstr("nested deeper than 64 levels"));
}

}  // namespace

// XmlDocument / XmlElement over pugixml.
//
// Sections: helpers (names, positions, traversal) · XmlElement · XmlDocument.
//
// Walks over the tree are iterative: feeds come from the network, and a deeply nested
// document must not exhaust the stack.

#include "engine/xml.h"

#include <pugixml.hpp>
#include <sstream>

#include "engine/debug.h"

namespace engine {

// Parses XML text with pugixml into a shared tree and gives out light handles that read, change
// and search it. Parse accepts a document only after checking syntax, nesting depth and the single
// root, in that order; root and SelectNodes then lead to elements, which pair the tree with a raw
// node pointer. Edits go straight into the tree, so ToString and ToRawString write them out. Reads
// on an invalid element give empty results, and edits on one fail without a message.
struct XmlElement::Tree {
  pugi::xml_document doc;
  std::string source;  // the parsed text, for positions of later checks
};

namespace {

pugi::xml_node nodeOf(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }

// Bytes from 0x80 up pass undecoded, so names in UTF-8 are accepted; a colon passes too, which
// makes a prefixed name one plain name.
bool isNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isXmlName(std::string_view name) {
  // Digits, '-' and '.' may follow but not lead: "a1" is a name, "1a" and the empty string are
  // not.
  if (name.empty() || !isNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!isNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return true;
}

bool hasNul(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// "line L, column C (offset O)"; columns count bytes from 1.
std::string position(const std::string& text, ptrdiff_t offset) {
  int line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " +
         std::to_string(offset) + ")";
}

bool isText(pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// The node after `n` in document order within the subtree of `top`, or a null node.
pugi::xml_node nextInSubtree(pugi::xml_node n, pugi::xml_node top) {
  if (n.first_child()) return n.first_child();
  // Climbs until a node has a next sibling. Testing for top before looking at siblings keeps the
  // walk from leaving the subtree.
  while (n && n != top) {
    if (n.next_sibling()) return n.next_sibling();
    n = n.parent();
  }
  return pugi::xml_node();
}

}  // namespace

// ---- XmlElement -----------------------------------------------------------------------------------------

std::string XmlElement::name() const { return valid() ? nodeOf(node_).name() : std::string(); }

bool XmlElement::hasAttribute(std::string_view name) const { return attribute(name).has_value(); }

std::optional<std::string> XmlElement::attribute(std::string_view name) const {
  if (!valid()) return std::nullopt;
  // An attribute that is present but empty gives an empty string, unlike the nullopt of a missing
  // one.
  for (pugi::xml_attribute a : nodeOf(node_).attributes())
    if (name == a.name()) return std::string(a.value());
  return std::nullopt;
}

bool XmlElement::setAttribute(std::string_view name, std::string_view value) {
  if (!valid()) return false;
  if (!isXmlName(name)) {
    Debug::LogError("XmlElement::setAttribute: \"" + std::string(name) + "\" is not a valid attribute name");
    return false;
  }
  // The value is handed on as a C string, which would end at the first NUL and silently lose the
  // rest.
  if (hasNul(value)) {
    Debug::LogError("XmlElement::setAttribute: the value of \"" + std::string(name) +
                    "\" holds a NUL character, which XML cannot carry");
    return false;
  }
  const std::string key(name);
  pugi::xml_node n = nodeOf(node_);
  pugi::xml_attribute a = n.attribute(key.c_str());
  // An existing attribute is overwritten in place; only a new name is appended.
  if (!a) a = n.append_attribute(key.c_str());
  return a.set_value(std::string(value).c_str());
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> out;
  if (!valid()) return out;
  for (pugi::xml_node c : nodeOf(node_).children())
    if (c.type() == pugi::node_element) out.push_back(XmlElement(tree_, c.internal_object()));
  return out;
}

XmlElement XmlElement::firstChild(std::string_view name) const {
  if (!valid()) return {};
  for (pugi::xml_node c : nodeOf(node_).children())
    if (c.type() == pugi::node_element && name == c.name()) return XmlElement(tree_, c.internal_object());
  return {};
}

// Parsing drops whitespace-only text by default, so in a parsed document mere indentation before a
// child element does not count as text.
bool XmlElement::firstChildIsText() const { return valid() && isText(nodeOf(node_).first_child()); }

std::string XmlElement::text() const {
  std::string out;
  if (!valid()) return out;
  pugi::xml_node top = nodeOf(node_);
  // Text inside nested elements is included: "x", a child holding "y", then "z" gives "xyz".
  for (pugi::xml_node n = top.first_child(); n; n = nextInSubtree(n, top))
    if (isText(n)) out += n.value();
  return out;
}

bool XmlElement::setText(std::string_view value) {
  if (!valid()) return false;
  if (hasNul(value)) {
    Debug::LogError("XmlElement::setText: the text for <" + name() +
                    "> holds a NUL character, which XML cannot carry");
    return false;
  }
  // The whole content is replaced, child elements included. An empty value still leaves one empty
  // text node.
  pugi::xml_node n = nodeOf(node_);
  while (n.first_child()) n.remove_child(n.first_child());
  return n.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
}

XmlElement XmlElement::appendChild(std::string_view name) {
  if (!valid()) return {};
  if (!isXmlName(name)) {
    Debug::LogError("XmlElement::appendChild: \"" + std::string(name) + "\" is not a valid element name");
    return {};
  }
  pugi::xml_node c = nodeOf(node_).append_child(std::string(name).c_str());
  return c ? XmlElement(tree_, c.internal_object()) : XmlElement();
}

// ---- XmlDocument ----------------------------------------------------------------------------------------

XmlDocument::~XmlDocument() = default;

Result<XmlDocument> XmlDocument::Parse(std::string_view text) {
  auto tree = std::make_shared<XmlElement::Tree>();
  tree->source.assign(text);
  // Keeps the XML declaration as a node of the tree, so that saving can write it back.
  const unsigned flags = pugi::parse_default | pugi::parse_declaration;
  pugi::xml_parse_result r =
      tree->doc.load_buffer(tree->source.data(), tree->source.size(), flags, pugi::encoding_auto);
  if (!r) {
    // This failure concerns the whole document, so its message carries no position.
    if (r.status == pugi::status_no_document_element)
      return Error{"XML parse error: the document has no root element"};
    return Error{"XML parse error at " + position(tree->source, r.offset) + ": " + r.description()};
  }
  // Bounded nesting: the walk stops at the first element past the limit.
  int depth = 0;  // elements above n
  for (pugi::xml_node n = tree->doc.first_child(); n;) {
    if (n.type() == pugi::node_element) {
      // The root has depth 0, so a limit of 3 would accept three nested elements and refuse the
      // fourth, even an empty one.
      if (depth >= kXmlMaxDepth) {
        ptrdiff_t at = n.offset_debug();  // points at the name; report the '<'
        if (at > 0 && tree->source[static_cast<size_t>(at) - 1] == '<') --at;
        return Error{"XML parse error at " + position(tree->source, at) + ": <" + n.name() +
                     "> is nested deeper than " + std::to_string(kXmlMaxDepth) + " levels"};
      }
      // Text children are entered too, so each step down adds one level that the climb below takes
      // back.
      if (n.first_child()) {
        ++depth;
        n = n.first_child();
        continue;
      }
    }
    // Climbs out of finished subtrees. Arriving at the document ends the walk, as top-level nodes
    // have no level to give back.
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n == tree->doc)
        n = pugi::xml_node();
      else
        --depth;
    }
    if (n) n = n.next_sibling();
  }
  // pugixml accepts several top-level elements; a well-formed document has exactly one.
  int roots = 0;
  for (pugi::xml_node n : tree->doc.children()) {
    // Declarations at the top level are not roots.
    if (n.type() != pugi::node_element) continue;
    if (++roots < 2) continue;
    ptrdiff_t at = n.offset_debug();  // points at the name; report the '<'
    if (at > 0 && tree->source[static_cast<size_t>(at) - 1] == '<') --at;
    return Error{"XML parse error at " + position(tree->source, at) + ": a second root element <" + n.name() +
                 "> after <" + tree->doc.document_element().name() + ">"};
  }
  return XmlDocument(std::move(tree));
}

XmlElement XmlDocument::root() const {
  if (!tree_) return {};
  // Skips a declaration that stands before the root.
  pugi::xml_node r = tree_->doc.document_element();
  return r ? XmlElement(tree_, r.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlDocument::SelectNodes(std::string_view path) const {
  std::vector<XmlElement> current;
  // One leading slash is optional. An empty path, a doubled slash or a trailing one yields an
  // empty step, which the name check refuses.
  if (path.starts_with('/')) path.remove_prefix(1);
  std::vector<std::string_view> steps;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    steps.push_back(
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Steps are checked before the tree is read, so a bad path is reported even when nothing could
  // match.
  for (std::string_view step : steps) {
    if (!isXmlName(step)) {
      Debug::LogError("XmlDocument::SelectNodes: bad step \"" + std::string(step) + "\" in path \"" +
                      std::string(path) + "\" (element names separated by '/')");
      return {};
    }
  }
  XmlElement r = root();
  // The first step must name the root itself: "games/newgame" selects the newgame children of a
  // games root.
  if (!r.valid() || r.name() != steps.front()) return {};
  current.push_back(r);
  // Each level keeps document order: the parents are in order and their child lists are disjoint.
  for (size_t i = 1; i < steps.size() && !current.empty(); ++i) {
    std::vector<XmlElement> next;
    for (const XmlElement& parent : current)
      for (pugi::xml_node c : nodeOf(parent.node_).children())
        if (c.type() == pugi::node_element && steps[i] == c.name())
          next.push_back(XmlElement(tree_, c.internal_object()));
    current.swap(next);
  }
  return current;
}

std::string XmlDocument::ToString() const {
  if (!tree_) return {};
  std::ostringstream out;
  // The no-declaration flag only stops pugixml from adding a default declaration; one kept from
  // the parsed text is still written.
  tree_->doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

std::string XmlDocument::ToRawString() const {
  if (!tree_) return {};
  std::ostringstream out;
  // The raw format adds no indentation or line breaks between nodes.
  tree_->doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

}  // namespace engine

#pragma once
// A small XML document reader and editor (element tree, attributes, text, path selection).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

class XmlDocument;

/// The deepest element nesting a document may have (levels, the root being level 1); deeper is not
/// well-formed here, so a hostile document cannot make later walks or logging costly.
inline constexpr int kXmlMaxDepth = 64;

/// A handle to one element of an XmlDocument; cheap to copy. A handle shares ownership of its
/// document's tree, so it stays usable even after the XmlDocument object itself is gone.
/// A default or "not found" handle is invalid: reads give empty values, edits do nothing.
class XmlElement {
 public:
  XmlElement() = default;  ///< an invalid handle
  /// True when the handle names an element.
  bool valid() const { return node_ != nullptr; }
  /// The element's tag name ("" when invalid).
  std::string name() const;
  /// True when the element carries attribute `name`.
  bool hasAttribute(std::string_view name) const;
  /// The value of attribute `name`, or nullopt when the element has none.
  std::optional<std::string> attribute(std::string_view name) const;
  /// Sets (adding if needed) attribute `name`; false, with a log line, for a name that is not an XML
  /// name or a value holding a NUL character.
  bool setAttribute(std::string_view name, std::string_view value);
  /// The element children, in document order (text and comments skipped).
  std::vector<XmlElement> children() const;
  /// The first element child named `name`, or an invalid handle.
  XmlElement firstChild(std::string_view name) const;
  /// True when the element's first child node is text (or CDATA).
  bool firstChildIsText() const;
  /// The inner text: all text of the element and its descendants, concatenated in document order.
  std::string text() const;
  /// Replaces every child of the element with one text node holding `value`; false, with a log line,
  /// when `value` holds a NUL character (which XML cannot carry).
  bool setText(std::string_view value);
  /// Appends a new child element named `name`; an invalid handle, with a log line, for a bad name.
  XmlElement appendChild(std::string_view name);
  /// True when both handles name the same element (or both are invalid).
  bool operator==(const XmlElement& other) const { return node_ == other.node_; }

 private:
  friend class XmlDocument;
  struct Tree;
  XmlElement(std::shared_ptr<Tree> tree, void* node) : tree_(std::move(tree)), node_(node) {}
  std::shared_ptr<Tree> tree_;
  void* node_ = nullptr;
};

/// A parsed XML document; movable, not copyable.
class XmlDocument {
 public:
  /// Parses `text` (UTF-8, or UTF-16/32 with a byte-order mark); the error names line, column and offset.
  /// Elements nested deeper than kXmlMaxDepth are a parse error.
  static Result<XmlDocument> Parse(std::string_view text);
  XmlDocument(XmlDocument&&) noexcept = default;
  XmlDocument& operator=(XmlDocument&&) noexcept = default;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;
  ~XmlDocument();

  /// The document (root) element; invalid for a moved-from document.
  XmlElement root() const;
  /// The elements reached by a path of element names from the root, e.g. "games/newgame", in document
  /// order. The first name must be the root's; an empty or malformed path selects nothing (logged).
  std::vector<XmlElement> SelectNodes(std::string_view path) const;
  /// The document as indented XML text (two spaces, a trailing newline).
  std::string ToString() const;
  /// The document as XML text with no indentation or added line breaks (size linear in the document's).
  std::string ToRawString() const;

 private:
  explicit XmlDocument(std::shared_ptr<XmlElement::Tree> tree) : tree_(std::move(tree)) {}
  std::shared_ptr<XmlElement::Tree> tree_;
};

}  // namespace engine

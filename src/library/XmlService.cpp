/*
 * Reads and edits XML files by loading the whole document into a local pugixml tree and working on
 * the children of its root. Operations that change something end by writing the whole tree back,
 * so a failure before that last step leaves the file as it was. Reads and edits share helpers that
 * name a node, render its content and search for it, and these decide what counts as a match.
 * Calls that take only an element name run on the configuration file, and caught failures also
 * leave a line in the log file.
 */
#include "library/XmlService.h"

#include <ctime>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

#include "domain/WhiteSpace.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace petri {

namespace {

// pugixml's default options discard comments while parsing, so without the extra flag the next
// Save would erase them from the file.
constexpr unsigned LoadOptions = pugi::parse_default | pugi::parse_comments;

// Loads a whole file. Whitespace-only text between elements is dropped by pugixml's
// default options; the declaration is not kept because Save writes a fresh one.
void Load(pugi::xml_document& doc, const std::string& path) {
    // The encoding is detected from the bytes themselves. load_buffer makes its own copy, so the
    // tree stays valid after this local string is gone.
    std::string bytes = engine::TextFile::ReadAllBytes(path);
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), LoadOptions, pugi::encoding_auto);
    if (!result) {
        throw std::runtime_error("XML error in '" + path + "': " + result.description() +
                                 " at offset " + std::to_string(result.offset));
    }
    // Callers use document_element() without testing it, and pugixml quietly ignores edits on a
    // null node, so a document without a root must stop here.
    if (!doc.document_element()) {
        throw std::runtime_error("XML error in '" + path + "': no root element");
    }
}

void Save(pugi::xml_document& doc, const std::string& path) {
    // The next sibling is fetched before the removal because remove_child destroys the node the
    // loop stands on.
    for (pugi::xml_node n = doc.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_declaration) doc.remove_child(n);
        n = next;
    }
    // The declaration has to be the first node in the document, hence prepend. pugixml adds none
    // of its own when it finds one there.
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // The full text is built in memory first, so the target file is touched only once serialising
    // has finished.
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    engine::TextFile::WriteAllBytesAtomic(path, out.str());
}

// The name of a child as the index operations compare it; non-element nodes get the
// conventional "#text"-style names so that they never equal an element name.
std::string NodeName(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_pi:
            return node.name();
        case pugi::node_pcdata:
            return "#text";
        case pugi::node_cdata:
            return "#cdata-section";
        case pugi::node_comment:
            return "#comment";
        default:
            return "#node";
    }
}

// The markup between an element's tags, exactly as it would be written; for other nodes,
// their text.
std::string InnerMarkup(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return node.value();
    // Raw format with an empty indent adds no line breaks or spaces, which the exact comparison in
    // ExistsValue relies on. Special characters come out escaped: an element holding the text a &
    // b yields "a &amp; b".
    std::ostringstream out;
    for (pugi::xml_node child : node.children()) {
        child.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    }
    return out.str();
}

// Changes only the letters a to z, so the bytes of multi-byte UTF-8 characters pass through
// untouched and the result does not depend on the locale.
std::string UpperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// First child of the root whose name matches ignoring case and surrounding white space.
pugi::xml_node FindElement(const pugi::xml_node& root, const std::string& nodeName) {
    // Both sides are trimmed and upper-cased, so " language " finds an element called Language.
    // The names compared include the "#text" style ones, so the match can be a node that is not an
    // element; a caller that needs an element must check the type.
    const std::string wanted = UpperAscii(WhiteSpace::Trim(nodeName));
    for (pugi::xml_node child : root.children()) {
        if (UpperAscii(WhiteSpace::Trim(NodeName(child))) == wanted) return child;
    }
    // An empty node tests as false, which is how callers recognise that nothing matched.
    return {};
}

// Bytes from 0x80 up are parts of multi-byte UTF-8 characters. They are accepted without decoding,
// so names in other scripts pass.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// The first character follows a stricter rule than the rest: "unit_12" passes, while "12" fails on
// its leading digit and "a b" on its space.
bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

bool XmlService::ExistsFile(const std::string& path) { return engine::TextFile::Exists(path); }

// The empty root is what AddNode later appends to; Load refuses a file that has none.
void XmlService::CreateXML(const std::string& Path) {
    pugi::xml_document doc;
    doc.append_child("Config");
    Save(doc, Path);
}

void XmlService::AddNode(const std::string& filePath, const std::string& nodeName,
                         const std::string& nodeVal) {
    // A name XML cannot hold would be written as is and leave the whole file unreadable.
    if (!IsXmlName(nodeName)) {
        throw std::invalid_argument("XML: \"" + nodeName + "\" is not a valid element name");
    }
    pugi::xml_document doc;
    Load(doc, filePath);
    pugi::xml_node entry = doc.document_element().append_child(nodeName.c_str());
    // The value is stored as plain text, not markup, so pugixml escapes it when saving: a<b is
    // written as a&lt;b.
    entry.text().set(nodeVal.c_str());
    Save(doc, filePath);
}

void XmlService::DeleteNode(const std::string& filePath, const std::string& nodeName) {
    pugi::xml_document doc;
    Load(doc, filePath);
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_comment) continue;
        // Only the node's own name is trimmed and case counts, so this match is stricter than the
        // one in FindElement. A nodeName with surrounding spaces matches nothing.
        if (WhiteSpace::Trim(NodeName(child)) == nodeName) {
            root.remove_child(child);
            // Leaving the loop here keeps the iterator from advancing from a destroyed node, and
            // means later entries of the same name survive.
            break;
        }
    }
    Save(doc, filePath);
}

bool XmlService::ExistsValue(const std::string& ConfigPath, const std::string& NodeValue) {
    try {
        pugi::xml_document doc;
        Load(doc, ConfigPath);
        for (pugi::xml_node child : doc.document_element().children()) {
            // The comparison is against escaped markup, so a value added through AddNode as a&b is
            // found only as "a&amp;b". Likewise "12" does not match an entry whose text is " 12".
            if (InnerMarkup(child) == NodeValue) return true;
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Debug(e.what());
        WriteLog(WriteFailureMessage(NodeValue));
        throw;
    }
}

std::vector<std::string> XmlService::ReadNodeName(const std::string& ConfigPath) {
    pugi::xml_document doc;
    Load(doc, ConfigPath);
    std::vector<std::string> names;
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() == pugi::node_comment) continue;
        // Text standing directly under the root is listed too, under the name "#text".
        names.push_back(WhiteSpace::TrimToString(NodeName(child)));
    }
    return names;
}

std::map<std::string, std::string> XmlService::ReadNodeAndElement(const std::string& ConfigPath) {
    pugi::xml_document doc;
    Load(doc, ConfigPath);
    std::map<std::string, std::string> entries;
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() == pugi::node_comment) continue;
        std::string name = WhiteSpace::TrimToString(NodeName(child));
        // emplace leaves the existing entry alone and reports false when the name is taken; the
        // throw then discards the partly filled map. Two separate pieces of text under the root
        // collide as well, since both are named "#text".
        if (!entries.emplace(name, WhiteSpace::TrimToString(InnerMarkup(child))).second) {
            throw std::invalid_argument("XML: element \"" + name + "\" occurs twice in '" +
                                        ConfigPath + "'");
        }
    }
    return entries;
}

std::optional<std::string> XmlService::ReadElement(const std::string& ConfigPath,
                                                   const std::string& NodeName) {
    try {
        pugi::xml_document doc;
        Load(doc, ConfigPath);
        pugi::xml_node match = FindElement(doc.document_element(), NodeName);
        // An empty string means the document was read but holds no such entry, or an empty one;
        // nullopt is kept for failures, so callers can tell them apart.
        if (!match) return std::string();
        return WhiteSpace::TrimToString(InnerMarkup(match));
    } catch (const std::exception& e) {
        WriteLog(ReadFailureMessage(NodeName));
        engine::Log::Debug(e.what());
        return std::nullopt;
    }
}

std::optional<std::string> XmlService::ReadElement(const std::string& NodeName) {
    return ReadElement(ConfigPath(), NodeName);
}

void XmlService::UpdateElement(const std::string& ConfigPath, const std::string& NodeName,
                               const std::string& NodeValue) {
    try {
        pugi::xml_document doc;
        Load(doc, ConfigPath);
        pugi::xml_node match = FindElement(doc.document_element(), NodeName);
        if (!match) return;
        // FindElement can return a text or comment node, for example for the name "#comment", and
        // such nodes cannot hold children.
        if (match.type() != pugi::node_element) {
            throw std::invalid_argument("XML: \"" + NodeName + "\" is not an element");
        }
        // The new value is markup: parse it as a fragment first so a bad value changes
        // nothing on disk.
        pugi::xml_document fragment;
        // Fragment mode accepts text without a single root element, and whitespace-only text is
        // kept so the value is stored as given. For example, "<b>x</b> y" becomes an element
        // followed by a text node.
        pugi::xml_parse_result result = fragment.load_buffer(
            NodeValue.data(), NodeValue.size(),
            LoadOptions | pugi::parse_fragment | pugi::parse_ws_pcdata, pugi::encoding_utf8);
        if (!result) {
            throw std::runtime_error("XML error in the value for \"" + NodeName +
                                     "\": " + result.description());
        }
        while (match.first_child()) match.remove_child(match.first_child());
        // The nodes belong to the fragment document, which ends with this block, so they are
        // deep-copied into the target.
        for (pugi::xml_node n : fragment.children()) match.append_copy(n);
        Save(doc, ConfigPath);
    } catch (const std::exception& e) {
        engine::Log::Debug(e.what());
        WriteLog(WriteFailureMessage(NodeName));
        throw;
    }
}

void XmlService::UpdataElement(const std::string& NodeName, const std::string& NodeValue) {
    UpdateElement(ConfigPath(), NodeName, NodeValue);
}

void XmlService::WriteLog(const std::string& msg) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[128];
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified, so the
    // line is built from the returned length; it then simply has an empty time.
    std::size_t n = std::strftime(stamp, sizeof stamp, "%c", &local);
    std::string line(stamp, n);
    line += ": ";
    line += msg;
    line += "\n\r";
    // The log serves the operation that failed; losing a line must not fail it again.
    try {
        engine::TextFile::AppendBytes(LogPath(), line);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("XmlService: cannot write the log file: ") + e.what());
    }
}

// The folder is asked for on each call, so the path follows a change between the installation and
// per-user folders. POSIX systems read the doubled slash as one.
std::string XmlService::ConfigPath() {
    return engine::AppFolders::InstallWriteFolder() + "//Config.xml";
}

std::string XmlService::LogPath() { return engine::AppFolders::InstallWriteFolder() + "/log.txt"; }

std::string XmlService::ReadFailureMessage(const std::string& what) {
    return "读取XML中的" + what + "属性出现问题,请检查路径或者字段是否正确";
}

// The inserted text is an element name when UpdateElement fails, but the searched value when
// ExistsValue does.
std::string XmlService::WriteFailureMessage(const std::string& what) {
    return "写入XML中的" + what + "属性出现问题,请检查路径或者字段是否正确";
}

}  // namespace petri
